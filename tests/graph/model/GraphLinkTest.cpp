/*
 * Exercises TGraphLink through a TRecordingGraph fixture. Links are made with CreateNew between
 * nodes, between a node and another link, or with no ends at all. The tests then check how hooked
 * end points follow their objects and which hooks are allowed. They also cover editing the point
 * list, normalising, reversing, rotating, scaling, end marks, captions, hit tests, mouse and drag
 * editing, and streaming. The graph's recorded events, callbacks and cursor let tests watch or
 * steer the link, and the last test draws a whole scene into a bitmap and samples pixels around
 * each end mark.
 */
#include "graph/model/GraphLink.h"

#include "graph/model/Geometry.h"
#include "graph/model/NodeShapes.h"
#include "platform/graphics/Canvas.h"
#include "platform/types/Exceptions.h"
#include "support/Bytes.h"
#include "support/ImageCompare.h"
#include "support/TestGraph.h"
#include "support/TestImages.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <utility>

namespace zov {
namespace {

using test::Bytes;
using test::Short;
using test::TRecordingGraph;

class GraphLinkTest : public ::testing::Test {
protected:
    // Creates a node in the fixture's graph with the given bounds; the class defaults to a
    // rectangle, so tests pass a class only when the outline matters.
    TGraphNode* Node(const TRect& bounds,
                     const TGraphObjectClass& cls = TRectangularNode::Class()) {
        return TGraphNode::CreateNew(cls, &graph, bounds);
    }
    // Passing nullptr for an end leaves that end unhooked; CreateNew throws EGraphInvalidOperation
    // when an end cannot be hooked, as CreateNewFailsWhenAnEndCannotBeHooked checks.
    TGraphLink* Link(TGraphObject* source, const TPoints& pts, TGraphObject* target) {
        return TGraphLink::CreateNew(&graph, source, pts, target);
    }
    // A link with neither end hooked; the tests below move, rotate and scale such links as a
    // whole.
    TGraphLink* Free(const TPoints& pts) { return Link(nullptr, pts, nullptr); }

