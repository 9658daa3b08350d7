/*
 * Builds a document window's six formatting boxes and turns the user's choices in them into
 * FormatChosen signals, each carrying an undo-step name and a lambda that formats one object. Two
 * helpers create the editable combos and the colour boxes; the constructor fills the preset
 * entries, connects the signals and then sets the starting texts. The window pushes an object's
 * format in through ShowFont and ShowColorsAndLineSize and pulls the boxes' values out through the
 * two Give methods. Every user report passes through Choose, which drops it while fShowing is set.
 * Typed sizes are limited by a validator and parsed by ToolBarInteger within each box's minimum
 * and maximum.
 */
#include "app/FormatBoxes.h"

#include "app/ToolBarValues.h"
#include "dialogs/ColorBox.h"
#include "graph/model/GraphObject.h"
#include "localization/widgets/WidgetTexts.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QIntValidator>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace zov {

namespace {

// NoInsert keeps typed text out of the list, so findText on the current text tells a list entry
// from a typed value, which the Enter handler in Connect and FontNameChange rely on.
QComboBox* MakeCombo(const char* name, const QString& hint, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    SetWidgetHint(*combo, hint);
    return combo;
}

TColorBox* MakeColorBox(const char* name, const QString& hint, TColor color, QWidget* parent) {
    auto* box = new TColorBox(parent);
    box->setObjectName(QLatin1String(name));
    SetWidgetHint(*box, hint);
    box->SetSelected(color);
    return box;
}

} // namespace

TFormatBoxes::TFormatBoxes(QWidget* parent) : QObject(parent) {
    NodeBackgroundColor =
        MakeColorBox("NodeBackgroundColor", QStringLiteral("Backgroundcolor"), clCream, parent);
    LineSize = MakeCombo("LineSize",
                         QStringLiteral("Line Size|Sets the line width for the selected objects."),
                         parent);
    for (int size = 1; size <= 20; ++size) {
        LineSize->addItem(QString::number(size));
    }
    LineSize->addItems(
        {QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("60")});
    LineColor = MakeColorBox("LineColor", QStringLiteral("LineColor"), clBlack, parent);
    FontColor = MakeColorBox("FontColor", QStringLiteral("Fontcolor"), clBlack, parent);
    cbxFontName = MakeCombo(
        "cbxFontName", QStringLiteral("Font Name|Sets the font for the selected objects."), parent);
    cbxFontName->setMaxVisibleItems(24);
    cbxFontName->setMinimumContentsLength(14);
    cbxFontSize =
        MakeCombo("cbxFontSize",
                  QStringLiteral("Font Size|Sets the font size for the selected objects."), parent);
    for (const char* size : {"8", "10", "12", "14", "18", "24", "36", "48"}) {
        cbxFontSize->addItem(QLatin1String(size));
    }
    cbxFontSize->setMinimumContentsLength(3);
    Connect();
    cbxFontName->addItems(QFontDatabase::families());
    // Index -1 and an empty edit text leave the name box empty, so GiveFontNameAndSize keeps a
    // font's own name until the user picks one.
    cbxFontName->setCurrentIndex(-1);
    cbxFontName->setEditText(QString());
    // 9 is no entry of the size list (8, 10, …) and shows as edit text only; GiveFontNameAndSize
    // still parses it, so a new object gets size 9.
    cbxFontSize->setEditText(QStringLiteral("9"));
    LineSize->setEditText(QStringLiteral("4"));
}

