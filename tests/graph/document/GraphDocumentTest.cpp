/*
 * Checks the graph document through the DocumentTest fixture, whose log turns the document's
 * signals into strings such as "Insert 1" or "GraphChange modified". The tests cover the
 * registered node and link classes, page size from paper and orientation, and how IDs are chosen
 * and kept when objects are renumbered, converted or deleted. They cover the order of events on
 * insert, link and delete, and how BeginUpdate and EndUpdate fold data changes into one graph
 * change. Selection rules, hit testing, ordered search, iteration that deletes, cached bounds,
 * inherited fonts and grid snapping are also checked.
 */
#include "graph/document/support/DocumentFixture.h"
#include "graph/model/NodeShapes.h"
#include "platform/types/Exceptions.h"

namespace zov {
namespace {

using test::DocumentTest;
using Events = std::vector<std::string>;

// Collects the Name of each class from index 0 up to count - 1 through the given accessor, so the
// order of registration is kept.
QStringList Names(int32_t count, const TGraphObjectClass& (*at)(int32_t)) {
    QStringList names;
    for (int32_t i = 0; i < count; ++i) {
        names << at(i).Name;
    }
    return names;
}

TEST_F(DocumentTest, StandardClassesAreRegisteredInOrder) {
    EXPECT_EQ(Names(TGraphDocument::NodeClassCount(), &TGraphDocument::NodeClasses),
              QStringList({"TRectangularNode", "TRoundRectangularNode", "TEllipticNode",
                           "TTriangularNode", "TRhomboidalNode", "TPentagonalNode",
                           "THexagonalNode", "TDataNode", "TTextNode", "TParallelogramNode"}));
    EXPECT_EQ(Names(TGraphDocument::LinkClassCount(), &TGraphDocument::LinkClasses),
              QStringList({"TGraphLink"}));
    EXPECT_EQ(graph->DefaultNodeClass(), &TRectangularNode::Class());
    EXPECT_EQ(graph->DefaultLinkClass(), &TGraphLink::Class());
    // An index one past the ten node classes throws EListError with the index in its message.
    try {
        TGraphDocument::NodeClasses(10);
        FAIL() << "no error for a bad index";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Index out of range (10)"));
    }
}

TEST_F(DocumentTest, PageFollowsPaperTypeAndOrientation) {
    struct Case {
        TPaperType paper;
        TPageOrientation lage;
        TRect page;
    };
    // Each page is offset by 28 on both axes. A4 landscape, for example, spans 1169 by 827 units,
    // and portrait swaps the two.
    const Case cases[] = {
        {pA4, TPageOrientation::Landscape, {28, 28, 1197, 855}},
        {pA4, TPageOrientation::Portrait, {28, 28, 855, 1197}},
        {pA3, TPageOrientation::Portrait, {28, 28, 28 + 1169, 28 + 1654}},
        {pA2, TPageOrientation::Landscape, {28, 28, 28 + 2339, 28 + 1654}},
        // Inch-based papers: thousandths of an inch become hundredths.
        {pLetter, TPageOrientation::Portrait, {28, 28, 878, 1128}},
        {pLegal, TPageOrientation::Landscape, {28, 28, 1428, 878}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PaperInfo(c.paper).Name + std::string(" ") + LetterOf(c.lage));
        graph->SetPaperType(c.paper);
        graph->SetLage(c.lage);
        EXPECT_EQ(graph->GetPaperSize(), c.page);
        // The graph constraints take the same rectangle as the paper, so limits follow paper
        // changes.
        EXPECT_EQ(graph->GraphConstraints().BoundsRect(), c.page);
    }
}

TEST_F(DocumentTest, NewObjectsTakeTheNextFreeID) {
    Node({0, 0, 50, 50}, 1);
    Node({60, 0, 110, 50}, 3);
    // The candidate starts at count + 1 = 3, which is taken.
    EXPECT_EQ(Node({120, 0, 170, 50})->ID(), 4u);
    // With three objects the candidate is 4, which is now taken, so 5 is given.
    EXPECT_EQ(Node({180, 0, 230, 50})->ID(), 5u);

    // A renumbered object is found under its new ID only, and its old ID is free again.
    TGraphObject* first = graph->FindObjectByID(1);
    // Renumbering moves the object from ID 1 to 9 in the lookup as well as on the object.
    first->RenumberID(1, 9);
    EXPECT_EQ(graph->FindObjectByID(9), first);
    EXPECT_EQ(graph->FindObjectByID(1), nullptr);
    // Items keeps insertion order, so index 1 is the node made with ID 3.
    graph->Objects().Items(1)->Delete(); // ID 3
    EXPECT_EQ(graph->Objects().Count(), 3);
    // With three objects left the candidate starts at 4.
    EXPECT_EQ(Node({240, 0, 290, 50})->ID(), 6u); // 4 and 5 are taken
    EXPECT_EQ(graph->FindObjectByID(3), nullptr);
}

TEST_F(DocumentTest, ConvertedObjectIsFoundUnderItsID) {
    TGraphNode* a = Node({0, 0, 50, 50});
    TGraphNode* b = Node({100, 0, 150, 50});
    TGraphLink* link = Link(a, b);
    // Conversion builds a new object that takes over the old one's ID and the link's end.
    TGraphObject* converted = a->ConvertTo(&TEllipticNode::Class());
    ASSERT_NE(converted, a);
    EXPECT_EQ(graph->FindObjectByID(1), converted);
    EXPECT_EQ(link->Source(), converted);
    // IDs 1 to 3 are in use, with the link as 3, so the next node gets 4.
    EXPECT_EQ(Node({200, 0, 250, 50})->ID(), 4u);
}

TEST_F(DocumentTest, InsertFailuresGiveNil) {
    TGraphNode* a = Node({0, 0, 50, 50});
    TGraphNode* b = Node({100, 0, 150, 50});
    // A link class, or the abstract node class, cannot make a node, so nothing is inserted.
    EXPECT_EQ(graph->InsertNode({0, 0, 10, 10}, &TGraphLink::Class()), nullptr);
    EXPECT_EQ(graph->InsertNode({0, 0, 10, 10}, &TGraphNode::AbstractClass()), nullptr);
    QObject::connect(
        graph.get(), &TGraphDocument::OnCanLinkObjects, graph.get(),
        [](TGraphLink*, TGraphObject*, TGraphObject*, bool& canLink) { canLink = false; });
    // A handler that sets canLink to false refuses the link, and the document still holds only the
    // two nodes.
    EXPECT_EQ(graph->InsertLink(a, b), nullptr);
    EXPECT_EQ(graph->Objects().Count(), 2);
    const TPoint pts[] = {{10, 200}, {90, 200}};
    // A link made from points alone has no objects to join and is inserted.
    TGraphLink* free = graph->InsertLink(pts);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->PointCount(), 2);
}

TEST_F(DocumentTest, NewNodeEventsComeInOrder) {
    Node({0, 0, 50, 50});
    EXPECT_EQ(TakeEvents(), (Events{"InitInstance 1", "Insert 1", "GraphChange modified"}));
    EXPECT_TRUE(graph->Modified());
}

TEST_F(DocumentTest, NewLinkIsHookedBeforeItJoins) {
    TGraphNode* a = Node({0, 0, 50, 50});
    TGraphNode* b = Node({100, 0, 150, 50});
    TakeEvents();
    Link(a, b);
    const Events events = TakeEvents();
    const auto at = [&](const std::string& e) {
        return std::find(events.begin(), events.end(), e) - events.begin();
    };
    // find returns the size when an event is missing, so this checks that the hook event exists at
    // all.
    ASSERT_LT(at("Hook 1 0"), static_cast<long>(events.size()));
    // Both ends are hooked before the link is initialised and inserted, and the graph change comes
    // last.
    EXPECT_LT(at("Hook 2 1"), at("InitInstance 3"));
    EXPECT_LT(at("InitInstance 3"), at("Insert 3"));
    EXPECT_EQ(events.back(), "GraphChange modified");
}

TEST_F(DocumentTest, DeletionDeselectsRemovesThenUnhooks) {
    TGraphNode* a = Node({0, 0, 50, 50});
    TGraphNode* b = Node({100, 0, 150, 50});
    TGraphLink* link = Link(a, b);
    a->SetSelected(true);
    TakeEvents();
    bool asked = false;
    QObject::connect(graph.get(), &TGraphDocument::OnCanRemoveObject, graph.get(),
                     [&](TGraphObject*, bool&) { asked = true; });
    ASSERT_TRUE(a->Delete());
    EXPECT_TRUE(asked);
    const Events events = TakeEvents();
    // The object is deselected first, then removed, then the graph change is reported. Unhooking
    // from the link follows after these three events.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(Events(events.begin(), events.begin() + 3),
              (Events{"Select 1 -", "Remove 1", "GraphChange modified"}));
    EXPECT_NE(std::find(events.begin() + 3, events.end(), "Unhook 1 0"), events.end());
    EXPECT_EQ(graph->FindObjectByID(1), nullptr);
    EXPECT_EQ(graph->SelectedObjects().Count(), 0);
    (void)link;
}

