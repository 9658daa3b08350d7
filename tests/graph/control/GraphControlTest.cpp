// What the control adds to its document: scrolling that follows the graph and
// selection brought into view.
#include "support/ControlFixture.h"

#include <QScrollBar>

namespace zov {
namespace {

using test::ControlTest;
using Events = std::vector<std::string>;

TEST_F(ControlTest, ScrollRangesAreExactAgainAfterADrag) {
    TGraphNode* b = Node({300, 100, 350, 150});
    b->SetSelected(true);
    const int32_t range = graph->HorzScrollBar().Range();
    // Starting the drag at (320,120) on the body of b (300..350) moves the node instead of
    // resizing it.
    ASSERT_TRUE(b->BeginDrag({320, 120}, hcBody));
    b->DragBy(400, 0, false);
    // Dragging 400 units right grows the horizontal range; dragging back and ending the drag must
    // shrink it to the exact old value.
    EXPECT_GT(graph->HorzScrollBar().Range(), range);
    b->DragBy(-400, 0, false);
    b->EndDrag(true);
    EXPECT_EQ(b->Left(), 300);
    EXPECT_EQ(graph->HorzScrollBar().Range(), range);
}

TEST_F(ControlTest, ClearOfAnEmptyGraphOnlyResetsModeAndScrolling) {
    graph->Document().SetModified(true);
    graph->Document().SetCommandMode(cmPan);
    graph->horizontalScrollBar()->setRange(0, 500);
    graph->horizontalScrollBar()->setValue(200);
    TakeEvents();
    graph->Document().Clear();
    // Clearing an empty graph raises only a mode change: the mode returns to cmEdit and scrolling
    // to 0, while Modified stays true.
    EXPECT_EQ(TakeEvents(), (Events{"CommandModeChange"}));
    EXPECT_EQ(graph->Document().CommandMode(), cmEdit);
    EXPECT_EQ(graph->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(graph->Document().Modified());
}

TEST_F(ControlTest, SelectNextObjectCyclesThroughSelectableObjects) {
    TGraphNode* a = Node({0, 0, 50, 50});
    TGraphNode* b = Node({100, 0, 150, 50});
    TGraphNode* c = Node({200, 0, 250, 50});
    // With only goLinkable set, b is not selectable, so the cycle skips it: a, c, a, and going
    // backwards from a reaches c.
    b->SetOptions({goLinkable});
    EXPECT_TRUE(graph->SelectNextObject(false));
    EXPECT_TRUE(a->Selected());
    EXPECT_TRUE(graph->SelectNextObject(false));
    EXPECT_TRUE(c->Selected());
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(graph->SelectNextObject(false));
    EXPECT_TRUE(a->Selected());
    EXPECT_TRUE(graph->SelectNextObject(true));
    EXPECT_TRUE(c->Selected());

    // A single selectable object that is already selected: nothing to move to.
    a->SetOptions({goLinkable});
    EXPECT_FALSE(graph->SelectNextObject(false));
    EXPECT_TRUE(c->Selected());
    // With no selectable object left, there is nothing to select.
    c->SetOptions({goLinkable});
    EXPECT_FALSE(graph->SelectNextObject(false));
}

} // namespace
} // namespace zov