void TFormatBoxes::Connect() {
    // Only the user's own choices: the program's writes go through setEditText and
    // SetSelected, which emit neither signal.
    connect(cbxFontName, &QComboBox::textActivated, this, &TFormatBoxes::FontNameChange);
    connect(cbxFontSize, &QComboBox::textActivated, this, &TFormatBoxes::FontSizeChange);
    connect(LineSize, &QComboBox::textActivated, this, &TFormatBoxes::LineSizeChange);
    // Each colour lambda reads the box's selection when the change arrives and captures it by
    // value, so the emitted step keeps that colour whatever the box shows later.
    connect(FontColor, &TColorBox::ColorChanged, this, [this] {
        const TColor color = FontColor->Selected();
        Choose("Font Color", [color](TGraphObject& object) { object.Font().SetColor(color); });
    });
    connect(NodeBackgroundColor, &TColorBox::ColorChanged, this, [this] {
        const TColor color = NodeBackgroundColor->Selected();
        Choose("Background Color",
               [color](TGraphObject& object) { object.Brush().SetColor(color); });
    });
    connect(LineColor, &TColorBox::ColorChanged, this, [this] {
        const TColor color = LineColor->Selected();
        Choose("Line Color", [color](TGraphObject& object) { object.Pen().SetColor(color); });
    });
    // Typed sizes: only digits, and a number confirmed with Enter applies even when it
    // is no entry of the list (an entry arrives through textActivated).
    const auto acceptTyped = [this](QComboBox* box, int minimum, int maximum,
                                    void (TFormatBoxes::*change)(const QString&)) {
        // The validator is parented to the combo, so Qt deletes it with the combo.
        box->lineEdit()->setValidator(new QIntValidator(minimum, maximum, box));
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this, box, change] {
            // Text matching a list entry is skipped because textActivated already reports it; a
            // typed value such as 11 for the font size calls the change method through the member
            // pointer.
            if (box->findText(box->currentText()) < 0) {
                (this->*change)(box->currentText());
            }
        });
    };
    acceptTyped(cbxFontSize, kMinFontSize, kMaxFontSize, &TFormatBoxes::FontSizeChange);
    acceptTyped(LineSize, kMinLineSize, kMaxLineSize, &TFormatBoxes::LineSizeChange);
}

// The single gate for every user report: each step name is Latin-1 text turned into the signal's
// QString, and nothing is emitted while fShowing is true.
void TFormatBoxes::Choose(const char* stepName, const std::function<void(TGraphObject&)>& step) {
    if (!fShowing) {
        emit FormatChosen(QString::fromLatin1(stepName), step);
    }
}

void TFormatBoxes::ShowFont(const TFont& font) {
    cbxFontName->setEditText(font.Name());
    cbxFontSize->setEditText(QString::number(font.Size()));
}

void TFormatBoxes::ShowColorsAndLineSize(const TGraphObject& object) {
    // Sets fShowing for this scope and restores the earlier value on return, so any ColorChanged
    // that reaches Choose during these writes is dropped.
    const QScopedValueRollback showing(fShowing, true);
    NodeBackgroundColor->SetSelected(object.Brush().Color());
    FontColor->SetSelected(object.Font().Color());
    LineColor->SetSelected(object.Pen().Color());
    LineSize->setEditText(QString::number(object.Pen().Width()));
}

void TFormatBoxes::GiveColorsAndLineSize(TGraphObject& object) const {
    object.Font().SetColor(FontColor->Selected());
    object.Pen().SetColor(LineColor->Selected());
    object.Brush().SetColor(NodeBackgroundColor->Selected());
    // A width box that does not parse within kMinLineSize to kMaxLineSize, such as empty text,
    // gives the object width 1.
    object.Pen().SetWidth(
        ToolBarInteger(LineSize->currentText(), kMinLineSize, kMaxLineSize).value_or(1));
}

void TFormatBoxes::GiveFontNameAndSize(TFont& font) const {
    // A size that does not parse keeps the font's current size; the name changes only when the box
    // holds text.
    font.SetSize(ToolBarInteger(cbxFontSize->currentText(), kMinFontSize, kMaxFontSize)
                     .value_or(font.Size()));
    if (!cbxFontName->currentText().isEmpty()) {
        font.SetName(cbxFontName->currentText());
    }
}

void TFormatBoxes::FontNameChange(const QString& name) {
    // A typed name that is no entry of the list names no font.
    if (cbxFontName->findText(name) >= 0) {
        Choose("Font", [name](TGraphObject& object) { object.Font().SetName(name); });
    }
}

void TFormatBoxes::FontSizeChange(const QString& text) {
    // Text that is not a number in the font-size range reports nothing.
    const std::optional<int> size = ToolBarInteger(text, kMinFontSize, kMaxFontSize);
    if (size) {
        Choose("Font Size", [size](TGraphObject& object) { object.Font().SetSize(*size); });
    }
}

void TFormatBoxes::LineSizeChange(const QString& text) {
    // Unlike the font size, an unreadable width is still reported, as width 1.
    const int width = ToolBarInteger(text, kMinLineSize, kMaxLineSize).value_or(1);
    Choose("Line Size", [width](TGraphObject& object) { object.Pen().SetWidth(width); });
}

} // namespace zov
