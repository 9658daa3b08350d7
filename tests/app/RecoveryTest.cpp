// Recovery copies in the editor: written for graphs with unsaved changes without
// touching them, removed by a save or a clean close, kept when the program is asked
// to quit, and offered at the next start (Restore, Discard, Later).
#include "app/AppConstants.h"
#include "app/RecoveryKeeper.h"
#include "graph/document/GraphDocument.h"
#include "platform/stream/FileIO.h"
#include "platform/stream/Stream.h"
#include "support/DialogSteps.h"
#include "support/EditorFixture.h"

#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace zov::test {
namespace {

class RecoveryTest : public DocumentTest {
protected:
    // Runs the event loop, which waits between events as the program's does, until
    // the condition holds or the time is up.
    template <class Condition> static bool RunLoopUntil(Condition condition, int ms) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (condition()) {
                loop.quit();
            }
        });
        poll.start(10);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return condition();
    }
    TRecoveryKeeper& Keeper() const { return frame->Recovery(); }
    QString CopyPath() const { return Keeper().CopyPath(*child); }
    std::string CopyDump() {
        TGraphDocument copy;
        copy.LoadFromFile(CopyPath());
        return Dump(copy);
    }
};

TEST_F(RecoveryTest, ACopyKeepsTheGraphAndTouchesNothing) {
    Keeper().WriteCopies();
    EXPECT_TRUE(CopyPath().isEmpty()) << "an unmodified graph needs no copy";

    ASSERT_NE(DrawNode(*child, "ObjectsRectangle", {40, 40, 140, 100}), nullptr);
    ASSERT_NE(DrawNode(*child, "ObjectsEllipse", {200, 40, 300, 100}), nullptr);
    const QString title = child->windowTitle();
    const int steps = graph->History().Stack().count();
    const int index = graph->History().Stack().index();
    Keeper().WriteCopies();
    ASSERT_FALSE(CopyPath().isEmpty());
    EXPECT_EQ(CopyDump(), Dump(graph->Document()));
    EXPECT_TRUE(graph->Document().Modified());
    EXPECT_EQ(child->windowTitle(), title);
    EXPECT_EQ(child->SaveFileName(), kUntitled);
    EXPECT_EQ(graph->History().Stack().count(), steps);
    EXPECT_EQ(graph->History().Stack().index(), index);
    EXPECT_FALSE(graph->History().Stack().isClean());

    // A save removes the copy; the next change makes a new one.
    const QString copy = CopyPath();
    modals.Then(ModalAnswers::ChooseFile(WorkPath(QStringLiteral("saved.zov"))));
    Act("FileSave")->trigger();
    EXPECT_FALSE(QFile::exists(copy));
    graph->Document().InsertNode({400, 40, 450, 90});
    Keeper().WriteCopies();
    ASSERT_FALSE(CopyPath().isEmpty());
    EXPECT_EQ(CopyDump(), Dump(graph->Document()));

    // Closing the window and letting the changes go removes it too.
    const QString second = CopyPath();
    modals.Then(ModalAnswers::Click(QMessageBox::No));
    frame->MdiArea().activeSubWindow()->close();
    EXPECT_FALSE(QFile::exists(second));
}

TEST_F(RecoveryTest, CopiesAreWrittenEveryIntervalWhenIdleAndNotWhenTurnedOff) {
    graph->Document().InsertNode({40, 40, 140, 100});
    Keeper().SetInterval(0.001);
    ASSERT_TRUE(RunLoopUntil([this] { return !CopyPath().isEmpty(); }, 5000));
    graph->Document().InsertNode({200, 40, 300, 100});
    ASSERT_TRUE(RunLoopUntil([this] { return CopyDump() == Dump(graph->Document()); }, 5000));

    // Not in the middle of a gesture.
    QTest::mousePress(graph->viewport(), Qt::LeftButton, {}, QPoint(600, 400));
    graph->Document().InsertNode({400, 160, 450, 210});
    EXPECT_FALSE(RunLoopUntil([this] { return CopyDump() == Dump(graph->Document()); }, 300));
    QTest::mouseRelease(graph->viewport(), Qt::LeftButton, {}, QPoint(600, 400));
    EXPECT_TRUE(RunLoopUntil([this] { return CopyDump() == Dump(graph->Document()); }, 5000));

    Keeper().SetInterval(0);
    graph->Document().InsertNode({400, 40, 450, 90});
    EXPECT_FALSE(RunLoopUntil([this] { return CopyDump() == Dump(graph->Document()); }, 300));

    // Changes let go of need no copy: it goes at the next idle moment.
    const QString copy = CopyPath();
    modals.Then(ModalAnswers::Click(QMessageBox::No));
    Act("FileNew")->trigger();
    EXPECT_TRUE(RunLoopUntil([&copy] { return !QFile::exists(copy); }, 5000));
}

TEST_F(RecoveryTest, AQuitRequestKeepsCopiesAndAsksNothing) {
    graph->Document().InsertNode({40, 40, 140, 100});
    TMDIChild* second = frame->OpenDocumentWindow(NewGraphName(2));
    second->Document().InsertNode({10, 10, 60, 60});
    frame->EndForQuitRequest();
    EXPECT_TRUE(modals.Seen().isEmpty());
    const QString first = Keeper().CopyPath(*child);
    const QString other = Keeper().CopyPath(*second);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    // The program ends without closing its windows: the copies stay.
    frame.reset();
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(other));
}

