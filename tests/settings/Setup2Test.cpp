/*
 * Tests the setup dialog TSetup2 through its modal Execute. ExecuteWith queues an action that runs
 * once the dialog is open, and the action must close the dialog itself. The tests check that the
 * fields are filled from PRG, that OK or Return copies them into PRG, the settings store and the
 * mirror, and that every way of cancelling leaves all three unchanged. A last test checks the
 * form's texts and layout, and saves a picture of it.
 */
#include "settings/widgets/Setup2.h"

#include "support/SettingsFolders.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace zov {
namespace {

// Finds a child widget by object name and records a failure when no child has that name.
template <typename T> T& Child(TSetup2& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return *child;
}

// Fills the language box, which is editable, and both text fields the way a user would type them.
void Type(TSetup2& dialog, const QString& language, const QString& kenn, const QString& name) {
    Child<QComboBox>(dialog, "cmbLANGUAGE").setCurrentText(language);
    Child<QLineEdit>(dialog, "edUSER_KENN").setText(kenn);
    Child<QLineEdit>(dialog, "edUSER_NAME").setText(name);
}

class Setup2Test : public test::SettingsFolders {
protected:
    void SetUp() override {
        SettingsFolders::SetUp();
        SettingsStore = std::make_unique<TSetup>(Folders());
        // PRG starts with known values, so the tests can tell the dialog's copy from the defaults.
        // bTAG true is what makes SHOW_TAG "1" after OK.
        PRG.LANGUAGE = QStringLiteral("EN");
        PRG.USER_KENN = QStringLiteral("MM");
        PRG.USER_NAME = QStringLiteral("Max Muster");
        PRG.bTAG = true;
    }

    // Runs Execute while act works on the open dialog; act must close it.
    static bool ExecuteWith(const std::function<void(TSetup2&)>& act) {
        // A zero-delay timer fires only once Execute's modal loop is running, so the dialog exists
        // by then. act is captured by reference, which holds because Execute does not return
        // before the dialog closes.
        QTimer::singleShot(0, [&act] {
            auto* dialog = qobject_cast<TSetup2*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no modal setup dialog";
                // With no dialog found, the test asks the application to quit rather than wait on
                // a modal loop that nothing will close.
                QApplication::exit();
                return;
            }
            act(*dialog);
        });
        return TSetup2::Execute();
    }

    QString Stored(const QString& name) const {
        return SettingsStore->ReadReg(name, QStringLiteral("<none>"));
    }
};

TEST_F(Setup2Test, IsFilledFromPRG) {
    QString language, kenn, name;
    ExecuteWith([&](TSetup2& dialog) {
        language = Child<QComboBox>(dialog, "cmbLANGUAGE").currentText();
        kenn = Child<QLineEdit>(dialog, "edUSER_KENN").text();
        name = Child<QLineEdit>(dialog, "edUSER_NAME").text();
        dialog.reject();
    });
    EXPECT_EQ(language, QStringLiteral("EN"));
    EXPECT_EQ(kenn, QStringLiteral("MM"));
    EXPECT_EQ(name, QStringLiteral("Max Muster"));
}

struct OkCase {
    const char* name;
    QString typedLanguage;
    QString language;
};

class Setup2OkTest : public Setup2Test, public ::testing::WithParamInterface<OkCase> {};

