// The document window's files: save and open, asking to save, a failed open, the
// read-only open, and export.
#include "app/AppConstants.h"
#include "support/EditorFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>

namespace zov::test {
namespace {

class DocumentFileTest : public DocumentTest {
protected:
    // Draws a rectangle and a hexagon through the tool-bar actions. ASSERT_NE inside a void helper
    // returns only from the helper, so after a failed draw the calling test still runs on, with
    // the failure reported.
    void DrawTwoNodes() {
        ASSERT_NE(DrawNode(*child, "ObjectsRectangle", {40, 40, 140, 100}), nullptr);
        ASSERT_NE(DrawNode(*child, "ObjectsHexagon", {200, 40, 300, 100}), nullptr);
    }
    // Returns up to the given number of bytes from the start of the file, or an empty array when
    // it cannot be opened. A file that was never written then compares unequal to any non-empty
    // magic instead of throwing.
    static QByteArray Head(const QString& path, int bytes) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
    }
};

// Saving an untitled graph goes through the file dialog. Afterwards the graph counts as
// unmodified, the caption is the path plus the program title, and the path heads the recent-file
// list.
TEST_F(DocumentFileTest, SavedGraphOpensAgainTheSame) {
    DrawTwoNodes();
    const QString file = WorkPath(QStringLiteral("drawing.ZOV"));
    // Save on an untitled graph asks for a name, so the chooser's answer is queued before the
    // trigger.
    modals.Then(ModalAnswers::ChooseFile(file));
    Act("FileSave")->trigger();
    EXPECT_FALSE(child->Document().Modified());
    EXPECT_EQ(child->windowTitle(), file + QStringLiteral(" - ") + ApplicationTitle());
    EXPECT_EQ(RecentFiles.front(), file);

    // A second window reads the same file, and comparing the dumps checks every object of the
    // round trip, not only the count.
    TMDIChild* second = frame->OpenDocumentWindow(file);
    EXPECT_EQ(Dump(second->Document()), Dump(child->Document()));
    EXPECT_FALSE(second->Document().Modified());
    EXPECT_EQ(second->SaveFileName(), file);
}

// Once Save As has named the window, a later Save writes to that name without a dialog. Only one
// dialog is seen, and the reread file holds the third node inserted after Save As.
TEST_F(DocumentFileTest, SaveWithANameWritesWithoutAsking) {
    const QString file = WorkPath(QStringLiteral("known.zov"));
    DrawTwoNodes();
    modals.Then(ModalAnswers::ChooseFile(file));
    Act("FileSaveAs")->trigger();
    child->Document().InsertNode({400, 40, 450, 90});
    Act("FileSave")->trigger();
    EXPECT_EQ(modals.Seen().size(), 1);
    // A separate document reads the file, so the count does not depend on the window's in-memory
    // graph.
    TGraphDocument reread;
    reread.LoadFromFile(file);
    EXPECT_EQ(reread.ObjectsCount(), 3);
}

// New on a modified graph asks whether to save. Cancel, or Yes followed by a cancelled save
// dialog, leaves the graph alone. No clears it to an empty A4 Untitled graph.
TEST_F(DocumentFileTest, NewAsksToSaveAndCancelKeepsEverything) {
    DrawTwoNodes();
    modals.Then(ModalAnswers::Click(QMessageBox::Cancel));
    Act("FileNew")->trigger();
    EXPECT_EQ(modals.Seen(), QStringList{QStringLiteral("SaveChangesBox")});
    EXPECT_EQ(child->Document().ObjectsCount(), 2);

    // Yes, then the save dialog cancelled: the graph stays, still modified.
    modals.Then(ModalAnswers::Click(QMessageBox::Yes));
    // This second answer is for the save dialog that Yes opens.
    modals.Then(ModalAnswers::Cancel());
    Act("FileNew")->trigger();
    EXPECT_EQ(child->Document().ObjectsCount(), 2);
    EXPECT_TRUE(child->Document().Modified());

    // The paper is set to A3 first, which shows that New resets the paper type to A4 as well as
    // removing the objects.
    child->Document().SetPaperType(pA3);
    modals.Then(ModalAnswers::Click(QMessageBox::No));
    Act("FileNew")->trigger();
    EXPECT_EQ(child->Document().ObjectsCount(), 0);
    EXPECT_EQ(child->Document().PaperType(), pA4);
    EXPECT_EQ(child->SaveFileName(), QStringLiteral("Untitled"));
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Untitled - ") + ApplicationTitle());
}

// Each case opens a fresh window with one node, so every close meets a modified graph. Only No
// lets the window go; Cancel and Escape keep it, with its node and its modified flag.
TEST_F(DocumentFileTest, ClosingAModifiedWindowAsks) {
    struct Case {
        const char* name;
        ModalAnswers::TStep answer;
        bool closes;
    };
    const Case cases[] = {
        {"No", ModalAnswers::Click(QMessageBox::No), true},
        {"Cancel", ModalAnswers::Click(QMessageBox::Cancel), false},
        {"Esc", ModalAnswers::PressEscape(), false},
    };
    for (const Case& c : cases) {
        TMDIChild* window = frame->OpenDocumentWindow(QStringLiteral("x.zov"));
        window->Document().InsertNode({10, 10, 50, 50});
        // The count is taken per case because windows kept by the Cancel and Esc cases stay open
        // and pile up.
        const auto before = frame->Children().size();
        modals.Then(c.answer);
        // This relies on the window just opened being the active sub-window.
        frame->MdiArea().activeSubWindow()->close();
        EXPECT_EQ(frame->Children().size(), c.closes ? before - 1 : before) << c.name;
        if (!c.closes) {
            EXPECT_TRUE(window->Document().Modified()) << c.name;
            EXPECT_EQ(window->Document().ObjectsCount(), 1) << c.name;
        }
    }
}

// An open that throws must leave the window exactly as before: the same objects, caption and save
// name. It also stays modified, because of the node inserted after the save.
TEST_F(DocumentFileTest, AFailedOpenKeepsTheGraphNameAndCaption) {
    DrawTwoNodes();
    const QString good = WorkPath(QStringLiteral("good.zov"));
    modals.Then(ModalAnswers::ChooseFile(good));
    Act("FileSave")->trigger();
    child->Document().InsertNode({400, 40, 450, 90});
    const std::string before = Dump(child->Document());
    const QString caption = child->windowTitle();

    // The file breaks off in the middle of the object list.
    QByteArray bytes = Head(good, 100000);
    // Dropping a third of the bytes, e.g. 300 of a 900-byte file, leaves 600, so reading fails
    // partway and not at the first byte.
    bytes.chop(bytes.size() / 3);
    const QString broken = WorkPath(QStringLiteral("broken.zov"));
    WriteFile(broken, bytes);
    // OpenFile is called directly, so the failure reaches the test as an exception rather than as
    // an error box.
    EXPECT_THROW(child->OpenFile(broken), std::exception);
    EXPECT_EQ(Dump(child->Document()), before);
    EXPECT_EQ(child->windowTitle(), caption);
    EXPECT_EQ(child->SaveFileName(), good);
    EXPECT_TRUE(child->Document().Modified()) << "the next Save must not look like nothing changed";
}

// Opening through the File Open action reports a failure in an error box instead of throwing, and
// the window keeps its untitled caption.
TEST_F(DocumentFileTest, AFailedOpenThroughTheDialogIsReported) {
    const QString broken = WorkPath(QStringLiteral("broken.zov"));
    // An eight-byte file is too short to hold the graph the reader expects.
    WriteFile(broken, QByteArray("0.GS\x02\x00\x00\x00", 8));
    modals.Then(ModalAnswers::ChooseFile(broken));
    modals.Then(ModalAnswers::Click(QMessageBox::Ok));
    // Through the event loop, as a user's click would run it.
    QMetaObject::invokeMethod(Act("FileOpen"), &QAction::trigger, Qt::QueuedConnection);
    // qWaitFor runs the event loop until both queued answers are used, and fails after its default
    // timeout if a dialog never appears.
    EXPECT_TRUE(QTest::qWaitFor([this] { return modals.Done(); }));
    EXPECT_EQ(modals.Seen(),
              (QStringList{QStringLiteral("OpenDialog"), QStringLiteral("ErrorBox")}));
    EXPECT_EQ(child->windowTitle(), QStringLiteral("NONAME1.ZOV"));
}

TEST_F(DocumentFileTest, AReadOnlyOpenIsViewOnlyUntilPanThenEditMode) {
    DrawTwoNodes();
    // This node at 1100,780 to 1190,850 lies well beyond the first two.
    child->Document().InsertNode({1100, 780, 1190, 850});
    const QString file = WorkPath(QStringLiteral("view.zov"));
    modals.Then(ModalAnswers::ChooseFile(file));
    Act("FileSave")->trigger();

    // This answer checks the open dialog's filters, ticks its read-only box by object name,
    // selects the saved file and accepts.
    modals.Then([file](QWidget& modal) {
        auto& dialog = static_cast<QFileDialog&>(modal);
        // Qt's dialog shows filters with white space simplified.
        EXPECT_EQ(dialog.nameFilters(), (QStringList{QStringLiteral("ZOV (*.ZOV)"),
                                                     QStringLiteral("Rarovi Rovoz Files (*.sgp)"),
                                                     QStringLiteral("All Files (*)")}));
        dialog.findChild<QCheckBox*>(QStringLiteral("ReadOnlyCheck"))->setChecked(true);
        dialog.selectFile(file);
        static_cast<QDialog&>(dialog).accept();
    });
    Act("FileOpen")->trigger();
    // ActionListUpdate recomputes the enabled states and the status panels, so each check after a
    // trigger calls it first.
    child->ActionListUpdate();
    EXPECT_EQ(child->PanelText(spCommandMode), QStringLiteral("View Only"));
    EXPECT_FALSE(Act("EditSelectAll")->isEnabled());
    EXPECT_FALSE(Act("ObjectsRectangle")->isEnabled());
    EXPECT_FALSE(Act("ObjectsNone")->isEnabled());
    // The graph is larger than the window, so the view scrolls and Pan is offered.
    ASSERT_TRUE(Act("ViewPan")->isEnabled());
    // Leaving view-only takes two steps: Pan first, then from Pan the None tool turns the window
    // into normal editing.
    Act("ViewPan")->trigger();
    child->ActionListUpdate();
    EXPECT_EQ(child->PanelText(spCommandMode), QStringLiteral("Pan Mode"));
    ASSERT_TRUE(Act("ObjectsNone")->isEnabled());
    Act("ObjectsNone")->trigger();
    child->ActionListUpdate();
    EXPECT_EQ(child->PanelText(spCommandMode), QStringLiteral("Editing"));
    EXPECT_TRUE(Act("EditSelectAll")->isEnabled());
}

TEST_F(DocumentFileTest, ExportProposesTheGraphsNameInItsFolderWithTheFormatsExtension) {
    DrawTwoNodes();
    QStringList proposed;
    // look builds an answer that can pick a filter, records the file the dialog proposes and then
    // rejects, so nothing is written.
    const auto look = [&proposed](const char* filter) {
        return [&proposed, filter](QWidget& modal) {
            auto& dialog = static_cast<QFileDialog&>(modal);
            if (filter != nullptr) {
                dialog.selectNameFilter(QLatin1String(filter));
                // The signal is emitted as a user's choice would emit it, so the window's handler
                // reacts to the new filter.
                emit dialog.filterSelected(QLatin1String(filter));
            }
            proposed.append(dialog.selectedFiles().value(0));
            static_cast<QDialog&>(dialog).reject();
        };
    };
    // Untitled: the caption's name, in the working folder.
    modals.Then(look(nullptr));
    Act("FileExport")->trigger();
    const QString folder = WorkPath(QStringLiteral("plans"));
    ASSERT_TRUE(QDir().mkpath(folder));
    modals.Then(ModalAnswers::ChooseFile(folder + QStringLiteral("/site.zov")));
    // Save As gives the graph a name in the new folder, and the later proposals must follow it.
    ASSERT_TRUE(child->FileSaveAs());
    modals.Then(look(nullptr));
    Act("FileExport")->trigger();
    modals.Then(look("PNG Images (*.png)"));
    Act("FileExport")->trigger();
    EXPECT_EQ(proposed, (QStringList{WorkPath(QStringLiteral("NONAME1.emf")),
                                     folder + QStringLiteral("/site.emf"),
                                     folder + QStringLiteral("/site.png")}));
}

// Each case accepts a path and compares the first bytes of the written file with the case's magic.
// A name with an extension picks the format by that extension. The last name has none, so the
// picked PNG filter decides the format.
TEST_F(DocumentFileTest, ExportWritesTheFormatOfTheExtensionOrFilter) {
    DrawTwoNodes();
    struct Case {
        const char* name;
        const char* filter; // nullptr: the default filter
        QByteArray magic;
    };
    const Case cases[] = {
        {"picture.emf", nullptr, QByteArray("\x01\x00\x00\x00", 4)},
        {"picture.png", nullptr, QByteArray("\x89PNG")},
        {"picture.svg", nullptr, QByteArray("<?xm")},
        {"picture.pdf", nullptr, QByteArray("%PDF")},
        {"picture.bmp", nullptr, QByteArray("BM")},
        {"byfilter", "PNG Images (*.png)", QByteArray("\x89PNG")},
    };
    for (const Case& c : cases) {
        const QString path = WorkPath(QLatin1String(c.name));
        const QString filter = c.filter ? QLatin1String(c.filter) : QString();
        modals.Then([path, filter](QWidget& modal) {
            auto& dialog = static_cast<QFileDialog&>(modal);
            if (!filter.isEmpty()) {
                dialog.selectNameFilter(filter);
                emit dialog.filterSelected(filter);
            }
            dialog.selectFile(path);
            static_cast<QDialog&>(dialog).accept();
        });
        Act("FileExport")->trigger();
        // With a filter chosen, .png is appended to the expected name, e.g. byfilter becomes
        // byfilter.png.
        const QString written = c.filter ? path + QStringLiteral(".png") : path;
        EXPECT_EQ(Head(written, c.magic.size()), c.magic) << c.name;
    }
}

} // namespace
} // namespace zov::test
