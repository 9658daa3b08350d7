// The frame: start-up and command line, new documents, recent files, menus, the
// translation keys, closing, the help commands and the error report.
#include "app/AboutBox.h"
#include "app/AppConstants.h"
#include "settings/FileVersion.h"
#include "support/EditorFixture.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

namespace zov::test {
namespace {

// Collects the captions of the MDI sub-windows in the area's list order.
QStringList Titles(const TMainForm& frame) {
    QStringList titles;
    for (QMdiSubWindow* window : frame.MdiArea().subWindowList()) {
        titles.append(window->windowTitle());
    }
    return titles;
}

// Collects the texts of the menu-bar entries, which shows which menus are currently merged in.
QStringList MenuBarTitles(TMainForm& frame) {
    QStringList titles;
    for (QAction* item : frame.menuBar()->actions()) {
        titles.append(item->text());
    }
    return titles;
}

// Saves a small graph of one node under that name.
void WriteGraphFile(const QString& path) {
    // The single node lets a loaded file be told apart from an empty new window, since
    // ObjectsCount is then 1.
    TGraphDocument graph;
    graph.InsertNode({10, 10, 60, 40});
    graph.SaveToFile(path);
}

using FrameTest = EditorTest;

// Start with no arguments returns srRun and leaves one empty NONAME1.ZOV window. The open filter
// is checked as stored, with two spaces, before Qt's dialog simplifies it.
TEST_F(FrameTest, WithoutArgumentsOneEmptyWindowNONAME1) {
    EXPECT_EQ(Start(), srRun);
    EXPECT_EQ(Titles(*frame), QStringList{QStringLiteral("NONAME1.ZOV")});
    EXPECT_EQ(Child().Document().ObjectsCount(), 0);
    EXPECT_EQ(frame->OpenFilter(), QStringLiteral("ZOV  (*.ZOV);;All Files (*)"));
}

// A NONAME1.ZOV already present in the working directory is loaded at start instead of an empty
// graph, and the caption then begins with its full path.
TEST_F(FrameTest, AnExistingNONAME1InTheWorkingDirectoryIsOpened) {
    WriteGraphFile(WorkPath(QStringLiteral("NONAME1.ZOV")));
    Start();
    EXPECT_EQ(Child().Document().ObjectsCount(), 1);
    EXPECT_TRUE(Child().windowTitle().startsWith(WorkPath(QStringLiteral("NONAME1.ZOV"))));
}

// Only the exact capital INST installs and returns srQuit, with no window and no message.
// Lower-case inst is taken as a file name and opens a window of that name.
TEST_F(FrameTest, INSTInstallsAndEndsOnlyInCapitals) {
    EXPECT_EQ(Start({QStringLiteral("INST")}), srQuit);
    EXPECT_TRUE(Titles(*frame).isEmpty());
    EXPECT_TRUE(modals.Seen().isEmpty()) << "no success message after INST";
    // The frame is dropped so that the second Start builds a new one.
    frame.reset();

    EXPECT_EQ(Start({QStringLiteral("inst")}), srRun);
    EXPECT_EQ(Titles(*frame), QStringList{QStringLiteral("inst")});
}

// Arguments after the first, even INST, are ignored: there is one window, showing the first file.
TEST_F(FrameTest, OnlyTheFirstArgumentCounts) {
    const QString file = WorkPath(QStringLiteral("graph.zov"));
    WriteGraphFile(file);
    Start({file, QStringLiteral("second.zov"), QStringLiteral("INST")});
    ASSERT_EQ(frame->Children().size(), 1);
    EXPECT_EQ(Child().Document().ObjectsCount(), 1);
    EXPECT_EQ(Child().windowTitle(), file + QStringLiteral(" - ") + ApplicationTitle());
}

TEST_F(FrameTest, AnUnreadableFileOnTheCommandLineLeavesAnEmptyWindowAndAMessage) {
    const QString file = WorkPath(QStringLiteral("broken.zov"));
    WriteFile(file, "not a graph");
    QString message;
    // The answer keeps the box's text so it can be checked after the box is accepted.
    modals.Then([&message](QWidget& box) {
        message = static_cast<QMessageBox&>(box).text();
        static_cast<QMessageBox&>(box).accept();
    });
    EXPECT_EQ(Start({file}), srRun);
    EXPECT_EQ(modals.Seen(), QStringList{QStringLiteral("ErrorBox")});
    EXPECT_TRUE(message.contains(file)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("not a ZOV graph file"))) << message.toStdString();
    // Not the damaged file's name: a Save would overwrite that file.
    EXPECT_EQ(Titles(*frame), QStringList{QStringLiteral("NONAME1.ZOV")});
    EXPECT_EQ(Child().SaveFileName(), QStringLiteral("Untitled"));
    EXPECT_EQ(Child().Document().ObjectsCount(), 0);
}

// New numbers windows by the open-window count plus one. With NONAME1 closed, two windows remain,
// so the next window is named NONAME3 again, beside the existing NONAME3.
TEST_F(FrameTest, NewNumbersByTheCountOfWindows) {
    Start();
    frame->Action(QStringLiteral("FileNew1"))->trigger();
    frame->Action(QStringLiteral("FileNew1"))->trigger();
    EXPECT_EQ(Titles(*frame),
              (QStringList{QStringLiteral("NONAME1.ZOV"), QStringLiteral("NONAME2.ZOV"),
                           QStringLiteral("NONAME3.ZOV")}));
    frame->MdiArea().subWindowList().front()->close();
    frame->Action(QStringLiteral("FileNew1"))->trigger();
    EXPECT_EQ(Titles(*frame),
              (QStringList{QStringLiteral("NONAME2.ZOV"), QStringLiteral("NONAME3.ZOV"),
                           QStringLiteral("NONAME3.ZOV")}));
}

TEST_F(FrameTest, MenusMergeWithTheActiveWindowsInGroupOrder) {
    Start({QStringLiteral("INST")});
    EXPECT_EQ(
        MenuBarTitles(*frame),
        (QStringList{QStringLiteral("&File"), QStringLiteral("&Window"), QStringLiteral("&Help")}));
    frame->Action(QStringLiteral("FileNew1"))->trigger();
    EXPECT_EQ(MenuBarTitles(*frame),
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                           QStringLiteral("&Objects"), QStringLiteral("&Tools"),
                           QStringLiteral("&Window"), QStringLiteral("&Help")}));
    // Alt and the letter open the window's menus too.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    EXPECT_EQ(QApplication::activePopupWidget()->objectName(), QStringLiteral("Bearbeiten1"));
    QApplication::activePopupWidget()->close();
    // The document window's Ctrl+N and the frame's would silence each other.
    EXPECT_TRUE(frame->Action(QStringLiteral("FileNew1"))->shortcut().isEmpty());
    // With no window left, the frame's menu bar drops back to three menus and its New regains
    // Ctrl+N.
    frame->MdiArea().closeAllSubWindows();
    EXPECT_EQ(MenuBarTitles(*frame).size(), 3);
    EXPECT_EQ(frame->Action(QStringLiteral("FileNew1"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+N")));
}

// Ctrl+N in the graph view runs the window's own New, not the frame's. It asks (answered No) and
// clears the graph in place, so the window count stays at one.
TEST_F(FrameTest, CtrlNInADocumentWindowRunsTheWindowsNew) {
    Start();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    TMDIChild& child = Child();
    child.Document().InsertNode({10, 10, 50, 50});
    child.Graph().setFocus();
    modals.Then(ModalAnswers::Click(QMessageBox::No));
    QTest::keyClick(&child.Graph(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(frame->Children().size(), 1) << "the frame's New made a window";
    EXPECT_EQ(child.Document().ObjectsCount(), 0);
    EXPECT_EQ(child.windowTitle(), QStringLiteral("Untitled - ") + ApplicationTitle());
}

TEST_F(FrameTest, TheWindowMenuListsTheOpenWindows) {
    Start();
    frame->Action(QStringLiteral("FileNew1"))->trigger();
    QMenu* menu = frame->findChild<QMenu*>(QStringLiteral("Window1"));
    ASSERT_NE(menu, nullptr);
    // Emitting aboutToShow makes the menu rebuild its window list, as it would just before
    // opening.
    emit menu->aboutToShow();
    QStringList items;
    for (QAction* item : menu->actions()) {
        if (!item->isSeparator()) {
            items.append(item->text());
        }
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("Cascade"), QStringLiteral("Tile Horizontal"),
                                  QStringLiteral("Tile Vertical"), QStringLiteral("Minimize All"),
                                  QStringLiteral("Arrange All"), QStringLiteral("&1 NONAME1.ZOV"),
                                  QStringLiteral("&2 NONAME2.ZOV")}));
}

TEST_F(FrameTest, RecentFilesAppearAtTheNextStartWithTheirListPositions) {
    // The & in this name must appear doubled in the menu text so it is not taken as a mnemonic.
    const QString kept = WorkPath(QStringLiteral("a&b.zov"));
    const QString deleted = WorkPath(QStringLiteral("gone.zov"));
    Start();
    TMDIChild& child = Child();
    child.Document().InsertNode({10, 10, 50, 50});
    modals.Then(ModalAnswers::ChooseFile(deleted));
    child.FileSave();
    child.Document().InsertNode({70, 10, 110, 50});
    modals.Then(ModalAnswers::ChooseFile(kept));
    child.FileSaveAs();
    ASSERT_TRUE(modals.Done());
    frame->close();
    frame.reset();
    // Deleting one of the saved files before the restart shows that it is not listed. Only
    // RecentFile0 exists, as the File menu's last action, and it reopens the two-node graph.
    ASSERT_TRUE(QFile::remove(deleted));

    Start({QStringLiteral("INST")});
    QMenu* file = frame->findChild<QMenu*>(QStringLiteral("File1"));
    QAction* item = frame->findChild<QAction*>(QStringLiteral("RecentFile0"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), WorkPath(QStringLiteral("a&&b.zov")));
    EXPECT_EQ(file->actions().back(), item);
    EXPECT_EQ(frame->findChild<QAction*>(QStringLiteral("RecentFile1")), nullptr);
    item->trigger();
    ASSERT_EQ(frame->Children().size(), 1);
    EXPECT_EQ(Child().Document().ObjectsCount(), 2);
}

TEST_F(FrameTest, TranslationAsksTheKeysOfBothWindowsInOrder) {
    Start();
    const TDlgTextList* entries = DlgTexte.Entries();
    ASSERT_NE(entries, nullptr);
    // Gives the position of a key in the text list, or -1 when the key is absent.
    const auto indexOf = [entries](const char* key) {
        for (qsizetype i = 0; i < entries->Count(); ++i) {
            if (entries->Items(i).Key == QLatin1String(key)) {
                return i;
            }
        }
        return qsizetype{-1};
    };
    for (const char* key :
         {"MainForm_FileNew1_C", "MainForm_FileNew1_H", "MainForm_actZOVHELP_C", "MainForm_File1_M",
          "MainForm_Window1_M", "MainForm_Help1_M", "MDIChild_PrintPreview_H",
          "MDIChild_Bearbeiten1_M", "MDIChild_Objekte1_M", "MDIChild_ools1_M"}) {
        EXPECT_GE(indexOf(key), 0) << key;
    }
    const char* const controls[] = {"MDIChild_RaroviRovoz_H",
                                    "MDIChild_StatusBar_H",
                                    "MDIChild_ToolBar2_C",
                                    "MDIChild_ToolBar2_H",
                                    "MDIChild_NodeBackgroundColor_H",
                                    "MDIChild_LineSize_H",
                                    "MDIChild_LineColor_H",
                                    "MDIChild_ToolBar1_C",
                                    "MDIChild_ToolBar1_H",
                                    "MDIChild_FontColor_H",
                                    "MDIChild_cbxFontName_H",
                                    "MDIChild_cbxFontSize_H"};
    // Each control key must directly follow the one before it, which fixes the order in which the
    // window's controls are asked.
    for (size_t i = 1; i < std::size(controls); ++i) {
        EXPECT_EQ(indexOf(controls[i]), indexOf(controls[i - 1]) + 1) << controls[i];
    }
    EXPECT_EQ(indexOf("MDIChild_FormatBold_H"), indexOf("MDIChild_FormatBold_C") + 1);
}

// FileClose1 closes the active window. When the last window is closed, the frame is closed too and
// is no longer visible.
TEST_F(FrameTest, CloseOnTheLastWindowClosesTheFrame) {
    Start();
    frame->Action(QStringLiteral("FileNew1"))->trigger();
    frame->Action(QStringLiteral("FileClose1"))->trigger();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->Children().size(), 1);
    frame->Action(QStringLiteral("FileClose1"))->trigger();
    EXPECT_FALSE(frame->isVisible());
}

// frame->close returns false while a window refuses to close. Cancel keeps the window; No discards
// the change, and then the frame closes with no windows left.
TEST_F(FrameTest, ClosingTheFrameStopsAtARefusingWindow) {
    Start();
    Child().Document().InsertNode({10, 10, 50, 50});
    modals.Then(ModalAnswers::Click(QMessageBox::Cancel));
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(frame->Children().size(), 1);
    modals.Then(ModalAnswers::Click(QMessageBox::No));
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(frame->Children().isEmpty());
}

TEST_F(FrameTest, SaveFromTheFrameNeedsAModifiedGraph) {
    Start();
    // Unmodified: nothing happens, no dialog opens.
    frame->Action(QStringLiteral("FileSave1"))->trigger();
    EXPECT_TRUE(modals.Seen().isEmpty());
    Child().Document().InsertNode({10, 10, 50, 50});
    modals.Then(ModalAnswers::Cancel());
    frame->Action(QStringLiteral("FileSave1"))->trigger();
    EXPECT_EQ(modals.Seen(), QStringList{QStringLiteral("SaveDialog")});
    EXPECT_TRUE(Child().Document().Modified());
    // After the cancelled save, the caption stays the bare untitled name with no program title
    // appended.
    EXPECT_EQ(Child().windowTitle(), QStringLiteral("NONAME1.ZOV"));
}

TEST_F(FrameTest, HelpAndInstallReportTheirOutcome) {
    Start();
    // Help answers with a not-found box, which is checked by its text and accepted.
    modals.Then([](QWidget& modal) {
        EXPECT_EQ(static_cast<QMessageBox&>(modal).text(),
                  QStringLiteral("ZOV_MANUAL.PDF not found!"));
        static_cast<QMessageBox&>(modal).accept();
    });
    frame->Action(QStringLiteral("actZOVHELP"))->trigger();
    // Asked for, the association runs even where the settings mark it done.
    modals.Then([](QWidget& modal) {
        EXPECT_EQ(static_cast<QMessageBox&>(modal).text(), QStringLiteral("well done!"));
        static_cast<QMessageBox&>(modal).accept();
    });
    frame->Action(QStringLiteral("RegApplication"))->trigger();
}

TEST_F(FrameTest, AFailedInstallShowsTheOldWordsAndPrintsTheReason) {
    Start();
    PRG.bEndungReg = false;
    // A file where the desktop's data folder should be: nothing can be registered.
    const QString blocker = WorkPath(QStringLiteral("not-a-folder"));
    WriteFile(blocker, "x");
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    modals.Then([](QWidget& modal) {
        EXPECT_EQ(
            static_cast<QMessageBox&>(modal).text(),
            QStringLiteral("not enaught rights! Please try it again with administrator rights"));
        static_cast<QMessageBox&>(modal).accept();
    });
    // stderr is captured so the printed reason can be checked. The output must be longer than the
    // prefix and its newline alone, so the reason after the prefix is not empty.
    testing::internal::CaptureStderr();
    frame->Action(QStringLiteral("RegApplication"))->trigger();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("zov: the file association failed: "), std::string::npos) << printed;
    EXPECT_GT(printed.size(), std::string("zov: the file association failed: \n").size());
}