TEST_F(DocumentTest, RemovalCanBeRefused) {
    TGraphNode* a = Node({0, 0, 50, 50});
    QObject::connect(graph.get(), &TGraphDocument::OnCanRemoveObject, graph.get(),
                     [](TGraphObject*, bool& canRemove) { canRemove = false; });
    // When the handler refuses, Delete returns false and the object stays in the list.
    EXPECT_FALSE(a->Delete());
    EXPECT_EQ(graph->Objects().Count(), 1);
}

TEST_F(DocumentTest, UpdateCollectsDataChangesIntoOneGraphChange) {
    TGraphNode* a = Node({0, 0, 50, 50});
    TGraphNode* b = Node({100, 0, 150, 50});
    graph->SetModified(false);
    TakeEvents();

    graph->BeginUpdate();
    // Updates nest, so only the outer EndUpdate ends the update.
    graph->BeginUpdate();
    a->SetBoundsRect({10, 10, 60, 60});
    b->SetText(QStringLiteral("b"));
    graph->EndUpdate();
    // The inner EndUpdate reports nothing, though bounds and text changed.
    EXPECT_EQ(GraphChanges(), 0);
    Node({200, 0, 250, 50});
    graph->EndUpdate();
    // The two edits and the new node inside the update give a single graph change.
    EXPECT_EQ(GraphChanges(), 1);
    EXPECT_TRUE(graph->Modified());

    // View-only changes (selection) inside an update: no graph change.
    graph->SetModified(false);
    TakeEvents();
    graph->BeginUpdate();
    a->SetSelected(true);
    b->SetSelected(true);
    graph->EndUpdate();
    // Selecting objects inside an update changes only the view, so it gives no graph change and
    // leaves the document unmodified.
    EXPECT_EQ(GraphChanges(), 0);
    EXPECT_FALSE(graph->Modified());
}

