/*
 * Checks TGraphHistory's undo and redo on a three-node graph by comparing the document's saved
 * bytes before and after each step. A step is recorded by Record with a closure that first
 * captures the objects it will change and then changes them. Undo and redo read captured objects
 * anew, so the fixture looks its pointers up again by ID. Further tests cover merging, dropped
 * histories, the undo limit, the clean state and what a single step keeps.
 */
#include "graph/history/GraphHistory.h"

#include "graph/document/GraphDocument.h"
#include "graph/model/GraphLink.h"
#include "graph/model/NodeShapes.h"
#include "platform/stream/Stream.h"

#include <array>
#include <gtest/gtest.h>

namespace zov {
namespace {

// A graph with a history: nodes a, b, c in a row, a link from a to b, one from b to c.
class GraphHistoryTest : public ::testing::Test {
protected:
    GraphHistoryTest() {
        a = doc.InsertNode({100, 100, 160, 140}, &TRectangularNode::Class());
        b = doc.InsertNode({300, 100, 360, 140}, &TEllipticNode::Class());
        c = doc.InsertNode({500, 100, 560, 140}, &TRectangularNode::Class());
        ab = doc.InsertLink(a, b);
        bc = doc.InsertLink(b, c);
        a->SetText(QStringLiteral("a"));
        ids = {a->ID(), b->ID(), c->ID(), ab->ID(), bc->ID()};
        // Setup is neither a change to save nor a step to undo.
        doc.SetModified(false);
        history.Clear();
    }