TEST_P(Setup2OkTest, CopiesTheTextsAndSavesTheSettings) {
    const bool result = ExecuteWith([](TSetup2& dialog) {
        // The name holds double quotes, to show that they reach PRG and the store unchanged.
        Type(dialog, GetParam().typedLanguage, QStringLiteral("EM"), QStringLiteral("Eva \"Eve\""));
        QTest::mouseClick(&Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(PRG.LANGUAGE, GetParam().language);
    EXPECT_EQ(PRG.USER_KENN, QStringLiteral("EM"));
    EXPECT_EQ(PRG.USER_NAME, QStringLiteral("Eva \"Eve\""));
    EXPECT_EQ(Stored(QStringLiteral("LANGUAGE")), GetParam().language);
    EXPECT_EQ(Stored(QStringLiteral("USER_KENN")), QStringLiteral("EM"));
    EXPECT_EQ(Stored(QStringLiteral("USER_NAME")), QStringLiteral("Eva \"Eve\""));
    EXPECT_EQ(Stored(QStringLiteral("SHOW_TAG")), QStringLiteral("1"));
    EXPECT_EQ(MirrorValue(QStringLiteral("LANGUAGE")).toString(),
              QLatin1Char('"') + GetParam().language + QLatin1Char('"'));
    EXPECT_EQ(MirrorValue(QStringLiteral("USER_NAME")).toString(),
              QStringLiteral("\"Eva \"Eve\"\""));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, Setup2OkTest,
    ::testing::Values(OkCase{"Listed", QStringLiteral("DE"), QStringLiteral("DE")},
                      OkCase{"Typed", QStringLiteral("FR"), QStringLiteral("FR")},
                      OkCase{"EmptyBecomesDE", QString(), QStringLiteral("DE")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Setup2Test, ReturnIsOK) {
    EXPECT_TRUE(ExecuteWith([](TSetup2& dialog) {
        Type(dialog, QStringLiteral("DE"), QStringLiteral("X"), QStringLiteral("Y"));
        // Return in a line edit triggers the default button, OK, so Execute returns true.
        QTest::keyClick(&Child<QLineEdit>(dialog, "edUSER_NAME"), Qt::Key_Return);
    }));
    EXPECT_EQ(PRG.USER_NAME, QStringLiteral("Y"));
}

using CloseAction = void (*)(TSetup2&);

class Setup2CancelTest : public Setup2Test, public ::testing::WithParamInterface<CloseAction> {};

TEST_P(Setup2CancelTest, ChangesNothing) {
    // PRG is copied whole, so every field can be compared after the dialog closes.
    const TPRG before = PRG;
    const bool result = ExecuteWith([](TSetup2& dialog) {
        Type(dialog, QStringLiteral("DE"), QStringLiteral("X"), QStringLiteral("Y"));
        GetParam()(dialog);
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(PRG.LANGUAGE, before.LANGUAGE);
    EXPECT_EQ(PRG.USER_KENN, before.USER_KENN);
    EXPECT_EQ(PRG.USER_NAME, before.USER_NAME);
    EXPECT_EQ(Stored(QStringLiteral("LANGUAGE")), QStringLiteral("<none>"));
    EXPECT_EQ(Stored(QStringLiteral("USER_NAME")), QStringLiteral("<none>"));
    EXPECT_FALSE(MirrorValue(QStringLiteral("LANGUAGE")).isValid());
}

// Three ways to close without OK: the Cancel button, Escape in a field, and closing the window.
// Each must make Execute return false.
INSTANTIATE_TEST_SUITE_P(Ways, Setup2CancelTest,
                         ::testing::Values(
                             [](TSetup2& dialog) {
                                 QTest::mouseClick(&Child<QPushButton>(dialog, "btnCancel"),
                                                   Qt::LeftButton);
                             },
                             [](TSetup2& dialog) {
                                 QTest::keyClick(&Child<QLineEdit>(dialog, "edUSER_NAME"),
                                                 Qt::Key_Escape);
                             },
                             [](TSetup2& dialog) { dialog.close(); }));

TEST_F(Setup2Test, FormAsDesigned) {
    TSetup2 dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Setup"));
    EXPECT_EQ(Child<QGroupBox>(dialog, "grpSetup").title(), QStringLiteral("Setup"));

    QComboBox& language = Child<QComboBox>(dialog, "cmbLANGUAGE");
    EXPECT_TRUE(language.isEditable());
    // The list holds exactly DE and EN; other languages come in only by typing.
    ASSERT_EQ(language.count(), 2);
    EXPECT_EQ(language.itemText(0), QStringLiteral("DE"));
    EXPECT_EQ(language.itemText(1), QStringLiteral("EN"));
    EXPECT_TRUE(Child<QPushButton>(dialog, "btnOK").isDefault());
    EXPECT_EQ(Child<QPushButton>(dialog, "btnOK").text(), QStringLiteral("OK"));
    EXPECT_EQ(Child<QPushButton>(dialog, "btnCancel").text(), QStringLiteral("Cancel"));

    QStringList labels;
    // The label texts are sorted, so the comparison does not depend on the order of the children.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        labels.append(label->text());
    }
    labels.sort();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Language"), QStringLiteral("User Kenn"),
                                   QStringLiteral("User Name")}));

    // Laid out: every label stands beside its field, none runs into it, and the name
    // field keeps its designed width.
    dialog.show();
    for (const char* name : {"lblLANGUAGE", "lblUSER_KENN", "lblUSER_NAME"}) {
        const QLabel& label = Child<QLabel>(dialog, name);
        const QRect field = label.buddy()->geometry();
        // The label's left edge plus the advance of its text must end at or before the field's
        // left edge.
        EXPECT_LE(label.geometry().left() + label.fontMetrics().horizontalAdvance(label.text()),
                  field.left())
            << name;
        // A band across the whole dialog at the field's height must meet the label, so the label
        // stands in the field's row.
        EXPECT_TRUE(label.geometry().intersects(QRect(0, field.top(), 10000, field.height())))
            << name;
    }
    EXPECT_GE(Child<QLineEdit>(dialog, "edUSER_NAME").width(), 252);
    test::SaveTestImage(dialog.grab().toImage(), QStringLiteral("dialog-Setup2"));
}

} // namespace
} // namespace zov
