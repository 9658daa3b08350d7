// A graph is never lost on the way out: every path that lets a window go asks to
// save, and a save that fails or is cancelled keeps the window, its edits and the
// program. Files the user may not write open read-only and are saved elsewhere; a
// folder that refuses new files still lets its writable graphs be saved; a file that
// is no graph is named in the message.
#include "app/AppConstants.h"
#include "graph/document/GraphDocument.h"
#include "platform/stream/FileIO.h"
#include "support/EditorFixture.h"
#include "support/WriteProtection.h"

#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>

namespace zov::test {
namespace {

// Fixture on DocumentTest's frame, child, graph and modals script; its helpers leave the active
// window's graph modified and then try each way of letting it go with scripted answers.
class NothingLostTest : public DocumentTest {
protected:
    // The graph has a file whose folder is gone since: its next save fails.
    void GiveAFileThatCannotBeSaved() {
        // The folder exists only for the first save; removing it later is what makes the next save
        // to the same path fail.
        const QString folder = WorkPath(QStringLiteral("gone"));
        ASSERT_TRUE(QDir().mkpath(folder));
        graph->Document().InsertNode({40, 40, 140, 100});
        modals.Then(ModalAnswers::ChooseFile(folder + QStringLiteral("/plan.zov")));
        // A successful Save As makes plan.zov in this folder the graph's file, so later plain
        // saves go back to that path.
        ASSERT_TRUE(child->FileSaveAs());
        // Removed after the save and before the next edit, so the document keeps a file name whose
        // folder no longer exists.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        // A second edit leaves the graph with unsaved changes when a way to leave is tried.
        graph->Document().InsertNode({200, 40, 300, 100});
    }

    struct TLeaving {
        const char* name;
        std::function<void()> run;
    };
    // Every way to let the active window's graph go.
    std::vector<TLeaving> WaysToLeave() {
        const auto key = [this](Qt::Key k) {
            return [this, k] {
                frame->activateWindow();
                // Offscreen windows may never report active; the keys go to the focus.
                static_cast<void>(QTest::qWaitForWindowActive(frame.get()));
                graph->setFocus();
                // The shortcut is sent to the graph widget with Control held, so it must reach the
                // window's New or Open from there.
                QTest::keyClick(graph, k, Qt::ControlModifier);
            };
        };
        // Eight ways: closing the window or the frame, exiting the program, and replacing the
        // graph with New or Open, by menu action and by key.
        return {
            {"File > Close",
             [this] {
                 frame->Action(QStringLiteral("FileClose1"))->trigger();
             }},
            {"the window's close box",
             [this] {
                 frame->MdiArea().activeSubWindow()->close();
             }},
            {"File > Exit",
             [this] {
                 frame->Action(QStringLiteral("FileExit1"))->trigger();
             }},
            {"the frame's close box",
             [this] {
                 frame->close();
             }},
            {"the window's New",
             [this] {
                 Act("FileNew")->trigger();
             }},
            {"the window's Open",
             [this] {
                 Act("FileOpen")->trigger();
             }},
            {"Ctrl+N", key(Qt::Key_N)},
            {"Ctrl+O", key(Qt::Key_O)},
        };
    }