    // The whole graph as its file holds it.
    QByteArray File() {
        TMemoryStream stream;
        // The flag is saved and put back around the save, so File can be called in tests of the
        // modified flag.
        const bool modified = doc.Modified();
        doc.SaveToStream(stream);
        doc.SetModified(modified);
        return stream.Bytes();
    }
    // Runs work as one step that first keeps the given objects.
    template <class F> void Step(std::initializer_list<TGraphObject*> scope, F&& work) {
        // Capture comes before work, so each object's state before the change is kept.
        history.Record(QStringLiteral("Step"), [&] {
            for (TGraphObject* object : scope) {
                history.Capture(*object);
            }
            work();
        });
    }
    // Undoing gives the file before, redoing the file after, twice over.
    void ExpectUndoRedo(const QByteArray& before) {
        const QByteArray after = File();
        // Fails at once if the step left the file unchanged, since equal bytes before and after
        // would prove nothing.
        ASSERT_NE(before, after);
        ASSERT_TRUE(history.CanUndo());
        for (int round = 0; round < 2; ++round) {
            history.Undo();
            EXPECT_EQ(File(), before) << "undo, round " << round;
            history.Redo();
            EXPECT_EQ(File(), after) << "redo, round " << round;
        }
    }
    TGraphObject* Find(uint32_t id) { return doc.FindObjectByID(id); }
    // Undo and redo read objects anew: the fixture's pointers follow their IDs.
    void Refresh() {
        // A pointer becomes null when its ID is gone; the casts assume each ID keeps its kind.
        a = static_cast<TGraphNode*>(Find(ids[0]));
        b = static_cast<TGraphNode*>(Find(ids[1]));
        c = static_cast<TGraphNode*>(Find(ids[2]));
        ab = static_cast<TGraphLink*>(Find(ids[3]));
        bc = static_cast<TGraphLink*>(Find(ids[4]));
    }

public: // the table's steps reach the objects through the fixture
    TGraphDocument doc;
    TGraphHistory history{doc};
    TGraphNode* a;
    TGraphNode* b;
    TGraphNode* c;
    TGraphLink* ab;
    TGraphLink* bc;
    std::array<uint32_t, 5> ids{};
};

TEST_F(GraphHistoryTest, MoveTakesTheHookedLinksAlong) {
    const QByteArray before = File();
    // Only b is captured, yet its hooked links move with it within the single command.
    Step({b}, [&] { b->OffsetBy(0, 200); });
    EXPECT_EQ(history.Stack().count(), 1);
    ExpectUndoRedo(before);
    // The links still follow the node they hang on.
    Refresh();
    EXPECT_EQ(ab->Target(), b);
    const TPoint end = ab->Points(ab->PointCount() - 1);
    // Moving b by 40 after the restore moves the last point of ab by 40, so the hook was restored
    // and not just the coordinates.
    b->OffsetBy(0, 40);
    EXPECT_EQ(ab->Points(ab->PointCount() - 1).Y, end.Y + 40);
}

TEST_F(GraphHistoryTest, DeleteComesBackWithItsLinksAndPlace) {
    const QByteArray before = File();
    const uint32_t id = b->ID();
    b->SetSelected(true);
    // b is selected so the test can check that undo selects the restored objects.
    Step({b}, [&] { b->Delete(); });
    EXPECT_EQ(Find(id), nullptr);
    ExpectUndoRedo(before);
    history.Undo();
    TGraphObject* node = Find(id);
    ASSERT_NE(node, nullptr);
    // b was the second object inserted, after a, and returns to that place.
    EXPECT_EQ(node->ZOrder(), 1);
    EXPECT_EQ(node->LinkInputCount() + node->LinkOutputCount(), 2);
    EXPECT_TRUE(node->Selected()) << "the restored objects are the selection";
}

TEST_F(GraphHistoryTest, InsertedObjectsLeaveAndComeBackWithTheirIDs) {
    const QByteArray before = File();
    uint32_t nodeID = 0;
    uint32_t linkID = 0;
    Step({}, [&] {
        // Inserted objects need no capture: the step has an empty scope and still undoes both
        // insertions.
        TGraphNode* d = doc.InsertNode({100, 400, 140, 440}, &THexagonalNode::Class());
        nodeID = d->ID();
        linkID = doc.InsertLink(c, d)->ID();
    });
    ExpectUndoRedo(before);
    auto* link = dynamic_cast<TGraphLink*>(Find(linkID));
    ASSERT_NE(link, nullptr);
    // The comparison uses the pointer c taken before the step, without a Refresh.
    EXPECT_EQ(link->Source(), c);
    EXPECT_EQ(link->Target(), Find(nodeID));
}

TEST_F(GraphHistoryTest, DrawingOrderIsRestored) {
    const QByteArray before = File();
    // Both objects whose order changes are captured: a goes to the front and c to the back.
    Step({a, c}, [&] {
        a->BringToFront();
        c->SendToBack();
    });
    ExpectUndoRedo(before);
}

TEST_F(GraphHistoryTest, ObjectsReadAnewKeepTheirPlaceUnderOthers) {
    // above overlaps a at (130, 120) and is drawn over it. Clearing the history keeps its
    // insertion out, so undo and redo touch a alone.
    TGraphNode* above = doc.InsertNode({120, 110, 200, 170}, &TRectangularNode::Class());
    history.Clear();
    Step({a}, [&] { a->SetText(QStringLiteral("changed")); });
    history.Undo();
    // a is read anew but must not come to the front, so the point still finds above.
    EXPECT_EQ(doc.FindObjectAt(130, 120), above);
    history.Redo();
    EXPECT_EQ(doc.FindObjectAt(130, 120), above);
}

TEST_F(GraphHistoryTest, ClassDataAndHooksAreRestored) {
    struct TCase {
        const char* Name;
        std::function<void(GraphHistoryTest&)> Change;
    };
    // Some cases change ab or bc without naming them in the scope, so the links must come with the
    // nodes they hang on.
    const TCase cases[] = {
        {"convert",
         [](GraphHistoryTest& t) {
             t.b->ConvertTo(&TTriangularNode::Class());
         }},
        {"caption back to default",
         [](GraphHistoryTest& t) {
             t.a->SetText(QString());
         }},
        {"unhook",
         [](GraphHistoryTest& t) {
             t.ab->Unhook(t.b);
         }},
        {"hook elsewhere",
         [](GraphHistoryTest& t) {
             t.ab->Unhook(t.b);
             // The last point, freed from b, hangs on c instead.
             t.ab->Hook(t.ab->PointCount() - 1, t.c);
         }},
        {"points",
         [](GraphHistoryTest& t) {
             t.bc->InsertPoint(1, {430, 60});
         }},
        {"reverse",
         [](GraphHistoryTest& t) {
             t.ab->Reverse();
         }},
        {"font",
         [](GraphHistoryTest& t) {
             t.b->Font().SetSize(30);
         }},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const QByteArray before = File();
        // After each case is undone, the graph must be back at its setup state: ab from a to b and
        // one input each on b and c. Clear starts the next case with an empty history.
        Step({a, b, c}, [&] { test.Change(*this); });
        ExpectUndoRedo(before);
        history.Undo();
        Refresh();
        EXPECT_EQ(ab->Source(), a);
        EXPECT_EQ(ab->Target(), b);
        EXPECT_EQ(b->LinkInputCount(), 1);
        EXPECT_EQ(c->LinkInputCount(), 1);
        history.Clear();
    }
}

TEST_F(GraphHistoryTest, PageInformationIsAStepOfItsOwn) {
    const QByteArray before = File();
    history.Record(QStringLiteral("Page"), [&] {
        // Page settings are kept by CapturePageInfo, not by capturing objects.
        history.CapturePageInfo();
        doc.SetInfo(0, QStringLiteral("Title"));
        doc.SetLage(TPageOrientation::Portrait);
    });
    ExpectUndoRedo(before);
    // The last redo of ExpectUndoRedo leaves the portrait page in place.
    EXPECT_EQ(doc.GetPaperSize(), (TRect{28, 28, 855, 1197}));
}

TEST_F(GraphHistoryTest, CleanStateIsTheUnmodifiedGraph) {
    // The history starts clean because setup cleared it, and Modified follows whether the stack
    // sits at its clean index.
    ASSERT_TRUE(history.Stack().isClean());
    Step({a}, [&] { a->OffsetBy(8, 0); });
    ASSERT_TRUE(history.CanUndo());
    EXPECT_TRUE(doc.Modified());
    history.Undo();
    EXPECT_FALSE(doc.Modified());
    history.Redo();
    EXPECT_TRUE(doc.Modified());

    // Marking clean after the redo moves the unmodified point here, so undoing now makes the graph
    // modified.
    history.SetClean(); // saved here
    doc.SetModified(false);
    history.Undo();
    EXPECT_TRUE(doc.Modified());
    history.Redo();
    EXPECT_FALSE(doc.Modified());
}

TEST_F(GraphHistoryTest, ChangesNoStepKeptDropTheHistory) {
    Step({a}, [&] { a->OffsetBy(8, 0); });
    ASSERT_TRUE(history.CanUndo());
    // b changes inside a step that did not keep it.
    Step({a}, [&] {
        a->OffsetBy(8, 0);
        b->SetText(QStringLiteral("b"));
    });
    EXPECT_FALSE(history.CanUndo());

    Step({a}, [&] { a->OffsetBy(8, 0); });
    ASSERT_TRUE(history.CanUndo());
    // A change made outside any step also drops the history.
    c->SetText(QStringLiteral("outside"));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Stack().isClean()) << "the graph can never be unmodified again";
}

TEST_F(GraphHistoryTest, StepsWithoutChangeAreNoSteps) {
    // Moving by 8 and back leaves nothing to undo, so no step is pushed.
    Step({a, b}, [&] {
        a->OffsetBy(8, 0);
        a->OffsetBy(-8, 0);
    });
    EXPECT_EQ(history.Stack().count(), 0);
}

TEST_F(GraphHistoryTest, KeyMovesMergeAndCancelOut) {
    const QByteArray before = File();
    // Consecutive KeyMove steps merge, so three moves of 8 become one step of 24.
    for (int dx : {8, 8, 8}) {
        history.Record(
            QStringLiteral("Move"),
            [&] {
                history.Capture(*a);
                a->OffsetBy(dx, 0);
            },
            TStepMerge::KeyMove);
    }
    EXPECT_EQ(history.Stack().count(), 1);
    history.Undo();
    EXPECT_EQ(File(), before);
    history.Redo();
    Refresh();
    // A KeyMove of -24 merges into the run and returns a to where it started, so the merged step
    // goes and the stack is empty.
    history.Record(
        QStringLiteral("Move"),
        [&] {
            history.Capture(*a);
            a->OffsetBy(-24, 0);
        },
        TStepMerge::KeyMove);
    EXPECT_EQ(history.Stack().count(), 0) << "moving back undoes the run";
}

TEST_F(GraphHistoryTest, OldStepsGoBeyondTheLimit) {
    // Step k sets the tag to k. With kUndoLimit + 5 steps, the five oldest are discarded.
    for (int i = 0; i < TGraphHistory::kUndoLimit + 5; ++i) {
        Step({a}, [&] { a->SetTag(i + 1); });
    }
    EXPECT_EQ(history.Stack().count(), TGraphHistory::kUndoLimit);
    while (history.CanUndo()) {
        history.Undo();
    }
    Refresh();
    // The oldest kept step is the sixth, and its undo restores the tag 5 set by the fifth.
    EXPECT_EQ(a->Tag(), 5) << "the oldest five steps are gone";
}

TEST_F(GraphHistoryTest, AStepKeepsOnlyWhatItTouched) {
    // Adds 2000 small nodes in rows of 40, to the right of the fixture's nodes and not hooked to
    // a.
    for (int i = 0; i < 2000; ++i) {
        doc.InsertNode(
            {1000 + 10 * (i % 40), 100 + 10 * (i / 40), 1008 + 10 * (i % 40), 108 + 10 * (i / 40)},
            &TRectangularNode::Class());
    }
    history.Clear();
    Step({a}, [&] { a->OffsetBy(0, 8); });
    const auto* step = dynamic_cast<const TGraphStep*>(history.Stack().command(0));
    ASSERT_NE(step, nullptr);
    // The step keeps a and ab, the one link hooked to a, but none of the 2000 other nodes, and it
    // records no change of drawing order.
    EXPECT_EQ(step->Content().Objects.size(), 2u) << "the node and its link";
    EXPECT_FALSE(step->Content().OrderChanged);
}

} // namespace
} // namespace zov
