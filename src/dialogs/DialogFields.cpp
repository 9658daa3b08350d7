/*
 * Helpers shared by the object dialogs that move values between graph objects and Qt widgets. They
 * convert on the way, for spin box ranges, caption line ends, font size and option check lists, so
 * that showing a value and reading it back gives the same value. ChooseFont wraps the font chooser
 * and keeps an object's own family when the chooser shows a substitute for it. ObjectsOf and
 * DocumentOf hand a dialog the objects to edit and the graph that owns them.
 */
#include "dialogs/DialogFields.h"

#include "graph/document/GraphDocument.h"
#include "graph/model/GraphObject.h"
#include "graph/model/GraphObjectList.h"
#include "platform/types/Exceptions.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFontDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <algorithm>

namespace zov {

void ShowValue(QSpinBox& field, int value) {
    // Widens instead of clamping: a field ranging 0 to 100 that is shown 150 becomes 0 to 150, so
    // setValue keeps 150 rather than letting Qt cut it to 100.
    field.setRange(std::min(field.minimum(), value), std::max(field.maximum(), value));
    field.setValue(value);
}

void ShowCaption(QPlainTextEdit& memo, const QString& caption) {
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo.setPlainText(text);
}

QString EditedCaption(const QPlainTextEdit& memo) {
    QString text = memo.toPlainText();
    // Each LF becomes CR LF, the inverse of ShowCaption, so a caption "a\r\nb" shown as "a\nb"
    // comes back unchanged.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

QFont MemoFont(const TFont& font) {
    constexpr int maxPixels = 48;
    QFont shown = font.ToQFont();
    // Pixel sizes above 48 are cut to 48; smaller ones stay as they are.
    shown.setPixelSize(std::min(shown.pixelSize(), maxPixels));
    return shown;
}

void ShowChecked(QListWidget& list, int item, bool checked) {
    // item must be an existing row of the list, because the returned item is dereferenced without
    // a check.
    list.item(item)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool IsChecked(const QListWidget& list, int item) {
    return list.item(item)->checkState() == Qt::Checked;
}

void ShowObjectOptions(QListWidget& list, TGraphObjectOptions options) {
    // Each option's enum value serves as its row index, so the list's rows must follow the order
    // of these three options.
    for (TGraphObjectOption option : {goLinkable, goSelectable, goShowCaption}) {
        ShowChecked(list, option, options.Contains(option));
    }
}

TGraphObjectOptions CheckedObjectOptions(const QListWidget& list) {
    TGraphObjectOptions options;
    // Only checked rows are included; an unchecked row leaves its option out of the returned set.
    for (TGraphObjectOption option : {goLinkable, goSelectable, goShowCaption}) {
        if (IsChecked(list, option)) {
            options.Include(option);
        }
    }
    return options;
}

void KeepTitleWhole(QDialog& dialog) {
    // The frame's icon and buttons take about this much beside the title.
    constexpr int kFrameButtons = 120;
    if (auto* box = qobject_cast<QBoxLayout*>(dialog.layout())) {
        // The strut sets the layout's minimum width to the title's text width plus the frame
        // allowance. A dialog whose layout is not a box layout is left as it is.
        box->addStrut(dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + kFrameButtons);
    }
}

bool ChooseFont(QWidget* parent, TFont& font) {
    QFontDialog chooser(font.ToChooserFont(), parent);
    chooser.setObjectName(QStringLiteral("FontDialog"));
    chooser.setOption(QFontDialog::DontUseNativeDialog);
    // A font that is not installed shows as a substitute: unless the user picks another
    // family, the object keeps its own.
    const QString shownFamily = chooser.currentFont().family();
    if (chooser.exec() != QDialog::Accepted) {
        return false;
    }
    const QString ownFamily = font.Name();
    font.AssignChosenFont(chooser.selectedFont());
    // The user kept the family that was shown, so the object's original name is put back after
    // AssignChosenFont. A missing family therefore survives an OK that changed only the size or
    // style.
    if (chooser.selectedFont().family() == shownFamily) {
        font.SetName(ownFamily);
    }
    return true;
}

std::vector<TGraphObject*> ObjectsOf(const TGraphObjectList& list) {
    std::vector<TGraphObject*> objects;
    // The vector holds the same object pointers as the list. Adding or removing entries leaves the
    // list alone, but the objects themselves are shared.
    objects.reserve(static_cast<size_t>(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i) {
        objects.push_back(list.Items(i));
    }
    return objects;
}

TGraphDocument& DocumentOf(const TGraphObject& object) {
    auto* document = dynamic_cast<TGraphDocument*>(object.Owner());
    // Any owner that is not a TGraphDocument, and no owner at all, throws rather than returning a
    // reference.
    if (document == nullptr) {
        throw EGraphInvalidOperation(QStringLiteral("The object belongs to no graph"));
    }
    return *document;
}

} // namespace zov