    // Holds every object the tests create; tests read its Objects() list, its recorded event
    // strings and its callbacks.
    TRecordingGraph graph;
};

TEST_F(GraphLinkTest, ANewLinkJoinsTheFacingSidesOnTheCentreLine) {
    TGraphNode* a = Node({0, 0, 100, 100});
    TGraphNode* b = Node({200, 0, 300, 100});
    TGraphLink* link = Link(a, {}, b);
    // Worked example: the centres are (50,50) and (250,50), so the centre line leaves a through
    // its right side at x = 100 and enters b through its left side at x = 200, both at y = 50;
    // with no bends given, these are the only two points.
    EXPECT_EQ(link->Polyline(), (TPoints{{100, 50}, {200, 50}}));
    EXPECT_EQ(link->Source(), a);
    EXPECT_EQ(link->Target(), b);
    EXPECT_EQ(a->LinkOutputs().IndexOf(link), 0);
    EXPECT_EQ(b->LinkInputs().IndexOf(link), 0);
    // SourceID mirrors the hooked node's ID, which is the value streaming writes for that end.
    EXPECT_EQ(link->SourceID(), a->ID());
    // Hooked points may not be moved as a whole.
    EXPECT_FALSE(link->CanMove());
}

TEST_F(GraphLinkTest, HookedEndsFollowTheirNodesAndLetGoWhenTheyGo) {
    TGraphNode* a = Node({0, 0, 100, 100});
    TGraphNode* b = Node({200, 0, 300, 100});
    TGraphLink* link = Link(a, {}, b);
    b->OffsetBy(0, 100);
    // The straight link lies on the line from centre to centre, (50,50) -> (250,150).
    EXPECT_EQ(link->Points(0), (TPoint{100, 75}));
    // Worked numbers: b now spans 200..300 by 100..200 with centre (250,150); the line from
    // (50,50) rises 1 for every 2 across, so it meets a's right side x = 100 at y = 75 and b's
    // left side x = 200 at y = 125.
    EXPECT_EQ(link->Points(1), (TPoint{200, 125}));

    // With a bend, the first point aims at the bend rather than at b's centre.
    TGraphLink* bent = Link(a, {{150, 300}}, b);
    a->OffsetBy(-10, 0);
    TPoint expected;
    // Asks a itself where a line from the bend meets its outline after the move, so the test does
    // not depend on the shape's maths.
    a->AttachPoint({150, 300}, expected);
    EXPECT_EQ(bent->Points(0), expected);

    // Freeing the node clears the source and its ID, but the link stays in the graph with its last
    // point.
    a->Free();
    EXPECT_EQ(link->Source(), nullptr);
    EXPECT_EQ(link->SourceID(), 0u);
    EXPECT_EQ(link->Points(0), (TPoint{100, 75})); // the point stays where it was
    EXPECT_EQ(link->Target(), b);
    EXPECT_EQ(graph.Objects().IndexOf(link) >= 0, true);
}

TEST_F(GraphLinkTest, HookRules) {
    TGraphNode* a = Node({0, 0, 100, 100});
    TGraphNode* b = Node({200, 0, 300, 100});
    TGraphNode* fixed = Node({400, 0, 500, 100});
    // Only goSelectable remains, so this node takes no links; the CanHook(1, fixed) check relies
    // on it.
    fixed->SetOptions({goSelectable});
    TGraphLink* link = Link(a, {}, b);

    EXPECT_FALSE(link->CanHook(0, b));    // the start may not go to the target
    EXPECT_TRUE(link->CanHook(0, a));     // already hooked there
    EXPECT_FALSE(link->CanHook(0, link)); // not to itself
    EXPECT_FALSE(link->CanHook(0, nullptr));
    EXPECT_FALSE(link->CanHook(1, fixed)); // not linkable
    EXPECT_FALSE(link->CanLink(a, a));
    EXPECT_TRUE(link->CanLink(b, a)); // swapping is fine as a whole

    // The new link's end is hooked onto link itself rather than onto a node.
    TGraphLink* onLink = Link(nullptr, {{150, 200}}, link);
    EXPECT_EQ(onLink->Target(), link);
    EXPECT_FALSE(link->CanHook(1, onLink)); // that link is hooked to this one

    // A free three-point link: index 1 is a bend and index 2 is the target end.
    TGraphLink* three = Free({{0, 300}, {50, 300}, {100, 300}});
    EXPECT_FALSE(three->CanHook(1, a)); // middle points are never hooked
    EXPECT_FALSE(three->Hook(1, a));

    // The callback receives the verdict reached so far in can and only narrows it here, refusing
    // b; whether a is allowed is still left to the link's own rules.
    graph.fOnCanHookLink = [&](TGraphObject* object, TGraphLink*, int32_t, bool& can) {
        can = can && object != b;
    };
    EXPECT_FALSE(three->Hook(2, b));
    EXPECT_EQ(three->Target(), nullptr);
    // Cleared so that back() shows only the event of the next call.
    graph.fEvents.clear();
    EXPECT_TRUE(three->Hook(2, a));
    EXPECT_EQ(graph.fEvents.back(), "Hook 2");
    // Unhook returns the index of the point it released, 2 here, and -1 once nothing on the link
    // is hooked to a.
    EXPECT_EQ(three->Unhook(a), 2);
    EXPECT_EQ(graph.fEvents.back(), "Unhook 2");
    EXPECT_EQ(three->Unhook(a), -1);
}

TEST_F(GraphLinkTest, HookingAnEmptyLinkAddsTheAnchor) {
    TGraphNode* a = Node({0, 0, 100, 100});
    TGraphLink* link = Free({});
    // Hooking an empty link first creates the point to hook, placed at a's centre (50,50).
    EXPECT_TRUE(link->Hook(0, a));
    ASSERT_EQ(link->PointCount(), 1);
    EXPECT_EQ(link->Points(0), (TPoint{50, 50}));

    TGraphLink* toTarget = Free({});
    // For an empty link PointCount() - 1 is -1, yet the hook still lands on the target end and
    // adds the same anchor point.
    EXPECT_TRUE(toTarget->Hook(toTarget->PointCount() - 1, a));
    EXPECT_EQ(toTarget->Polyline(), (TPoints{{50, 50}}));
    EXPECT_EQ(toTarget->Target(), a);
}

TEST_F(GraphLinkTest, CreateNewFailsWhenAnEndCannotBeHooked) {
    TGraphNode* a = Node({0, 0, 100, 100});
    a->SetOptions({goSelectable});
    // Counted before the failing call, so the check afterwards shows that no half-made link was
    // left in the graph.
    const int32_t before = graph.Objects().Count();
    try {
        // a is not linkable, so hooking the source fails and CreateNew throws instead of
        // returning.
        Link(a, {{300, 300}}, nullptr);
        ADD_FAILURE();
    } catch (const EGraphInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create link with the specified parameters"));
    }
    EXPECT_EQ(graph.Objects().Count(), before);
    EXPECT_EQ(a->LinkOutputCount(), 0);
}

TEST_F(GraphLinkTest, PointListOperations) {
    TGraphLink* link = Free({{0, 0}, {100, 0}});
    try {
        // Reading past the last point throws EPointListError, and the message carries the bad
        // index.
        link->Points(2);
        ADD_FAILURE();
    } catch (const EPointListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid point index. (2)"));
    }
    // (50,2) lies 2 pixels off the only segment, so it becomes a bend at index 1, and that index
    // is returned.
    EXPECT_EQ(link->AddBreakPoint({50, 2}), 1);
    EXPECT_EQ(link->Polyline(), (TPoints{{0, 0}, {50, 2}, {100, 0}}));
    // Returns 0 and leaves the polyline unchanged when no segment is close enough.
    EXPECT_EQ(link->AddBreakPoint({50, 60}), 0); // too far from every segment
    // Out-of-range insert indexes are clamped: -5 puts the point first and 99 puts it last, giving
    // five points from (-10,0) to (110,0).
    link->InsertPoint(-5, {-10, 0});
    link->InsertPoint(99, {110, 0});
    EXPECT_EQ(link->PointCount(), 5);
    // (49,1) finds (50,2) at index 2 within a square of size 3.
    EXPECT_EQ(link->IndexOfPoint({49, 1}, 3), 2);
    EXPECT_EQ(link->IndexOfPoint({47, 2}, 3), -1); // right edge of the square is outside
    // An index past the end leaves the list as it is; removing index 0 drops (-10,0), so (0,0)
    // becomes the first point.
    link->RemovePoint(7);
    link->RemovePoint(0);
    EXPECT_EQ(link->Points(0), (TPoint{0, 0}));
    // The first two segments are equally long (50 across, 2 up or down), and the lower index is
    // the one reported.
    EXPECT_EQ(link->LongestSegmentIndex(), 0);
    // (75,5) is about 4 pixels from the segment (50,2)-(100,0), inside the tolerance of 10, so
    // segment 1 is chosen.
    EXPECT_EQ(link->ClosestSegmentIndex({75, 5}, 10), 1);
}

TEST_F(GraphLinkTest, NormalizeRemovesNearlyStraightBends) {
    TGraphLink* link = Free({{0, 0}, {10, 0}, {20, 1}, {30, 50}});
    // With lnoDeleteSameAngle one bend, (20,1), is removed, and true reports that the polyline
    // changed.
    EXPECT_TRUE(link->NormalizeBreakPoints({lnoDeleteSameAngle}));
    EXPECT_EQ(link->Polyline(), (TPoints{{0, 0}, {10, 0}, {30, 50}}));

    // (50,50) and (51,51) are one pixel apart in each axis, so lnoDeleteSamePoint merges them and
    // keeps the first.
    TGraphLink* doubled = Free({{0, 0}, {50, 50}, {51, 51}, {100, 0}});
    EXPECT_TRUE(doubled->NormalizeBreakPoints({lnoDeleteSamePoint}));
    EXPECT_EQ(doubled->Polyline(), (TPoints{{0, 0}, {50, 50}, {100, 0}}));
    // With no options nothing is removed and false is returned.
    EXPECT_FALSE(doubled->NormalizeBreakPoints({}));
    // Two points one pixel apart still yield false: this two-point link is left as it is.
    EXPECT_FALSE(Free({{0, 0}, {1, 0}})->NormalizeBreakPoints({lnoDeleteSamePoint}));
}

TEST_F(GraphLinkTest, ReverseSwapsEndsAndTheCaptionSegment) {
    TGraphNode* a = Node({0, 0, 100, 100});
    TGraphNode* b = Node({400, 0, 500, 100});
    // Five points in all: a's attach point, three bends and b's attach point, so the segments are
    // numbered 0 to 3.
    TGraphLink* link = Link(a, {{150, 200}, {250, 200}, {350, 200}}, b);
    link->SetTextPosition(0);
    const TPoints before = link->Polyline();
    link->Reverse();
    // The caption sat on segment 0; after the reversal that segment is numbered 4 - 1 - 0 = 3.
    EXPECT_EQ(link->TextPosition(), 3);
    EXPECT_EQ(link->Source(), b);
    EXPECT_EQ(link->Target(), a);
    EXPECT_EQ(a->LinkInputs().IndexOf(link), 0);
    // Reversing also moves the link from a's output list to its input list.
    EXPECT_EQ(a->LinkOutputCount(), 0);
    TPoints reversed = before;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(link->Polyline(), reversed);
}

TEST_F(GraphLinkTest, RotateAndScaleOnlyFreeLinksInsideTheBounds) {
    TGraphNode* a = Node({0, 0, 100, 100});
    TGraphLink* hooked = Link(a, {{300, 300}}, nullptr);
    const TPoints before = hooked->Polyline();
    // A hooked link refuses to rotate and keeps its points untouched.
    EXPECT_FALSE(hooked->Rotate(Pi / 2, {200, 200}));
    EXPECT_EQ(hooked->Polyline(), before);

    TGraphLink* free = Free({{100, 100}, {200, 100}});
    // A quarter turn about (150,100) turns the horizontal segment spanning x 100..200 into a
    // vertical one spanning y 50..150.
    EXPECT_TRUE(free->Rotate(Pi / 2, {150, 100}));
    EXPECT_EQ(free->Polyline(), (TPoints{{150, 50}, {150, 150}}));
    // Scale(2) doubles each point's distance from the centre (150,100), so y 50..150 becomes
    // 0..200.
    EXPECT_TRUE(free->Scale(2));
    EXPECT_EQ(free->Polyline(), (TPoints{{150, 0}, {150, 200}}));
    EXPECT_FALSE(free->Scale(2)); // would leave the placement bounds
    EXPECT_EQ(free->Polyline(), (TPoints{{150, 0}, {150, 200}}));
    // gloFixedBreakPoints blocks rotating an otherwise free link.
    free->SetLinkOptions({gloFixedBreakPoints});
    EXPECT_FALSE(free->Rotate(Pi, {150, 100}));
}

TEST_F(GraphLinkTest, DecorationSizes) {
    TGraphLink* link = Free({{0, 50}, {100, 50}});
    // EndMarkLength depends on the style for a given size; lsNone takes no room.
    EXPECT_EQ(link->EndMarkLength(lsArrow, 6), 14);
    EXPECT_EQ(link->EndMarkLength(lsArrowSimple, 6), 14);
    EXPECT_EQ(link->EndMarkLength(lsCircle, 6), 4);
    EXPECT_EQ(link->EndMarkLength(lsDiamond, 6), 4);
    EXPECT_EQ(link->EndMarkLength(lsNone, 6), 0);
    TBitmapCanvas bitmap(200, 100);
    // DrawEndMark paints the mark at the tip (100,50) and returns where the line itself stops: 8
    // pixels back for lsArrow, 4 for lsCircle and lsDiamond, and the tip itself for lsArrowSimple.
    EXPECT_EQ(link->DrawEndMark(bitmap.Canvas(), {100, 50}, 6, lsArrow, 0), (TPoint{92, 50}));
    EXPECT_EQ(link->DrawEndMark(bitmap.Canvas(), {100, 50}, 6, lsCircle, 0), (TPoint{96, 50}));
    EXPECT_EQ(link->DrawEndMark(bitmap.Canvas(), {100, 50}, 6, lsArrowSimple, 0),
              (TPoint{100, 50}));
    EXPECT_EQ(link->DrawEndMark(bitmap.Canvas(), {100, 50}, 6, lsDiamond, 0), (TPoint{96, 50}));
    // For lsCircle with size 6, the rectangle is 10 by 10 and centred on the tip.
    EXPECT_EQ(link->EndMarkRect({100, 50}, lsCircle, 6, 0), (TRect{95, 45, 105, 55}));
}

TEST_F(GraphLinkTest, CaptionsStayUprightAboveTheLine) {
    // The same caption is tried on a link running left to right and on one running right to left.
    for (const TPoints& points : {TPoints{{0, 100}, {300, 100}}, TPoints{{300, 100}, {0, 100}}}) {
        TGraphLink* link = Free(points);
        link->SetText(QStringLiteral("Caption"));
        ASSERT_FALSE(link->TextRegion().IsEmpty());
        const TRect r = link->TextRegion().Bounds();
        // The caption sits just above the line at y = 100, no more than 5 pixels up at its bottom,
        // and is centred on the middle x = 150.
        EXPECT_LE(r.Bottom, 100);
        EXPECT_GT(r.Bottom, 95);
        EXPECT_NEAR((r.Left + r.Right) / 2, 150, 2);
        EXPECT_LE(r.Height(), 20); // not turned on its side
        // A hit inside the caption reports both the caption and the body.
        EXPECT_EQ(link->HitTest({150, r.Top + 2}), hcCaption | hcBody);
    }
}

TEST_F(GraphLinkTest, CaptionsAreOneLine) {
    TGraphLink* link = Free({{0, 100}, {400, 100}});
    link->SetText(QStringLiteral("  two\r\nlines  "));
    // The surrounding blanks are trimmed and the line break becomes a single space.
    EXPECT_EQ(link->TextToShow(), QStringLiteral("two lines"));
}

TEST_F(GraphLinkTest, HitTestingPointsSegmentsAndCaption) {
    TGraphLink* link = Free({{0, 0}, {100, 0}, {100, 100}});
    // While unselected, a hit near the line reports only hcBody, with no segment or point detail.
    EXPECT_EQ(link->HitTest({50, 1}), hcBody);
    link->SetSelected(true);
    // Once selected, the point index is carried above the low 16 bits: point 1 at (100,0) gives (1
    // << 16) | hcPoint.
    EXPECT_EQ(link->HitTest({100, 1}), (1u << 16) | hcPoint);
    // Segment 0 leaves the index bits at zero.
    EXPECT_EQ(link->HitTest({50, 1}), hcSegment | hcBody);
    // (101,50) is next to the second segment, so index 1 is carried along with hcSegment | hcBody.
    EXPECT_EQ(link->HitTest({101, 50}), (1u << 16) | hcSegment | hcBody);
    // (50,50) lies inside the bend but away from both segments.
    EXPECT_EQ(link->HitTest({50, 50}), hcNone);
    EXPECT_TRUE(link->ContainsRect({90, 40, 110, 60})); // crosses a segment
    // This rectangle sits inside the bend's corner without touching either segment.
    EXPECT_FALSE(link->ContainsRect({20, 20, 60, 60}));
}

TEST_F(GraphLinkTest, DraggingTheWholeLinkOrOnePoint) {
    TGraphLink* link = Free({{0, 0}, {100, 0}, {100, 100}});
    // hcBody moves every point by the offset.
    EXPECT_TRUE(link->ApplyDragOffset(hcBody, 10, 5));
    EXPECT_EQ(link->Polyline(), (TPoints{{10, 5}, {110, 5}, {110, 105}}));
    // PointHitTest builds the code for a single point, so only point 2 moves.
    EXPECT_TRUE(link->ApplyDragOffset(PointHitTest(2, hcPoint), -10, 0));
    EXPECT_EQ(link->Points(2), (TPoint{100, 105}));
    // Keyboard resize to the right spreads points away from the left edge.
    EXPECT_TRUE(link->ApplyDragOffset(hcBottomRight, 1, 1));
    // Worked example: the points span (10,5) to (110,105); growing by 1 at the bottom right keeps
    // (10,5) on the left and top edges, moves (110,5) right only, and moves (100,105) right and
    // down.
    EXPECT_EQ(link->Polyline(), (TPoints{{10, 5}, {111, 5}, {101, 106}}));
    link->SetLinkOptions({gloFixedEndPoint});
    // gloFixedEndPoint forbids moving the last point, so the drag is refused.
    EXPECT_FALSE(link->ApplyDragOffset(PointHitTest(2, hcPoint), 1, 1));
}

TEST_F(GraphLinkTest, DrawingAPolylineWithRightClicksAndHookingItsEnd) {
    TGraphNode* a = Node({0, 0, 100, 100});
    TGraphNode* b = Node({400, 0, 500, 100});
    TGraphNode* closed = Node({400, 300, 500, 400});
    // Without goLinkable this node takes no links, so the drop at (450,350) leaves the end free.
    closed->SetOptions({goSelectable, goShowCaption});
    // The link's free end is the point (150,50), which the press below picks up.
    TGraphLink* link = Link(a, {{150, 50}}, nullptr);
    link->SetSelected(true);

    // Press on the free end and drag it; right clicks drop bends on the way.
    link->MouseDown(mbLeft, {ssLeft}, {150, 50});
    ASSERT_TRUE(link->Dragging());
    EXPECT_EQ(link->ChangeMode(), lcmMovePoint);
    link->MouseMove({ssLeft}, {250, 150});
    // A right click while the left button is held drops a bend at the pointer, and the end keeps
    // being dragged.
    link->MouseDown(mbRight, {ssLeft, ssRight}, {250, 150});
    link->MouseUp(mbRight, {ssLeft}, {250, 150});
    EXPECT_TRUE(link->Dragging());
    link->MouseMove({ssLeft}, {350, 150});
    link->MouseDown(mbRight, {ssLeft, ssRight}, {350, 150});
    link->MouseMove({ssLeft}, {450, 350}); // over a node that takes no links
    link->MouseUp(mbLeft, {}, {450, 350});
    // a's attach point, the two dropped bends and the end make four points.
    EXPECT_EQ(link->PointCount(), 4);
    EXPECT_EQ(link->Target(), nullptr);

    // Drag the end again and drop it on a linkable node: it hooks.
    link->MouseDown(mbLeft, {ssLeft}, {450, 350});
    link->MouseMove({ssLeft}, {450, 50});
    // Over a node that accepts the end, the graph's cursor shows that releasing will hook it.
    EXPECT_EQ(graph.fScreenCursor, crXHairLink);
    link->MouseUp(mbLeft, {}, {450, 50});
    EXPECT_EQ(link->Target(), b);
    // Hooking moves only the end; the bends dropped earlier stay where they were.
    EXPECT_EQ(link->Points(1), (TPoint{250, 150}));
    EXPECT_EQ(link->Points(2), (TPoint{350, 150}));
    // Releasing the button ends the change mode.
    EXPECT_EQ(link->ChangeMode(), lcmNone);
}

TEST_F(GraphLinkTest, AltClickRemovesAPointAndTheLastPointTakesTheLink) {
    TGraphLink* link = Free({{100, 100}, {200, 100}});
    link->SetSelected(true);
    // A left click with Alt held deletes the point under it.
    link->MouseDown(mbLeft, {ssLeft, ssAlt}, {200, 100});
    EXPECT_EQ(link->PointCount(), 1);
    const int32_t before = graph.Objects().Count();
    // Deleting the only remaining point removes the whole link from the graph.
    link->MouseDown(mbLeft, {ssLeft, ssAlt}, {100, 100});
    EXPECT_EQ(graph.Objects().Count(), before - 1); // the link is gone
}

TEST_F(GraphLinkTest, LinksCanHookToLinks) {
    TGraphLink* base = Free({{0, 200}, {400, 200}});
    TGraphNode* node = Node({150, 0, 250, 50});
    // The target is another link, so the end is placed on that link rather than on a node outline.
    TGraphLink* branch = Link(node, {}, base);
    EXPECT_EQ(branch->Target(), base);
    EXPECT_EQ(branch->Points(1), (TPoint{200, 200})); // the middle of the base line
    // The hooked end follows when the link it sits on moves.
    base->OffsetBy(0, 50);
    EXPECT_EQ(branch->Points(1).Y, 250);
}

TEST_F(GraphLinkTest, StreamsItsEndsAndPoints) {
    // Lowered so that the 10-pixel-wide nodes keep their size instead of growing to the default
    // minimum.
    graph.SetMinNodeSize(1);
    TGraphNode* a = Node({0, 10, 10, 30});
    TGraphNode* b = Node({200, 10, 210, 30});
    TGraphLink* link = Link(a, {}, b);
    // The two nodes were created first and the link is the third object; the expected stream below
    // depends on ID 3.
    ASSERT_EQ(link->ID(), 3u);
    // a's right side is at x = 10 and b's left side at x = 200, both on the centre line y = 20.
    ASSERT_EQ(link->Polyline(), (TPoints{{10, 20}, {200, 20}}));
    TMemoryStream stream;
    link->SaveToStream(stream);
    // The expected bytes give the link's ID, the IDs of its source and target, and its break
    // points, each under the property name shown.
    EXPECT_EQ(stream.Bytes(),
              QByteArray("TPF0") + Short("TGraphStreamableObject") + Bytes({0}) + Short("ID") +
                  Bytes({2, 3}) + Short("G.Source") + Bytes({2, 1}) + Short("G.Target") +
                  Bytes({2, 2}) + Short("G.BreakPoints") + Bytes({10, 20, 0, 0, 0}) +
                  Bytes({2, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 200, 0, 0, 0, 20, 0, 0, 0}) +
                  Bytes({0, 0}));

    // Into another graph: the ends are resolved once everything is loaded.
    TRecordingGraph other;
    // The nodes are streamed and read back before the link, so the IDs the link names exist in the
    // other graph.
    TMemoryStream nodes;
    a->SaveToStream(nodes);
    b->SaveToStream(nodes);
    nodes.SetPosition(0);
    TGraphObject* a2 = TGraphObject::CreateByReading(TRectangularNode::Class(), &other, nodes);
    TGraphObject* b2 = TGraphObject::CreateByReading(TRectangularNode::Class(), &other, nodes);
    stream.SetPosition(0);
    auto* copy = static_cast<TGraphLink*>(
        TGraphObject::CreateByReading(TGraphLink::Class(), &other, stream));
    // Loaded runs on each object only after all have been read; the link turns its stored IDs into
    // its source and target here.
    for (TGraphObject* o : {a2, b2, static_cast<TGraphObject*>(copy)}) {
        o->Loaded();
    }
    EXPECT_EQ(copy->Source(), a2);
    EXPECT_EQ(copy->Target(), b2);
    EXPECT_EQ(a2->LinkOutputs().IndexOf(copy), 0);
    EXPECT_EQ(copy->Polyline(), link->Polyline());
}

TEST_F(GraphLinkTest, PropertiesRoundTrip) {
    TGraphLink* link = Free({{0, 0}, {100, 0}, {100, 80}});
    link->SetText(QStringLiteral("Flow"));
    link->SetBeginStyle(lsDiamond);
    link->SetBeginSize(9);
    link->SetEndStyle(lsCircle);
    // A size of 200 is kept as given across the round trip.
    link->SetEndSize(200);
    link->SetLinkOptions({gloFixedBreakPoints});
    link->SetTextPosition(1);
    link->SetTextSpacing(4);
    TMemoryStream stream;
    link->SaveToStream(stream);
    stream.SetPosition(0);
    auto* copy = static_cast<TGraphLink*>(
        TGraphObject::CreateByReading(TGraphLink::Class(), &graph, stream));
    EXPECT_EQ(copy->BeginStyle(), lsDiamond);
    EXPECT_EQ(copy->BeginSize(), 9);
    EXPECT_EQ(copy->EndStyle(), lsCircle);
    EXPECT_EQ(copy->EndSize(), 200);
    EXPECT_EQ(copy->LinkOptions(), TGraphLinkOptions{gloFixedBreakPoints});
    EXPECT_EQ(copy->TextPosition(), 1);
    EXPECT_EQ(copy->TextSpacing(), 4);
    EXPECT_EQ(copy->Polyline(), link->Polyline());
    EXPECT_EQ(copy->Text(), QStringLiteral("Flow"));
}

TEST_F(GraphLinkTest, LegacyPropertiesAreRead) {
    TGraphNode* a = Node({0, 0, 100, 100});
    TGraphNode* b = Node({200, 0, 300, 100});
    // A stream that uses older property names: G.FromNode, G.ToNode, G.Kind and G.ArrowSize.
    TMemoryStream stream(QByteArray("TPF0") + Short("TGraphStreamableObject") + Bytes({0}) +
                         Short("ID") + Bytes({2, 9}) + Short("G.FromNode") + Bytes({2, 1}) +
                         Short("G.ToNode") + Bytes({2, 2}) + Short("G.Kind") + Bytes({7}) +
                         Short("lkBidirected") + Short("G.ArrowSize") + Bytes({2, 4}) +
                         Bytes({0, 0}));
    auto* link = static_cast<TGraphLink*>(
        TGraphObject::CreateByReading(TGraphLink::Class(), &graph, stream));
    // The stream holds no break points, so the ends are resolved and the points built by Loaded.
    link->Loaded();
    // The older bidirected kind is read as an arrow at the begin as well.
    EXPECT_EQ(link->BeginStyle(), lsArrow);
    EXPECT_EQ(link->EndSize(), 6);
    EXPECT_EQ(link->Source(), a);
    EXPECT_EQ(link->Target(), b);
    // Worked example: nodes spanning 0..100 and 200..300 are joined on the centre line y = 50, as
    // in the first test.
    EXPECT_EQ(link->Polyline(), (TPoints{{100, 50}, {200, 50}}));
    // Its extent is that of the points made at the end of loading.
    EXPECT_LE(link->VisualRect().Left, 100);
    EXPECT_GE(link->VisualRect().Right, 200);
}

TEST_F(GraphLinkTest, LinkWithoutPointsMovesWithoutOverflow) {
    TGraphLink* link = TGraphLink::CreateNew(&graph, nullptr, {}, nullptr);
    // A link with no points has an empty visual rect.
    EXPECT_TRUE(link->VisualRect().IsEmpty());
    // An offset this large on an empty link must not move its rect or overflow.
    link->OffsetBy(2000000000, 2000000000);
    EXPECT_TRUE(link->VisualRect().IsEmpty());
}

TEST_F(GraphLinkTest, FlatLinksMoveTheirVisualRect) {
    // A single point, a horizontal segment and a vertical segment, each of which gives a rect with
    // zero width or zero height.
    const TPoints shapes[] = {{{50, 60}}, {{10, 50}, {100, 50}}, {{30, 10}, {30, 90}}};
    for (const TPoints& points : shapes) {
        SCOPED_TRACE(points.size());
        TGraphLink* link = Free(points);
        // No end mark and an inside-frame pen, so the rect stays flat, as the assertion below
        // requires.
        link->SetEndStyle(lsNone);
        link->Pen().SetStyle(psInsideFrame);
        const TRect before = link->VisualRect();
        ASSERT_TRUE(before.Width() == 0 || before.Height() == 0);
        link->OffsetBy(7, 9);
        // The flat rect moves by exactly (7,9) on every side.
        EXPECT_EQ(link->VisualRect(),
                  (TRect{before.Left + 7, before.Top + 9, before.Right + 7, before.Bottom + 9}));
    }
}

TEST_F(GraphLinkTest, BreakPointCountsBeyondTheBlockFail) {
    // A stream whose break-point count reaches beyond the data in its block; reading it must throw
    // EReadError rather than return a link.
    TMemoryStream stream(QByteArray("TPF0") + Short("TGraphStreamableObject") + Bytes({0}) +
                         Short("ID") + Bytes({2, 9}) + Short("G.BreakPoints") +
                         Bytes({10, 12, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F, 1, 0, 0, 0, 2, 0, 0, 0}) +
                         Bytes({0, 0}));
    EXPECT_THROW(TGraphObject::CreateByReading(TGraphLink::Class(), &graph, stream), EReadError);
}

// Links with every decoration, a bent link with a caption, links hooked to several
// shapes and a link hooked to another link.
TEST_F(GraphLinkTest, DrawsAPictureOfLinks) {
    // Sets the caption font height in the graph; the canvas copies this font before drawing.
    graph.Font().SetHeight(-12);
    // Spots near an end, as steps back from the tip along the line and across it
    // (negative steps lie beyond the tip). Each is checked on both sides of the line
    // and at both ends; the large ends keep the parts of each mark pixels apart.
    const struct {
        const char* name;
        int back;
        int across;
    } spots[] = {
        {"the filled arrow's body", 21, 5},
        {"the open arrow's barb", 34, 20},
        {"beyond the tip", -11, 0},
        {"the circle's shoulder", -8, 8},
        {"the diamond's edge", -4, 5},
        {"inside a circle or diamond", 0, 5},
        {"the line", 60, 0},
    };
    // What each spot shows: 'f' the link's brush, 'i' ink, '.' white.
    const struct {
        TLinkBeginEndStyle style;
        int penWidth;
        // One character for each entry of spots, in the same order.
        const char* looks;
    } rows[] = {
        {lsNone, 1, "......i"},   {lsArrow, 1, "f.....i"},   {lsArrowSimple, 1, ".i....i"},
        {lsCircle, 1, "..iiffi"}, {lsDiamond, 2, "..i.ifi"},
    };
    // A row every 50 pixels, far enough apart for the open arrows' barbs.
    const auto rowY = [](size_t row) {
        // Worked example: the rows sit at y = 30, 80, 130, 180 and 230.
        return 30 + 50 * static_cast<int>(row);
    };
    for (size_t r = 0; r < std::size(rows); ++r) {
        const auto& row = rows[r];
        const int y = rowY(r);
        // Each row is a free horizontal link from x = 20 to x = 220, with the same style at both
        // ends and a mark size of 20.
        TGraphLink* link = Free({{20, y}, {220, y}});
        link->SetBeginStyle(row.style);
        link->SetEndStyle(row.style);
        link->SetBeginSize(20);
        link->SetEndSize(20);
        link->Brush().SetColor(clAqua);
        // The caption is the style's name, so each row is labelled in the saved picture.
        link->SetText(QString::fromLatin1(kLinkBeginEndStyleNames[row.style]));
        link->Pen().SetWidth(row.penWidth);
    }
    TGraphNode* ellipse = Node({300, 20, 400, 90}, TEllipticNode::Class());
    TGraphNode* triangle = Node({480, 20, 580, 100}, TTriangularNode::Class());
    TGraphNode* round = Node({300, 200, 400, 260}, TRoundRectangularNode::Class());
    TGraphNode* rhombus = Node({500, 180, 600, 260}, TRhomboidalNode::Class());
    for (TGraphNode* node : {ellipse, triangle, round, rhombus}) {
        node->Brush().SetColor(clCream);
    }
    // A link from the ellipse to the triangle with two bends, captioned on its middle segment.
    TGraphLink* bent = Link(ellipse, {{350, 150}, {550, 150}}, triangle);
    bent->SetText(QStringLiteral("bent with a caption"));
    bent->SetTextPosition(1);
    Link(round, {}, rhombus)->SetText(QStringLiteral("right to left"));
    Link(rhombus, {}, ellipse);
    // A free link running right to left, whose caption must still read upright.
    TGraphLink* leftwards = Free({{600, 300}, {300, 300}});
    leftwards->SetText(QStringLiteral("upright"));
    // Hooks a link's end onto leftwards; it is drawn in red with a circle at that end.
    TGraphLink* onLink = Link(round, {{250, 300}}, leftwards);
    onLink->Pen().SetColor(clRed);
    onLink->SetEndStyle(lsCircle);

    TBitmapCanvas bitmap(640, 340);
    bitmap.Canvas().Font().Assign(graph.Font());
    // Every object is drawn on one canvas in the order of the graph's list.
    for (int32_t i = 0; i < graph.Objects().Count(); ++i) {
        graph.Objects().Items(i)->Draw(bitmap.Canvas());
    }
    // Saves the picture to be looked at; the checks below sample its pixels.
    test::SaveTestImage(bitmap.Image(), QStringLiteral("links"));
    EXPECT_EQ(onLink->Target(), leftwards);

    const QImage& image = bitmap.Image();
    // Alpha is masked off so that only the colour is compared with each pixel.
    const QRgb brush = ToQColor(clAqua).rgb() & 0xFFFFFF;
    for (size_t r = 0; r < std::size(rows); ++r) {
        const auto& row = rows[r];
        for (size_t s = 0; s < std::size(spots); ++s) {
            // The begin at x = 20 points left, the end at x = 220 right.
            for (const auto& [tip, backwards] : {std::pair{20, 1}, std::pair{220, -1}}) {
                for (int side : {-1, 1}) {
                    // Worked example: for the filled arrow's body at the end, px = 220 - 21 = 199,
                    // and py = 30 + 50 * row, plus or minus 5.
                    const int px = tip + backwards * spots[s].back;
                    const int py = rowY(r) + side * spots[s].across;
                    SCOPED_TRACE(testing::Message()
                                 << kLinkBeginEndStyleNames[row.style] << ", " << spots[s].name
                                 << " at (" << px << ", " << py << ")");
                    // 'f' demands exactly the brush colour, 'i' demands ink near the spot, and
                    // anything else demands no ink at the spot.
                    switch (row.looks[s]) {
                    case 'f':
                        EXPECT_EQ(image.pixel(px, py) & 0xFFFFFF, brush);
                        break;
                    case 'i':
                        EXPECT_TRUE(test::InkNear(image, px, py));
                        break;
                    default:
                        EXPECT_FALSE(test::IsInk(image, px, py));
                        break;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace zov
