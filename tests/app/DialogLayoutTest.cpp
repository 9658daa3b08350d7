// Every dialog as the user sees it: each caption whole, each field named by a label,
// and the window wide enough for its title. Pictures of each for a person to check
// (run the tests with QT_SCALE_FACTOR=1.5 for 144 dpi).
#include "app/AboutBox.h"
#include "app/RecoveryDialog.h"
#include "dialogs/AlignDialog.h"
#include "dialogs/DesignerProperties.h"
#include "dialogs/LinkProperties.h"
#include "dialogs/MNodeProperties.h"
#include "dialogs/MarginDialog.h"
#include "dialogs/NodeProperties.h"
#include "dialogs/ObjectProperties.h"
#include "dialogs/SizeDialog.h"
#include "settings/widgets/Setup2.h"
#include "support/TestImages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace zov::test {
namespace {

// One row of the parameterized suite: name labels the test instance and its saved picture, and
// make builds a fresh dialog for that run.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
};

// Make<T> covers every dialog that has a default constructor; each call of the returned function
// builds a new dialog that the test owns and destroys when it ends.
template <class T> std::function<std::unique_ptr<QDialog>()> Make() {
    return [] {
        return std::make_unique<T>();
    };
}

class DialogLayoutTest : public ::testing::TestWithParam<DialogCase> {};

// Measures captions as they are drawn: every '&' mnemonic marker is dropped, so "&Size" is
// measured as "Size".
QString Shown(const QString& text) {
    QString shown = text;
    return shown.remove(QLatin1Char('&'));
}

TEST_P(DialogLayoutTest, CaptionsAreWholeFieldsLabelledTitleFits) {
    std::unique_ptr<QDialog> dialog = GetParam().make();
    // The dialog is shown and pending events run before grabbing and measuring, so the widths read
    // below come from the settled layout.
    dialog->show();
    QApplication::processEvents();
    SaveTestImage(dialog->grab().toImage(),
                  QStringLiteral("layout-") + QLatin1String(GetParam().name));

    // The window must be at least 100 pixels wider than its title's text, which is the room this
    // test leaves for the frame around the title.
    EXPECT_GE(dialog->width(), dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + 100)
        << "the frame cuts the title " << dialog->windowTitle().toStdString();
    // Word-wrapped labels break their text over lines, so only visible single-line labels with
    // text must fit their caption on one line.
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()) {
            EXPECT_GE(label->contentsRect().width(),
                      label->fontMetrics().horizontalAdvance(Shown(label->text())))
                << label->objectName().toStdString();
        }
    }
    // A visible button with text may not be narrower than its size hint, which holds its whole
    // caption.
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) {
            EXPECT_GE(button->width(), button->sizeHint().width())
                << button->objectName().toStdString();
        }
    }
    // A field is named by a label, or is the only field of a titled group.
    const auto labelled = [&dialog](const QWidget* field) {
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->buddy() == field) {
                return true;
            }
        }
        // The group rule counts only the group's direct combo, line edit and spin box children, so
        // a titled group holding two such fields names neither of them.
        const auto* group = qobject_cast<const QGroupBox*>(field->parentWidget());
        return group != nullptr && !group->title().trimmed().isEmpty() &&
               group->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly).size() +
                       group->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).size() +
                       group->findChildren<QAbstractSpinBox*>(Qt::FindDirectChildrenOnly).size() ==
                   1;
    };
    // Every visible combo box, spin box and free-standing line edit is a field that must pass the
    // labelled check.
    QList<QWidget*> fields;
    for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
        fields.append(box);
    }
    for (QAbstractSpinBox* box : dialog->findChildren<QAbstractSpinBox*>()) {
        fields.append(box);
    }
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        // The line edits inside combo and spin boxes belong to those.
        if (qobject_cast<QComboBox*>(edit->parentWidget()) == nullptr &&
            qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) == nullptr) {
            fields.append(edit);
        }
    }
    // Hidden fields are skipped; each visible one failing the check reports its object name.
    for (const QWidget* field : fields) {
        if (field->isVisible()) {
            EXPECT_TRUE(labelled(field)) << field->objectName().toStdString();
        }
    }
}

// The last argument names each generated test after the case's name, so a failure and its saved
// picture carry the same name.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLayoutTest,
    ::testing::Values(DialogCase{"NodeProperties", Make<TNodeProperties>()},
                      DialogCase{"LinkProperties", Make<TLinkProperties>()},
                      DialogCase{"ObjectProperties", Make<TObjectProperties>()},
                      DialogCase{"DesignerProperties", Make<TDesignerProperties>()},
                      DialogCase{"MNodeProperties", Make<TMNodeProperties>()},
                      DialogCase{"SizeDialog", Make<TSizeDialog>()},
                      DialogCase{"AlignDialog", Make<TAlignDialog>()},
                      DialogCase{"MarginDialog", Make<TMarginDialog>()},
                      DialogCase{"Setup2", Make<TSetup2>()},
                      DialogCase{"AboutBox", Make<TAboutBox>()},
                      DialogCase{"RecoveryDialog",
                                 [] {
                                     // The recovery dialog needs a list of recovered copies, so it
                                     // is built with one entry: a work file, the document path,
                                     // its window title and the current time.
                                     return std::make_unique<TRecoveryDialog>(QList<TRecoveredCopy>{
                                         {QStringLiteral("/tmp/1.zov"),
                                          {QStringLiteral("/home/user/plan.zov"),
                                           QStringLiteral("plan.zov - zov"),
                                           QDateTime::currentDateTimeUtc()}}});
                                 }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zov::test
