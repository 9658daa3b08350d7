/*
 * Checks the graph control's view against a shown 800 x 600 window. It covers conversion between
 * graph, client and screen points at a zoom and scroll position, zoom limits and which changes are
 * reported, and scroll bar ranges, positions, line and page steps and thumb drags. It also covers
 * scrolling a rectangle or point into view and zooming to fit a rectangle. ViewTest adds one large
 * node through LargeContent and counts the control's OnZoomChange signals. Most tests call
 * LargeContent before zooming, because an empty graph is too small for any bar to show.
 */
#include "platform/types/Arithmetic.h"
#include "support/ControlFixture.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScrollBar>

namespace zov {
namespace {

using test::ControlTest;

// Fixture over ControlTest that counts zoom change signals, so tests can tell a real change from a
// call that leaves the zoom as it was.
class ViewTest : public ControlTest {
protected:
    // Content wide and tall enough to scroll at every zoom used here.
    void LargeContent() { Node({28, 28, 1190, 850}); }
    // Number of OnZoomChange signals since the fixture was built, compared before and after each
    // call.
    int ZoomChanges() const { return fZoomChanges; }

    ViewTest() {
        // The graph is the connection's context object, so the lambda is disconnected when the
        // graph is destroyed, before the counter can go away.
        QObject::connect(graph.get(), &TRaroviRovoz::OnZoomChange, graph.get(),
                         [this]() { ++fZoomChanges; });
    }

private:
    int fZoomChanges = 0;
};

TEST_F(ViewTest, ConvertsAtZoom200WithAScrollPosition) {
    LargeContent();
    graph->SetZoom(200);
    // At zoom 200 with no scroll, each graph unit is two client pixels: graph 10 gives client 20.
    EXPECT_EQ(graph->GraphToClient(10, 10), (TPoint{20, 20}));
    graph->HorzScrollBar().SetPosition(15);
    EXPECT_EQ(graph->horizontalScrollBar()->value(), 15);
    // The scroll position is subtracted after scaling: 10 * 2 - 15 = 5 on X, while Y stays 20.
    EXPECT_EQ(graph->GraphToClient(10, 10), (TPoint{5, 20}));
    EXPECT_EQ(graph->ClientToGraph(5, 20), (TPoint{10, 10}));
    const TPoint screen = graph->GraphToScreen(10, 10);
    // Screen points go through the client mapping, so a round trip returns the same graph point.
    EXPECT_EQ(graph->ScreenToGraph(screen.X, screen.Y), (TPoint{10, 10}));
    EXPECT_EQ(graph->VisibleBounds().Left, 8); // 15 px at zoom 200, rounded to even
    // 36863 is the largest zoom the control accepts, as the next test shows for a request of
    // 40000.
    graph->SetZoom(36863);
    // 16777216 at that zoom is far past the int32 range, so the result saturates at the largest
    // int rather than wrapping round to a negative value.
    EXPECT_EQ(graph->GraphToClient(16777216, -16777216).X, 2147483647); // clamped, not wrapped
    EXPECT_EQ(graph->GraphToClient(16777216, -16777216).Y, -2147483647 - 1);
}

TEST_F(ViewTest, ChangeZoomClampsAndReportsRealChangesOnly) {
    struct Case {
        int32_t request;
        int32_t expected;
    };
    // Below the minimum (4 gives 5), above the maximum (40000 gives 36863), and inside the range
    // (150 is kept).
    for (const Case c : {Case{4, 5}, Case{40000, 36863}, Case{150, 150}}) {
        SCOPED_TRACE(c.request);
        const int before = ZoomChanges();
        EXPECT_TRUE(graph->ChangeZoom(c.request, zoCenter));
        EXPECT_EQ(graph->Zoom(), c.expected);
        EXPECT_EQ(ZoomChanges(), before + 1);
        // Asking again for the zoom that is already set returns false and sends no signal.
        EXPECT_FALSE(graph->ChangeZoom(c.request, zoCenter));
        EXPECT_EQ(ZoomChanges(), before + 1);
    }
    // From 150, a step of -200 would reach -50, which is clamped to the minimum of 5. The call
    // still returns true because the zoom changed.
    EXPECT_TRUE(graph->ChangeZoomBy(-200, zoTopLeft));
    EXPECT_EQ(graph->Zoom(), 5);
}

// With zoCursor the graph point under the pointer stays under it. With zoCursorCenter that point
// moves to the centre of the client area.
TEST_F(ViewTest, ZoomAboutTheCursorKeepsThePointUnderTheMouse) {
    LargeContent();
    graph->SetZoom(150);
    graph->HorzScrollBar().SetPosition(300);
    graph->VertScrollBar().SetPosition(200);
    const QPoint mouse = graph->viewport()->mapToGlobal(QPoint(500, 300));
    QCursor::setPos(mouse);
    // Offscreen or restricted platforms can refuse to move the pointer, and then the cursor anchor
    // cannot be tested.
    if (QCursor::pos() != mouse) {
        GTEST_SKIP() << "this platform cannot place the mouse pointer";
    }
    // Compared below with ClientToGraph, so this is the pointer in graph coordinates.
    const TPoint before = graph->CursorPos();
    ASSERT_TRUE(graph->ChangeZoom(220, zoCursor));
    const TPoint after = graph->CursorPos();
    // A tolerance of one unit allows for rounding when the origin is rescaled.
    EXPECT_NEAR(after.X, before.X, 1);
    EXPECT_NEAR(after.Y, before.Y, 1);
    ASSERT_TRUE(graph->ChangeZoom(120, zoCursorCenter));
    const TPoint centre =
        graph->ClientToGraph(graph->ClientSize().cx / 2, graph->ClientSize().cy / 2);
    EXPECT_NEAR(centre.X, before.X, 1);
    EXPECT_NEAR(centre.Y, before.Y, 1);
}

TEST_F(ViewTest, ContentExtentFollowsObjectsOrFixedBars) {
    // An empty graph extends to graph unit 1: too small for bars at any zoom here.
    graph->SetZoom(36863);
    // The extent of 1 graph unit scales to 1 * 36863 / 100 = 368.63, which rounds to 369 pixels.
    // That is less than the client width, so the bar has nothing to scroll.
    EXPECT_EQ(graph->HorzScrollBar().Range(), 369);
    EXPECT_EQ(graph->HorzScrollBar().CalcRange(), 0);
    EXPECT_FALSE(graph->HorzScrollBar().IsScrollBarVisible());
    graph->SetZoom(100);
    EXPECT_EQ(graph->VertScrollBar().Range(), 1);

    // With fixed bars the range is the page limit from the document's constraints, whatever the
    // objects cover. The node added next leaves it unchanged.
    graph->SetFixedScrollBars(true);
    const TGraphConstraints& limits = graph->Document().GraphConstraints();
    EXPECT_EQ(graph->HorzScrollBar().Range(), limits.MaxRight());
    EXPECT_EQ(graph->VertScrollBar().Range(), limits.MaxBottom());
    Node({100, 100, 200, 200});
    EXPECT_EQ(graph->HorzScrollBar().Range(), limits.MaxRight());

    graph->SetFixedScrollBars(false);
    TGraphNode* node = Node({1500, 1200, 1600, 1300});
    // Without fixed bars, the range follows the right edge of the objects' bounds at zoom 100.
    EXPECT_EQ(graph->HorzScrollBar().Range(), graph->Document().GraphBounds().Right);
    graph->SetZoom(50);
    // At zoom 50 the same bounds give half as many pixels.
    EXPECT_EQ(graph->HorzScrollBar().Range(),
              MulDiv(graph->Document().GraphBounds().Right, 50, 100));
    graph->HorzScrollBar().SetMargin(100);
    // The margin is added in graph units before scaling, so it also counts at half.
    EXPECT_EQ(graph->HorzScrollBar().Range(),
              MulDiv(graph->Document().GraphBounds().Right + 100, 50, 100));
    ASSERT_TRUE(node->Delete());
    // Only the node at y 100..200 remains, so the vertical range is its bottom of 200 at zoom 50,
    // which is 100.
    EXPECT_EQ(graph->VertScrollBar().Range(), MulDiv(200, 50, 100));
}

TEST_F(ViewTest, BarsClampPositionsAndAllowForEachOther) {
    LargeContent();
    graph->SetZoom(300);
    TGraphScrollBar& horz = graph->HorzScrollBar();
    TGraphScrollBar& vert = graph->VertScrollBar();
    ASSERT_TRUE(horz.IsScrollBarVisible());
    ASSERT_TRUE(vert.IsScrollBarVisible());
    const int32_t clientWidth = graph->ClientSize().cx;
    const int32_t clientHeight = graph->ClientSize().cy;
    const int32_t barSize = graph->verticalScrollBar()->sizeHint().width();
    // The vertical bar takes its width from the client area, so the client is narrower than the
    // contents rectangle.
    EXPECT_EQ(clientWidth, graph->contentsRect().width() - barSize);
    // Qt's layout of the bars, a moment later, gives the view the same size.
    QCoreApplication::processEvents();
    EXPECT_EQ(graph->viewport()->width(), clientWidth);
    EXPECT_EQ(graph->viewport()->height(), clientHeight);
    // CalcRange is the largest scroll position, which is the content range less the visible client
    // extent.
    EXPECT_EQ(horz.CalcRange(), horz.Range() - clientWidth);
    EXPECT_EQ(vert.CalcRange(), vert.Range() - clientHeight);
    // With true as its first argument the visible extent is the client width. With false it also
    // includes the vertical bar's width.
    EXPECT_EQ(horz.VisibleExtent(true, false), clientWidth);
    EXPECT_EQ(horz.VisibleExtent(false, false), clientWidth + barSize);
    // The page increment is nine tenths of the client width, using integer division.
    EXPECT_EQ(horz.PageIncrement(), clientWidth * 9 / 10);

    // Positions are clamped to 0..CalcRange. The clamped value is also pushed to Qt's bar.
    horz.SetPosition(-5);
    EXPECT_EQ(horz.Position(), 0);
    horz.SetPosition(1000000);
    EXPECT_EQ(horz.Position(), horz.CalcRange());
    EXPECT_EQ(graph->horizontalScrollBar()->value(), horz.CalcRange());

    // Line and page steps of the bar move by the increment and the client extent.
    QScrollBar* bar = graph->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A single step from 0 moves by the line increment, which is 8 here.
    EXPECT_EQ(vert.Position(), 8);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Unlike PageIncrement, which is nine tenths of the width, a page step of the bar moves by the
    // full client height.
    EXPECT_EQ(vert.Position(), 8 + clientHeight);

    // A bar that may not show keeps position 0 and scrolls nothing.
    vert.SetVisible(false);
    EXPECT_EQ(vert.CalcRange(), 0);
    EXPECT_EQ(vert.ScrollPos(), 0);
    // With the vertical scroll taken as 0, graph y 100 at zoom 300 lands at client 300, although
    // the bar had moved before.
    EXPECT_EQ(graph->GraphToClient(0, 100).Y, 300);
}

// Without tracking, moving the thumb while it is held leaves the view where it was until the thumb
// is released. With tracking, each move takes effect at once.
TEST_F(ViewTest, ThumbDragsMoveTheViewOnlyWhenTracking) {
    LargeContent();
    QScrollBar* bar = graph->horizontalScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(120);
    EXPECT_EQ(graph->HorzScrollBar().Position(), 0);
    bar->setSliderDown(false); // released: the position takes effect
    EXPECT_EQ(graph->HorzScrollBar().Position(), 120);

    graph->HorzScrollBar().SetTracking(true);
    bar->setSliderDown(true);
    bar->setSliderPosition(40);
    EXPECT_EQ(graph->HorzScrollBar().Position(), 40);
    // Releasing the thumb here ends the drag, so no held slider carries into later tests.
    bar->setSliderDown(false);
}

TEST_F(ViewTest, SmoothStepsEndWhereAPlainStepWould) {
    LargeContent();
    graph->SetZoom(300);
    TGraphScrollBar& vert = graph->VertScrollBar();
    vert.SetSmooth(true);
    graph->resize(801, 600); // pushes the bars again, which derives the smooth increment
    const int32_t line = vert.Increment();
    // In smooth mode the line increment is derived as one tenth of the page increment.
    EXPECT_EQ(line, vert.PageIncrement() / 10);
    graph->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(vert.Position(), line);
    graph->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Unlike the plain case, where a page step moves by the client height, a smooth page step
    // moves by PageIncrement.
    EXPECT_EQ(vert.Position(), line + vert.PageIncrement());
}

TEST_F(ViewTest, ScrollInViewMovesLeastAndShowsTheTopLeftOfWideAreas) {
    LargeContent();
    graph->SetZoom(200);
    const int32_t width = graph->ClientSize().cx;
    // At zoom 200 the view shows graph x 0 up to half the client width, so nothing is scrolled
    // yet.
    ASSERT_EQ(graph->VisibleBounds().Right, width / 2);
    // A rectangle that fits, right of the view: its right edge comes to the client edge.
    graph->ScrollInView(TRect{500, 100, 550, 150});
    // The right edge at graph 550 is client 1100, so the position becomes 1100 - width. The
    // rectangle's y of 100..150 is already in view, so the vertical position stays 0.
    EXPECT_EQ(graph->HorzScrollBar().Position(), 1100 - width);
    EXPECT_EQ(graph->VertScrollBar().Position(), 0);
    // Wider than the view and right of it: its left edge goes to the client's left
    // edge.
    graph->ScrollInView(TRect{700, 100, 700 + width / 2 + 50, 150});
    // The left edge at graph 700 is 1400 pixels, which becomes the new position.
    EXPECT_EQ(graph->HorzScrollBar().Position(), 1400);
    // Wider than the view with its left edge in view: nothing moves.
    graph->ScrollInView(TRect{750, 100, 750 + width / 2 + 50, 150});
    // The left edge at 750 is 1500 pixels, inside the view's 1400 up to 1400 + width.
    EXPECT_EQ(graph->HorzScrollBar().Position(), 1400);
    graph->ScrollInView(TPoint{100, 10});
    // Graph x 100 is 200 pixels, left of the view, so the view moves left just far enough to bring
    // it to the client's left edge.
    EXPECT_EQ(graph->HorzScrollBar().Position(), 200);

    graph->ScrollCenter(TPoint{600, 500});
    // The point's pixel position, 600 * 2, less half the client extent, puts it at the centre.
    EXPECT_EQ(graph->HorzScrollBar().Position(), 1200 - width / 2);
    EXPECT_EQ(graph->VertScrollBar().Position(), 1000 - graph->ClientSize().cy / 2);
}

TEST_F(ViewTest, ZoomRectFitsAndCentres) {
    LargeContent();
    // Both bars are shown, so the client area is what the fit uses.
    const int32_t width = graph->ClientSize().cx;
    const int32_t height = graph->ClientSize().cy;
    ASSERT_TRUE(graph->HorzScrollBar().IsScrollBarVisible());
    ASSERT_TRUE(graph->VertScrollBar().IsScrollBarVisible());
    EXPECT_TRUE(graph->ZoomRect({100, 100, 300, 200}));
    // The rectangle is 200 by 100 graph units. The zoom is the smaller of the width fit, 100 *
    // width / 200, and the height fit, 100 * height / 100.
    EXPECT_EQ(graph->Zoom(), std::min(MulDiv(100, width, 200), MulDiv(100, height, 100)));
    const TPoint centre = graph->ClientToGraph(width / 2, height / 2);
    // The rectangle's centre, (200, 150), ends up at the client's centre, within a unit of
    // rounding.
    EXPECT_NEAR(centre.X, 200, 1);
    EXPECT_NEAR(centre.Y, 150, 1);
    // A 1 by 1 rectangle would need more than the largest zoom. The control still zooms to that
    // maximum but returns false.
    EXPECT_FALSE(graph->ZoomRect({0, 0, 1, 1})); // limited by the largest zoom
    EXPECT_EQ(graph->Zoom(), 36863);
    // With nothing selected there is nothing to fit, and a null object is refused the same way.
    EXPECT_FALSE(graph->ZoomSelection());
    EXPECT_FALSE(graph->ZoomObject(nullptr));
    EXPECT_TRUE(graph->ZoomGraph());
}

} // namespace
} // namespace zov