// Cascade leaves each window unmaximised and inside the viewport, larger than three quarters of
// its width and height, and stepped downward in list order.
TEST_F(FrameTest, CascadedWindowsAreAsLargeAsTheAreaAllows) {
    Start();
    frame->Action(QStringLiteral("FileNew1"))->trigger();
    frame->Action(QStringLiteral("FileNew1"))->trigger();
    frame->Action(QStringLiteral("WindowCascade1"))->trigger();
    const QRect area = frame->MdiArea().viewport()->rect();
    const QList<QMdiSubWindow*> windows = frame->MdiArea().subWindowList();
    ASSERT_EQ(windows.size(), 3);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        EXPECT_FALSE(windows[i]->isMaximized());
        EXPECT_TRUE(area.contains(windows[i]->geometry())) << i;
        EXPECT_GT(windows[i]->height(), area.height() * 3 / 4) << i;
        EXPECT_GT(windows[i]->width(), area.width() * 3 / 4) << i;
    }
    EXPECT_LT(windows[0]->y(), windows[1]->y());
    EXPECT_LT(windows[1]->y(), windows[2]->y());
}

// The child's own caption carries the program title, while its sub-window shows only the path. The
// frame joins the two once, as ZOV - [path].
TEST_F(FrameTest, TheFramesTitleNamesTheProgramOnce) {
    const QString file = WorkPath(QStringLiteral("first.ZOV"));
    Start();
    Child().Document().InsertNode({10, 10, 50, 50});
    modals.Then(ModalAnswers::ChooseFile(file));
    ASSERT_TRUE(Child().FileSaveAs());
    // processEvents lets the caption change reach the sub-window's title and the frame's title.
    QApplication::processEvents();
    EXPECT_EQ(Child().windowTitle(), file + QStringLiteral(" - ") + ApplicationTitle());
    EXPECT_EQ(frame->MdiArea().activeSubWindow()->windowTitle(), file);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ZOV - [") + file + QLatin1Char(']'));
}

// The build date is the day the build was configured, written yyyy-MM-dd: never after
// the program file was made, never before the release it builds on.
TEST_F(FrameTest, AboutBoxShowsTheVersionAndBuildDate) {
    TAboutBox box;
    const QString text = box.VersionText();
    const QString release = QStringLiteral("1.70  (01.11.2014)  ");
    ASSERT_TRUE(text.startsWith(release)) << text.toStdString();
    const QString shown = text.mid(release.size());
    const QDate date = QDate::fromString(shown, QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(date.isValid()) << "no build date in " << text.toStdString();
    const QString program = QCoreApplication::applicationFilePath();
    // The shown date must equal the FileDateMS value that GetFileVersionString reports for the
    // running program.
    EXPECT_EQ(shown, GetFileVersionString(program, QStringLiteral("FileDateMS")));
    EXPECT_LE(date, QFileInfo(program).lastModified().toUTC().date());
    EXPECT_GE(date, QDate(2014, 11, 1));
}

// An object whose events fail, as a handler with a bug would.
class ThrowingObject : public QObject {
public:
    // Only QEvent::User throws; every other event goes on to QObject.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw Exception(QStringLiteral("the <b>handler</b> failed"));
        }
        return QObject::event(event);
    }
};

// An exception escaping an event handler is shown in an error box, with plain-text format so the
// markup appears literally. sendEvent then returns false, and the test goes on.
TEST_F(FrameTest, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn) {
    ThrowingObject object;
    modals.Then([](QWidget& modal) {
        auto& box = static_cast<QMessageBox&>(modal);
        EXPECT_EQ(box.text(), QStringLiteral("the <b>handler</b> failed"));
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        box.accept();
    });
    QEvent event(QEvent::User);
    EXPECT_FALSE(QApplication::sendEvent(&object, &event));
    EXPECT_EQ(modals.Seen(), QStringList{QStringLiteral("ErrorBox")});
}

} // namespace
} // namespace zov::test