TEST_F(DocumentTest, DataChangesInInsertModesDoNotCountInsideAnUpdate) {
    TGraphNode* a = Node({0, 0, 50, 50});
    graph->SetModified(false);
    // In the insert-node mode, a bounds change inside an update neither counts as a graph change
    // nor marks the document as modified.
    graph->SetCommandMode(cmInsertNode);
    TakeEvents();
    graph->BeginUpdate();
    a->SetBoundsRect({10, 10, 60, 60});
    graph->EndUpdate();
    EXPECT_EQ(GraphChanges(), 0);
    EXPECT_FALSE(graph->Modified());
}

TEST_F(DocumentTest, ClearRemovesEverythingWithOneGraphChange) {
    Node({0, 0, 50, 50});
    Node({100, 0, 150, 50})->SetSelected(true);
    graph->SetCommandMode(cmPan);
    TakeEvents();
    graph->Clear();
    const Events events = TakeEvents();
    EXPECT_EQ(graph->Objects().Count(), 0);
    // Clear reports the document as saved once and never as modified, after deselecting node 2 and
    // resetting the mode to cmEdit.
    EXPECT_EQ(std::count(events.begin(), events.end(), "GraphChange saved"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "GraphChange modified"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Select 2 -"), 1);
    EXPECT_EQ(graph->CommandMode(), cmEdit);
    EXPECT_FALSE(graph->Modified());
    EXPECT_EQ(graph->FindObjectByID(1), nullptr);
}

TEST_F(DocumentTest, CommandModeClearsTheSelectionOnlyWhereItMust) {
    TGraphNode* a = Node({0, 0, 50, 50});
    a->SetSelected(true);
    graph->SetCommandMode(cmPan);
    // Pan mode keeps the selection, while insert-node mode clears it.
    EXPECT_TRUE(a->Selected());
    graph->SetCommandMode(cmInsertNode);
    EXPECT_FALSE(a->Selected());
    TakeEvents();
    graph->SetCommandMode(cmInsertNode);
    // Setting the mode it already has sends no events.
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(DocumentTest, NonSelectableObjectStaysUnselectedWithoutEvent) {
    TGraphNode* a = Node({0, 0, 50, 50});
    // These options leave out whatever makes a node selectable, so SetSelected is ignored without
    // an event.
    a->SetOptions({goLinkable, goShowCaption});
    TakeEvents();
    a->SetSelected(true);
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(DocumentTest, ForeignObjectsAreRejectedByTheLists) {
    TGraphDocument other;
    TGraphNode* stranger = other.InsertNode({0, 0, 50, 50});
    // Objects owned by another document are not added to either list.
    graph->Objects().Add(stranger);
    graph->DraggingObjects().Add(stranger);
    EXPECT_EQ(graph->Objects().Count(), 0);
    EXPECT_EQ(graph->DraggingObjects().Count(), 0);
    TGraphNode* own = Node({0, 0, 50, 50});
    // The selected list accepts only objects whose Selected flag is set.
    graph->SelectedObjects().Add(own); // without its Selected flag
    EXPECT_EQ(graph->SelectedObjects().Count(), 0);
}

TEST_F(DocumentTest, ToggleSelectionByRectangle) {
    TGraphNode* a = Node({40, 40, 90, 90});
    TGraphNode* b = Node({100, 40, 150, 90});
    TGraphNode* c = Node({300, 40, 350, 90});
    a->SetSelected(true);
    c->SetSelected(true);

    // With true, each object the rectangle overlaps flips its state: a turns off and b turns on. c
    // lies outside and keeps its state.
    graph->ToggleSelection({80, 50, 120, 60}, true); // overlaps a and b
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    EXPECT_TRUE(c->Selected());

    // With false, the selection becomes the overlapped objects: a is selected again, b stays, and
    // c, outside the rectangle, is dropped.
    graph->ToggleSelection({80, 50, 120, 60}, false);
    EXPECT_TRUE(a->Selected());
    EXPECT_TRUE(b->Selected());
    EXPECT_FALSE(c->Selected());

    // Restricted to links, the rectangle matches nothing, so the selection ends empty.
    graph->ToggleSelection({0, 0, 400, 400}, false, &TGraphLink::Class());
    EXPECT_EQ(graph->SelectedObjects().Count(), 0);
}

TEST_F(DocumentTest, FindObjectAtPrefersSelectedLinksAndHandles) {
    TGraphNode* under = Node({100, 100, 200, 200});
    TGraphNode* peer = Node({400, 100, 500, 200});
    TGraphLink* link = Link(under, peer);
    TGraphNode* over = Node({50, 50, 600, 250});
    // over was inserted last and covers the point, so it is found before the link under it.
    EXPECT_EQ(graph->FindObjectAt(300, 150), over);

    link->SetSelected(true);
    // A selected link is preferred over the node drawn above it.
    EXPECT_EQ(graph->FindObjectAt(300, 150), link);

    link->SetSelected(false);
    under->SetSelected(true);
    EXPECT_EQ(graph->FindObjectAt(150, 150), over);  // the selected node's body
    // A handle of a selected node wins over the node on top, though its body does not.
    EXPECT_EQ(graph->FindObjectAt(200, 200), under); // its bottom-right handle
    // The third argument skips over, so the node below it is found.
    EXPECT_EQ(graph->FindObjectAt(150, 150, over), under);
    EXPECT_EQ(graph->FindObjectAt(1000, 1000), nullptr);
}

TEST_F(DocumentTest, FindNextObjectWrapsBothWays) {
    TGraphNode* a = Node({0, 0, 50, 50});
    TGraphNode* b = Node({100, 0, 150, 50});
    TGraphLink* link = Link(a, b);
    TGraphNode* c = Node({300, 0, 350, 50});
    // Objects run a, b, link, c at indices 0 to 3. Starting from -1 gives the first object, or
    // with the third argument true, the last.
    EXPECT_EQ(graph->FindNextObject(-1, false, false, true), a);
    EXPECT_EQ(graph->FindNextObject(-1, false, true, true), c);
    // From c at index 3, going forward wraps to a when the fourth argument allows wrapping, and
    // gives null when it does not.
    EXPECT_EQ(graph->FindNextObject(3, false, false, true), a);
    // With the second argument true, the starting object c itself can be the result.
    EXPECT_EQ(graph->FindNextObject(3, true, false, false), c);
    EXPECT_EQ(graph->FindNextObject(3, false, false, false), nullptr);
    EXPECT_EQ(graph->FindNextObject(0, false, false, false, &TGraphLink::Class()), link);
    // Searching backwards from the link for nodes gives b.
    EXPECT_EQ(graph->FindNextObject(2, false, true, false, &TGraphNode::AbstractClass()), b);
    EXPECT_EQ(graph->ObjectsCount(&TGraphNode::AbstractClass()), 3);
    // The default rectangular nodes count both under their own class and under the abstract node
    // class.
    EXPECT_EQ(graph->ObjectsCount(&TRectangularNode::Class()), 3);
    EXPECT_EQ(graph->ObjectsCount(&TGraphLink::Class()), 1);
}

TEST_F(DocumentTest, ForEachObjectMayRemoveWhatItVisits) {
    for (int i = 0; i < 5; ++i) {
        Node({i * 60, 0, i * 60 + 50, 50});
    }
    TakeEvents();
    int visited = 0;
    graph->ForEachObject(
        [&](TGraphObject* object, int32_t limit) {
            ++visited;
            object->Delete();
            return visited < limit;
        },
        4, false);
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(graph->Objects().Count(), 1);
    // The four deletions during the walk come out as one graph change.
    EXPECT_EQ(GraphChanges(), 1);
}

TEST_F(DocumentTest, BoundsAreCachedUntilSomethingMoves) {
    TGraphNode* a = Node({100, 100, 200, 150});
    TGraphNode* b = Node({300, 200, 400, 260});
    const TRect both = graph->GraphBounds();
    EXPECT_LE(both.Left, 100);
    EXPECT_GE(both.Right, 400);
    // With nothing selected the selection bounds are an empty rectangle.
    EXPECT_EQ(graph->SelectionBounds(), TRect{});
    b->SetSelected(true);
    EXPECT_EQ(graph->SelectionBounds(), b->VisualRect());
    a->SetBoundsRect({500, 500, 600, 550});
    EXPECT_GE(graph->GraphBounds().Bottom, 550);
    b->SetVisible(false);
    // A hidden object no longer counts in the graph bounds, until hidden objects are shown again.
    EXPECT_EQ(graph->GraphBounds(), a->VisualRect());
    graph->SetShowHiddenObjects(true);
    EXPECT_LE(graph->GraphBounds().Left, 300);
}

TEST_F(DocumentTest, FontChangeReachesObjectsWithParentFont) {
    TGraphNode* a = Node({0, 0, 50, 50});
    TGraphNode* b = Node({100, 0, 150, 50});
    // Only objects that still use the parent font take the document's font change.
    b->SetParentFont(false);
    graph->Font().SetName(QStringLiteral("Courier New"));
    EXPECT_EQ(a->Font().Name(), QStringLiteral("Courier New"));
    EXPECT_NE(b->Font().Name(), QStringLiteral("Courier New"));
}

TEST_F(DocumentTest, SnapsToTheGrid) {
    // With a grid of 8, 13 goes to 16 and 4, halfway, goes to 8. The negative values here come out
    // as 0.
    EXPECT_EQ(graph->SnapPoint({13, -3}), (TPoint{16, 0}));
    EXPECT_EQ(graph->SnapPoint({-5, 4}), (TPoint{0, 8}));
    int32_t dX = 2;
    int32_t dY = 0;
    graph->SnapOffset({13, 7}, dX, dY);
    // dX becomes 3 so that 13 + dX lands on 16, while a dY of 0 stays 0 even though 7 is off the
    // grid.
    EXPECT_EQ(dX, 3);
    EXPECT_EQ(dY, 0);
    // Sizes outside 4..128 leave the grid at its previous size of 8.
    graph->SetGridSize(200); // outside 4..128: ignored
    EXPECT_EQ(graph->GridSize(), 8);
}

} // namespace
} // namespace zov