// Copies left by a run that is gone, offered at the next start.
class RecoveryStartTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        fPlan = WorkPath(QStringLiteral("plan.zov"));
        TGraphDocument plan;
        plan.InsertNode({40, 40, 140, 100});
        plan.InsertNode({200, 40, 300, 100});
        plan.SaveToFile(fPlan);
        plan.InsertNode({400, 40, 450, 90}); // the unsaved change
        fPlanDump = Dump(plan);
        TGraphDocument sketch;
        sketch.InsertNode({10, 10, 60, 60});
        fSketchDump = Dump(sketch);

        TRecoveryStore ended(TRecoveryKeeper::DefaultFolder());
        const QDateTime written = QDateTime::currentDateTimeUtc();
        ended.Write(ended.NewSlot(), GraphBytes(plan),
                    {fPlan, fPlan + QStringLiteral(" - zov"), written.addSecs(-60)});
        ended.Write(ended.NewSlot(), GraphBytes(sketch),
                    {QString(), QStringLiteral("NONAME2.ZOV"), written});
    }
    static QByteArray GraphBytes(TGraphDocument& graph) {
        TMemoryStream stream;
        graph.WriteGraph(stream);
        return stream.Bytes();
    }
    // The graph as a document of its own reads it: a window's objects take its font.
    static std::string OwnDump(TGraphDocument& graph) {
        TMemoryStream stream(GraphBytes(graph));
        TGraphDocument own;
        own.LoadFromStream(stream);
        return Dump(own);
    }
    static ModalAnswers::TStep Choose(const char* button, QStringList* listed = nullptr) {
        return [button, listed](QWidget& dialog) {
            if (listed != nullptr) {
                auto& list = Field<QTreeWidget>(dialog, "RecoveryList");
                for (int i = 0; i < list.topLevelItemCount(); ++i) {
                    listed->append(list.topLevelItem(i)->text(0));
                }
                Snapshot(dialog);
            }
            Press(dialog, button);
        };
    }
    QStringList Titles() const {
        QStringList titles;
        for (TMDIChild* child : frame->Children()) {
            titles.append(child->windowTitle());
        }
        return titles;
    }

    QString fPlan;
    std::string fPlanDump;
    std::string fSketchDump;
};

TEST_F(RecoveryStartTest, RestoreOpensEachGraphModifiedUnderItsOwnName) {
    QStringList listed;
    modals.Then(Choose("RestoreButton", &listed));
    Start();
    EXPECT_EQ(modals.Seen(), QStringList{QStringLiteral("RecoveryDialog")});
    EXPECT_EQ(listed, (QStringList{fPlan, QStringLiteral("NONAME2.ZOV")}));
    // The empty start window made way.
    ASSERT_EQ(frame->Children().size(), 2);
    TMDIChild& plan = *frame->Children()[0];
    TMDIChild& sketch = *frame->Children()[1];
    EXPECT_EQ(plan.SaveFileName(), fPlan);
    EXPECT_EQ(plan.windowTitle(), fPlan + QStringLiteral(" - ") + ApplicationTitle());
    EXPECT_TRUE(plan.Document().Modified());
    EXPECT_EQ(OwnDump(plan.Document()), fPlanDump);
    EXPECT_EQ(sketch.SaveFileName(), kUntitled);
    EXPECT_EQ(sketch.windowTitle(), QStringLiteral("NONAME2.ZOV"));
    EXPECT_TRUE(sketch.Document().Modified());
    EXPECT_EQ(OwnDump(sketch.Document()), fSketchDump);
    // The copies are the windows' own now: still there should this run end too.
    EXPECT_TRUE(QFile::exists(frame->Recovery().CopyPath(plan)));

    // Saving goes to the original file.
    plan.FileSave();
    TGraphDocument saved;
    saved.LoadFromFile(fPlan);
    EXPECT_EQ(Dump(saved), fPlanDump);
}

TEST_F(RecoveryStartTest, LaterAsksAgainAtTheNextStartDiscardNever) {
    modals.Then(Choose("LaterButton"));
    Start();
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("NONAME1.ZOV")});
    frame.reset();

    modals.Then(Choose("DiscardButton"));
    Start();
    EXPECT_EQ(modals.Seen().size(), 2);
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("NONAME1.ZOV")});
    frame.reset();

    Start();
    EXPECT_EQ(modals.Seen().size(), 2) << "nothing offered any more";
    EXPECT_TRUE(QDir(TRecoveryKeeper::DefaultFolder())
                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(RecoveryStartTest, ACopyThatCannotBeReadIsReportedAndKept) {
    const QDir folder(TRecoveryKeeper::DefaultFolder());
    const QString run = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).front();
    const QString damaged = folder.filePath(run + QStringLiteral("/1.zov"));
    WriteFile(damaged, "0.GS damaged");
    modals.Then(Choose("RestoreButton"));
    modals.Then(ModalAnswers::Click(QMessageBox::Ok));
    Start();
    EXPECT_EQ(modals.Seen(),
              (QStringList{QStringLiteral("RecoveryDialog"), QStringLiteral("ErrorBox")}));
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("NONAME2.ZOV")});
    EXPECT_TRUE(QFile::exists(damaged)) << "kept for another try";
}

} // namespace
} // namespace zov::test