    // Each way, with the answers given, keeps the window, its edits and the program.
    void ExpectEveryWayKeepsTheGraph(const std::vector<ModalAnswers::TStep>& answers,
                                     const QStringList& seen) {
        // Taken once before all ways, so each way is compared with the original graph rather than
        // with what the previous way left.
        const std::string before = Dump(graph->Document());
        for (const TLeaving& way : WaysToLeave()) {
            // Seen grows over the whole test; this index marks where the current way's windows
            // start, so mid() compares only them.
            const auto seenBefore = modals.Seen().size();
            for (const ModalAnswers::TStep& answer : answers) {
                modals.Then(answer);
            }
            way.run();
            // Done fails when an answer is left over, as when a way never asked to save.
            EXPECT_TRUE(modals.Done()) << way.name;
            EXPECT_EQ(modals.Seen().mid(seenBefore), seen) << way.name;
            ASSERT_TRUE(frame->Children().contains(child)) << way.name;
            EXPECT_TRUE(frame->isVisible()) << way.name;
            // A failed or cancelled save must leave the modified flag set.
            EXPECT_TRUE(graph->Document().Modified()) << way.name;
            EXPECT_EQ(Dump(graph->Document()), before) << way.name;
        }
    }
};

TEST_F(NothingLostTest, AFailedSaveKeepsTheWindowTheEditsAndTheProgram) {
    GiveAFileThatCannotBeSaved();
    ASSERT_TRUE(graph->Document().Modified());
    // Yes starts the save, which fails on the missing folder; Ok dismisses the error, and the
    // leaving must then stop.
    ExpectEveryWayKeepsTheGraph(
        {ModalAnswers::Click(QMessageBox::Yes), ModalAnswers::Click(QMessageBox::Ok)},
        {QStringLiteral("SaveChangesBox"), QStringLiteral("ErrorBox")});
}

TEST_F(NothingLostTest, ACancelledSaveDialogKeepsTheWindowTheEditsAndTheProgram) {
    graph->Document().InsertNode({40, 40, 140, 100});
    // The graph has never been saved, so Yes leads to the save dialog; cancelling it must stop the
    // leaving.
    ExpectEveryWayKeepsTheGraph({ModalAnswers::Click(QMessageBox::Yes), ModalAnswers::Cancel()},
                                {QStringLiteral("SaveChangesBox"), QStringLiteral("SaveDialog")});
}

TEST_F(NothingLostTest, AWritableGraphInAFolderThatRefusesNewFilesIsSaved) {
    const QString folder = WorkPath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/plan.zov");
    graph->Document().InsertNode({40, 40, 140, 100});
    modals.Then(ModalAnswers::ChooseFile(file));
    ASSERT_TRUE(child->FileSaveAs());
    OpenToOthers(QFileInfo(folder).absolutePath());
    OpenToOthers(file);
    graph->Document().InsertNode({200, 40, 300, 100});

    TLockedFolder locked(folder);
    bool saved = false;
    // The save runs inside Run, while the folder refuses new files; Run returning false means the
    // folder could not be locked, and the test is skipped.
    if (!locked.Run([&] { saved = child->FileSave(); })) {
        GTEST_SKIP() << "this folder cannot be made to refuse new files here";
    }
    EXPECT_TRUE(saved);
    EXPECT_FALSE(graph->Document().Modified());
    TGraphDocument reread;
    reread.LoadFromFile(file);
    // Two objects read back from disk show that the second node, added after the first save, was
    // written into the existing file.
    EXPECT_EQ(reread.ObjectsCount(), 2);
}

TEST_F(NothingLostTest, AFileThatCannotBeWrittenOpensReadOnlyAndSavesElsewhere) {
    const QString file = WorkPath(QStringLiteral("archive.zov"));
    graph->Document().InsertNode({40, 40, 140, 100});
    modals.Then(ModalAnswers::ChooseFile(file));
    ASSERT_TRUE(child->FileSaveAs());
    // Kept to show later that saving the read-only window leaves this file byte for byte as it
    // was.
    const QByteArray original = ReadFileBytes(file);
    TReadOnlyFile readOnly(file);
    if (!readOnly.Active()) {
        GTEST_SKIP() << "a file cannot be made read-only here";
    }

    TMDIChild* opened = frame->OpenDocumentWindow(file);
    EXPECT_TRUE(opened->IsReadOnly());
    EXPECT_EQ(opened->windowTitle(), file + QStringLiteral(" (read-only) - ") + ApplicationTitle());
    // The status panels are refreshed by ActionListUpdate, so it runs before each read of
    // spModified.
    opened->ActionListUpdate();
    EXPECT_EQ(opened->PanelText(spModified), QStringLiteral("(read-only)"));
    opened->Document().InsertNode({200, 40, 300, 100});
    opened->ActionListUpdate();
    EXPECT_EQ(opened->PanelText(spModified), QStringLiteral("Modified (read-only)"));

    // Save asks for another name; the read-only file stays as it was.
    const QString copy = WorkPath(QStringLiteral("copy.zov"));
    modals.Then(ModalAnswers::ChooseFile(copy));
    // Saving a read-only window opens the save dialog, answered with copy.zov, instead of writing
    // the original file.
    opened->Action(QStringLiteral("FileSave"))->trigger();
    EXPECT_EQ(modals.Seen().last(), QStringLiteral("SaveDialog"));
    EXPECT_FALSE(opened->Document().Modified());
    // Once saved under the new name the window is writable and its title drops the read-only mark.
    EXPECT_FALSE(opened->IsReadOnly());
    EXPECT_EQ(opened->windowTitle(), copy + QStringLiteral(" - ") + ApplicationTitle());
    EXPECT_EQ(ReadFileBytes(file), original);
    TGraphDocument reread;
    reread.LoadFromFile(copy);
    EXPECT_EQ(reread.ObjectsCount(), 2);
}

TEST_F(NothingLostTest, OpeningAFileThatIsNoGraphNamesTheFile) {
    // Three kinds of input that are no graph: an empty file, the bytes of another format, and a
    // short text.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.zov", QByteArray()},
        {"picture.zov", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"text.zov", QByteArray("0.G")},
    };
    for (const auto& c : cases) {
        const QString file = WorkPath(QLatin1String(c.name));
        WriteFile(file, c.bytes);
        try {
            // Opening must throw; reaching ADD_FAILURE means the file was accepted.
            child->OpenFile(file);
            ADD_FAILURE() << c.name << " opened";
        } catch (const Exception& error) {
            // The path is expected in native form, with the platform's separators.
            EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(file))) << c.name;
            EXPECT_TRUE(error.Message().contains(QStringLiteral("not a ZOV graph file")))
                << error.Message().toStdString();
        }
        // A failed open leaves the child untitled as NONAME1.ZOV, checked after every case.
        EXPECT_EQ(child->windowTitle(), QStringLiteral("NONAME1.ZOV")) << c.name;
    }
}

} // namespace
} // namespace zov::test
