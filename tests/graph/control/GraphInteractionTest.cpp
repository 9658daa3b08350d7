/*
 * Drives the graph control with synthetic Qt mouse, key, wheel, context-menu and help events sent
 * to its viewport. It then checks the resulting selection, geometry, command mode, scroll
 * position, cursor and signals. InteractionTest keeps the buttons that count as held in fHeld:
 * Press and Release leave it unchanged, MoveTo reports it in every move, and Drag sets it for its
 * own moves and clears it afterwards. Tests that hold a button across several moves set fHeld
 * themselves after Press, otherwise the control would receive moves with no button held.
 */
#include "graph/control/Cursors.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"
#include "support/ControlFixture.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

namespace zov {
namespace {

using test::ControlTest;

// Real Qt mouse and key events sent to the shown (offscreen) control. At zoom 100
// with nothing scrolled, client and graph coordinates are the same.
class InteractionTest : public ControlTest {
protected:
    // Every test starts with keyboard focus on the control.
    InteractionTest() { graph->setFocus(); }

    // Mouse, context-menu and help events are sent to the viewport rather than to the control
    // itself.
    QWidget* View() const { return graph->viewport(); }
    void Press(QPoint at, Qt::KeyboardModifiers keys = {},
               Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(View(), button, keys, at);
    }
    void Release(QPoint at, Qt::KeyboardModifiers keys = {},
                 Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(View(), button, keys, at);
    }
    // Moves the mouse with the buttons held since the last press.
    void MoveTo(QPoint at, Qt::KeyboardModifiers keys = {}) {
        // The move carries fHeld as the held buttons and no triggering button, as a real move
        // does. Its global position is mapped from the viewport position.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), View()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, fHeld, keys);
        QApplication::sendEvent(View(), &move);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        Press(from, keys);
        fHeld = Qt::LeftButton;
        // One midpoint move comes before the final one, so the control sees an intermediate step.
        // For example, a drag from (90, 90) to (300, 250) moves to (195, 170), then to (300, 250).
        MoveTo(QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2), keys);
        MoveTo(to, keys);
        Release(to, keys);
        // Cleared so that later plain MoveTo calls report moves with no button held.
        fHeld = Qt::NoButton;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers keys = {}) {
        QTest::keyClick(graph.get(), key, keys);
    }
    void ContextMenuAt(QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, View()->mapToGlobal(at));
        QApplication::sendEvent(View(), &event);
    }

    // Buttons that MoveTo reports as held. Drag sets and clears it, and other tests set it after a
    // Press.
    Qt::MouseButtons fHeld = Qt::NoButton;
};

TEST_F(InteractionTest, RightClickSelectsTheNodeAndChoosesTheObjectMenu) {
    TGraphNode* a = Node({100, 100, 180, 140});
    TGraphNode* b = Node({300, 100, 380, 140});
    QMenu menu;
    menu.addAction(QStringLiteral("Properties"));
    graph->SetObjectPopupMenu(&menu);
    a->SetSelected(true);

    // The right press on b replaces a in the selection rather than adding to it. The separate
    // context-menu event then opens the object menu.
    Press({340, 120}, {}, Qt::RightButton);
    ContextMenuAt({340, 120});
    Release({340, 120}, {}, Qt::RightButton);
    EXPECT_TRUE(b->Selected());
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(graph->Document().DragSource(), nullptr); // a right press moves nothing
    menu.hide();

    // With a selection the background offers the object menu too.
    ContextMenuAt({600, 400});
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    graph->Document().ClearSelection();
    bool own = false;
    // After the selection is cleared, an OnContextPopup handler that sets handled runs and keeps
    // the object menu hidden.
    QObject::connect(graph.get(), &TRaroviRovoz::OnContextPopup, graph.get(),
                     [&own](const TPoint&, bool& handled) { own = handled = true; });
    ContextMenuAt({600, 400});
    EXPECT_TRUE(own);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(InteractionTest, ShiftClickDeselectsWithoutDragging) {
    TGraphNode* a = Node({100, 100, 180, 140});
    TGraphNode* b = Node({300, 100, 380, 140});
    a->SetSelected(true);
    b->SetSelected(true);
    TakeEvents();
    // Shift on an already selected object removes it from the selection at press time and starts
    // no drag, so the move that follows leaves a where it was.
    Press({140, 120}, Qt::ShiftModifier);
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    EXPECT_EQ(graph->Document().DragSource(), nullptr);
    fHeld = Qt::LeftButton;
    MoveTo({160, 150}, Qt::ShiftModifier);
    Release({160, 150}, Qt::ShiftModifier);
    EXPECT_EQ(a->BoundsRect(), (TRect{100, 100, 180, 140}));
}

TEST_F(InteractionTest, ArrowKeysMoveOrResizeTheSelection) {
    graph->Document().SetSnapToGrid(false);
    TGraphNode* a = Node({100, 100, 180, 140});
    TGraphNode* b = Node({300, 100, 380, 140});
    a->SetSelected(true);
    b->SetSelected(true);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers keys;
        TRect a;
    };
    // The cases run in order on the same selection, so each expected rectangle builds on the one
    // before. Left shifts a by 1 to 99..179, Ctrl+Down shifts it by 8 to 108..148, Shift+Right
    // widens only the right edge to 180, and Alt+Up leaves it unchanged.
    const Case cases[] = {
        {Qt::Key_Left, {}, {99, 100, 179, 140}},
        {Qt::Key_Down, Qt::ControlModifier, {99, 108, 179, 148}}, // Ctrl: by the grid
        {Qt::Key_Right, Qt::ShiftModifier, {99, 108, 180, 148}},  // Shift: resize
        {Qt::Key_Up, Qt::AltModifier, {99, 108, 180, 148}},       // Alt: nothing
    };
    for (const Case& c : cases) {
        const int before = GraphChanges();
        Key(c.key, c.keys);
        EXPECT_EQ(a->BoundsRect(), c.a) << c.key;
        // No change count is checked for the Alt case, which moves nothing.
        if (c.keys != Qt::AltModifier) {
            EXPECT_EQ(GraphChanges(), before + 1) << "one graph change per key";
        }
    }
    // b received the same steps as a. 300..380 becomes 299..379, the top goes from 100 to 108, and
    // the Shift widening brings the right edge back to 380.
    EXPECT_EQ(b->BoundsRect(), (TRect{299, 108, 380, 148})); // moved along with a
}

TEST_F(InteractionTest, TabWalksTheObjectsAndPanKeysScroll) {
    TGraphNode* a = Node({100, 100, 180, 140});
    Node({300, 100, 380, 140});
    TGraphNode* c = Node({1000, 700, 1100, 760});
    // With nothing selected, Tab selects the first object and Shift+Backtab selects the last one,
    // c. c lies far to the right, so selecting it also scrolls the view.
    Key(Qt::Key_Tab);
    EXPECT_TRUE(a->Selected());
    graph->Document().ClearSelection();
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(c->Selected());
    EXPECT_GT(graph->HorzScrollBar().Position(), 0); // scrolled into view

    // In pan mode the arrow keys scroll by one increment of the matching scroll bar instead of
    // moving objects.
    graph->Document().SetCommandMode(cmPan);
    graph->HorzScrollBar().SetPosition(100);
    graph->VertScrollBar().SetPosition(100);
    Key(Qt::Key_Left);
    EXPECT_EQ(graph->HorzScrollBar().Position(), 100 - graph->HorzScrollBar().Increment());
    Key(Qt::Key_Down);
    EXPECT_EQ(graph->VertScrollBar().Position(), 100 + graph->VertScrollBar().Increment());
    // Tab is not the graph's in pan mode: it selects nothing.
    graph->Document().ClearSelection();
    Key(Qt::Key_Tab);
    EXPECT_EQ(graph->Document().SelectedObjects().Count(), 0);
}

TEST_F(InteractionTest, TabFromAMultipleSelectionSelectsTheNextObjectAlone) {
    TGraphNode* a = Node({100, 100, 180, 140});
    TGraphNode* b = Node({300, 100, 380, 140});
    a->SetSelected(true);
    b->SetSelected(true);
    // From a two-object selection, Tab leaves b as the only selected object and deselects a rather
    // than keeping it.
    Key(Qt::Key_Tab);
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    EXPECT_EQ(graph->Document().SelectedObjects().Count(), 1);
}

TEST_F(InteractionTest, InsertedNodesTakeTheGridOrTheMinimumSize) {
    struct Case {
        int32_t grid;
        bool snap;
        QPoint click;
        TRect bounds;
    };
    // With grid 8 and snapping, the click (103, 205) snaps to (104, 208) and the node is 16 x 16.
    // With grid 20 it snaps to (100, 200) and the node takes the 20 x 20 grid size. Without
    // snapping the node starts at the click itself and is 16 x 16.
    const Case cases[] = {
        {8, true, {103, 205}, {104, 208, 120, 224}},
        {20, true, {103, 205}, {100, 200, 120, 220}},
        {8, false, {103, 205}, {103, 205, 119, 221}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        // Clear empties the document, so each case checks a single new object at index 0.
        graph->Document().Clear();
        graph->Document().SetGridSize(c.grid);
        graph->Document().SetSnapToGrid(c.snap);
        graph->Document().SetCommandMode(cmInsertNode);
        Press(c.click);
        Release(c.click);
        ASSERT_EQ(graph->Document().Objects().Count(), 1);
        EXPECT_EQ(graph->Document().Objects().Items(0)->BoundsRect(), c.bounds);
        // A successful insert returns the control to edit mode and leaves the new node selected.
        EXPECT_EQ(graph->Document().CommandMode(), cmEdit);
        EXPECT_TRUE(graph->Document().Objects().Items(0)->Selected());
    }
    // Outside the page nothing is made and the mode stays.
    graph->Document().SetCommandMode(cmInsertNode);
    Press({10, 10});
    Release({10, 10});
    EXPECT_EQ(graph->Document().Objects().Count(), 1);
    EXPECT_EQ(graph->Document().CommandMode(), cmInsertNode);
}

TEST_F(InteractionTest, EscapePutsAMultiObjectDragBack) {
    TGraphNode* a = Node({100, 100, 180, 140});
    TGraphNode* b = Node({300, 100, 380, 140});
    a->SetSelected(true);
    b->SetSelected(true);
    // Modified is reset so the final check shows that the cancelled drag left no modification
    // behind.
    graph->Document().SetModified(false);
    TakeEvents();
    // The press on a starts a drag of both selected nodes, and the two moves shift them before
    // Escape.
    Press({140, 120});
    fHeld = Qt::LeftButton;
    MoveTo({180, 160});
    MoveTo({200, 200});
    ASSERT_NE(a->BoundsRect(), (TRect{100, 100, 180, 140}));
    // Escape during the drag puts both nodes back, and the release that follows must not apply the
    // move again.
    Key(Qt::Key_Escape);
    Release({200, 200});
    EXPECT_EQ(a->BoundsRect(), (TRect{100, 100, 180, 140}));
    EXPECT_EQ(b->BoundsRect(), (TRect{300, 100, 380, 140})); // the follower too
    const std::vector<std::string> events = TakeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "EndDrag 1 cancelled"), events.end());
    EXPECT_FALSE(graph->Document().Modified());
}

TEST_F(InteractionTest, MarqueeZoomsWithAltInViewOnlyMode) {
    Node({100, 100, 180, 140});
    graph->Document().SetCommandMode(cmViewOnly);
    Drag({90, 90}, {300, 250});
    EXPECT_EQ(graph->Zoom(), 100); // a plain marquee changes nothing there
    EXPECT_EQ(graph->Document().SelectedObjects().Count(), 0);
    // With Alt, the 210 x 160 marked area becomes the new view, which pushes the zoom above 300.
    // Afterwards the marked area is no longer valid.
    Drag({90, 90}, {300, 250}, Qt::AltModifier);
    EXPECT_GT(graph->Zoom(), 300);
    EXPECT_FALSE(graph->ValidMarkedArea());
}

TEST_F(InteractionTest, MarqueeSelectsNodesWithCtrlAndTogglesWithShift) {
    TGraphNode* a = Node({100, 100, 180, 140});
    TGraphNode* b = Node({300, 100, 380, 140});
    TGraphLink* link = Link(a, b);
    // A Ctrl marquee selects only the nodes inside the rectangle, so the link between them stays
    // unselected.
    Drag({60, 60}, {420, 200}, Qt::ControlModifier);
    EXPECT_TRUE(a->Selected());
    EXPECT_TRUE(b->Selected());
    EXPECT_FALSE(link->Selected());

    graph->Document().ClearSelection();
    a->SetSelected(true);
    // A Shift marquee toggles every object inside, links included. a was selected and is dropped,
    // while b and the link are added.
    Drag({60, 60}, {420, 200}, Qt::ShiftModifier);
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    EXPECT_TRUE(link->Selected());

    // A click on the background is a marquee of one point: it clears the selection.
    Press({600, 400});
    Release({600, 400});
    EXPECT_EQ(graph->Document().SelectedObjects().Count(), 0);
}

TEST_F(InteractionTest, DrawsABentLinkWithRightClicksAndHooksItsEnd) {
    TGraphNode* a = Node({100, 100, 180, 140});
    TGraphNode* b = Node({400, 300, 480, 340});
    graph->Document().SetCommandMode(cmInsertLink);
    // In insert-link mode the press on a starts the link at a.
    Press({140, 120});
    fHeld = Qt::LeftButton;
    MoveTo({250, 200});
    MoveTo({300, 120});
    // A right click drops a bend where the end point is and drawing goes on.
    Press({300, 120}, {}, Qt::RightButton);
    Release({300, 120}, {}, Qt::RightButton);
    MoveTo({420, 200});
    MoveTo({440, 320});
    // Releasing over b ends the link on b and returns the control to edit mode.
    Release({440, 320});
    fHeld = Qt::NoButton;
    ASSERT_EQ(graph->Document().ObjectsCount(&TGraphLink::Class()), 1);
    // Index 2 is used because the two nodes come first in the object list.
    auto* link = static_cast<TGraphLink*>(graph->Document().Objects().Items(2));
    EXPECT_EQ(link->Source(), a);
    EXPECT_EQ(link->Target(), b);
    EXPECT_EQ(link->PointCount(), 3);
    // The bend drawn at (300, 120) is snapped to the grid: x 300 becomes 304, and y 120 is already
    // on a grid line.
    EXPECT_EQ(link->Points(1), (TPoint{304, 120})); // on the grid
    EXPECT_EQ(graph->Document().CommandMode(), cmEdit);
}

TEST_F(InteractionTest, PanModeDragsTheViewWithHandCursors) {
    Node({28, 28, 1190, 850}); // content to scroll over
    graph->Document().SetCommandMode(cmPan);
    graph->HorzScrollBar().SetPosition(200);
    graph->VertScrollBar().SetPosition(100);
    MoveTo({300, 300});
    EXPECT_EQ(View()->cursor().shape(), Qt::OpenHandCursor);
    Press({300, 300});
    fHeld = Qt::LeftButton;
    EXPECT_EQ(View()->cursor().shape(), Qt::ClosedHandCursor);
    // Moving the mouse by (-50, -20) adds (50, 20) to the scroll positions, so 200 becomes 250 and
    // 100 becomes 120, since zoom 100 is one pixel per graph unit.
    MoveTo({250, 280}); // the graph follows the mouse
    EXPECT_EQ(graph->HorzScrollBar().Position(), 250);
    EXPECT_EQ(graph->VertScrollBar().Position(), 120);
    Release({250, 280});
    EXPECT_EQ(View()->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(InteractionTest, InsertModesShowTheirOwnCrossCursors) {
    graph->Document().SetCommandMode(cmInsertNode);
    MoveTo({300, 300});
    // The insert-node cursor is a bitmap cursor, and its image must equal the crXHair1 cursor as
    // converted by ToQCursor.
    EXPECT_EQ(View()->cursor().shape(), Qt::BitmapCursor);
    const QImage place = ToQCursor(crXHair1).pixmap().toImage();
    EXPECT_EQ(View()->cursor().pixmap().toImage(), place);
    // The link cursors tell their gestures apart.
    for (const TCursor other : {crXHair2, crXHair3, crXHairLink}) {
        EXPECT_NE(ToQCursor(other).pixmap().toImage(), place) << other;
    }
    EXPECT_NE(ToQCursor(crXHair3).pixmap().toImage(), ToQCursor(crXHairLink).pixmap().toImage());
}

TEST_F(InteractionTest, ObjectUnderTheMouseGetsEnterLeaveClickAndHint) {
    TGraphNode* a = Node({100, 100, 180, 140});
    // The hint holds a short part before the | and a long part after it. OnInfoTip is given only
    // the short part.
    a->SetHint(QStringLiteral("Short|Long help"));
    std::vector<std::string> seen;
    QObject::connect(graph.get(), &TRaroviRovoz::OnObjectMouseEnter, graph.get(),
                     [&seen](TGraphObject*) { seen.push_back("enter"); });
    QObject::connect(graph.get(), &TRaroviRovoz::OnObjectMouseLeave, graph.get(),
                     [&seen](TGraphObject*) { seen.push_back("leave"); });
    QObject::connect(graph.get(), &TRaroviRovoz::OnObjectClick, graph.get(),
                     [&seen](TGraphObject*) { seen.push_back("click"); });
    QString tip;
    QObject::connect(graph.get(), &TRaroviRovoz::OnInfoTip, graph.get(),
                     [&tip](TGraphObject*, QString& text) { tip = text; });
    // Moving over a makes it the object at the cursor and fires the enter signal.
    MoveTo({140, 120});
    EXPECT_EQ(graph->ObjectAtCursor(), a);
    // A ToolTip help event, as Qt sends when the mouse rests, makes the control emit OnInfoTip,
    // whose text the lambda records.
    QHelpEvent help(QEvent::ToolTip, QPoint(140, 120), View()->mapToGlobal(QPoint(140, 120)));
    QApplication::sendEvent(View(), &help);
    EXPECT_EQ(tip, QStringLiteral("Short"));
    Press({140, 120});
    Release({140, 120});
    MoveTo({600, 400});
    EXPECT_EQ(graph->ObjectAtCursor(), nullptr);
    // The expected order is enter on arrival, click on press and release, and leave on moving off.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "click", "leave"}));
}

TEST_F(InteractionTest, ADoubleClickIsOneClickAndOneDoubleClick) {
    Node({100, 100, 180, 140});
    std::vector<std::string> seen;
    QObject::connect(graph.get(), &TRaroviRovoz::OnObjectClick, graph.get(),
                     [&seen](TGraphObject*) { seen.push_back("click"); });
    QObject::connect(graph.get(), &TRaroviRovoz::OnObjectDblClick, graph.get(),
                     [&seen](TGraphObject*) { seen.push_back("double"); });
    // What a widget receives of a double click: the second press comes as the double click.
    const QPoint at(140, 120);
    Press(at);
    Release(at);
    // The event carries LeftButton both as the triggering button and as the held button.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), View()->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &dbl);
    Release(at);
    // The first press and release give the click. The double-click event gives the double without
    // adding a second click.
    EXPECT_EQ(seen, (std::vector<std::string>{"click", "double"}));
    // The next plain click counts again.
    Press(at);
    Release(at);
    // A later click counts as a click again, so no double-click state carries over.
    EXPECT_EQ(seen.back(), "click");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(InteractionTest, WheelNotchesReachTheHandlersOnceEachAndScrollOtherwise) {
    Node({1000, 1400, 1100, 1460}); // room to scroll
    // Every wheel event is at (200, 150) with Ctrl held and carries only a vertical angle delta:
    // positive turns up, negative turns down.
    auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(200, 150), View()->mapToGlobal(QPointF(200, 150)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(View(), &event);
    };
    std::vector<std::string> seen;
    QObject::connect(graph.get(), &TRaroviRovoz::OnMouseWheel, graph.get(),
                     [&seen](TShiftState shift, int32_t delta, const TPoint& pos, bool&) {
                         EXPECT_TRUE(shift.Contains(ssCtrl));
                         EXPECT_EQ(pos, (TPoint{200, 150}));
                         seen.push_back("wheel " + std::to_string(delta));
                     });
    QObject::connect(graph.get(), &TRaroviRovoz::OnMouseWheelDown, graph.get(),
                     [&seen](TShiftState, const TPoint&, bool& handled) {
                         seen.push_back("down");
                         handled = true;
                     });
    QObject::connect(graph.get(), &TRaroviRovoz::OnMouseWheelUp, graph.get(),
                     [&seen](TShiftState, const TPoint&, bool& handled) {
                         seen.push_back("up");
                         handled = true;
                     });
    const int32_t position = graph->VertScrollBar().Position();
    // A touchpad's small steps make one notch only once they add up to 120.
    wheel(-40);
    wheel(-40);
    EXPECT_TRUE(seen.empty());
    // The third -40 brings the sum to -120, which is one notch. It is reported to OnMouseWheel as
    // -120 and then to OnMouseWheelDown.
    wheel(-40);
    EXPECT_EQ(seen, (std::vector<std::string>{"wheel -120", "down"}));
    seen.clear();
    // A single event of 240 holds two notches, and each is reported on its own as 120 followed by
    // up.
    wheel(240);
    EXPECT_EQ(seen, (std::vector<std::string>{"wheel 120", "up", "wheel 120", "up"}));
    EXPECT_EQ(graph->VertScrollBar().Position(), position); // handled: nothing scrolled

    // With the down handler gone, nothing marks the notch as handled, so the view scrolls down
    // instead.
    QObject::disconnect(graph.get(), &TRaroviRovoz::OnMouseWheelDown, nullptr, nullptr);
    wheel(-120);
    EXPECT_GT(graph->VertScrollBar().Position(), position);
}

TEST_F(InteractionTest, TheControlsPopupMenuShowsWhenNothingElseTookTheClick) {
    QMenu menu;
    menu.addAction(QStringLiteral("Paste"));
    graph->SetPopupMenu(&menu);
    // With nothing selected and no OnContextPopup handler, a right click on the background shows
    // the control's own popup menu.
    ContextMenuAt({600, 400});
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    QObject::connect(graph.get(), &TRaroviRovoz::OnContextPopup, graph.get(),
                     [](const TPoint&, bool& handled) { handled = true; });
    // A handler that sets handled keeps that menu from showing.
    ContextMenuAt({600, 400});
    EXPECT_FALSE(menu.isVisible());
}

// Records the status tips that reach the watched widget.
class TStatusTipRecorder : public QObject {
public:
    // Returns false so the event still reaches the widget; the filter only observes.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StatusTip) {
            // Empty tips are recorded too, which lets the test see the status text being cleared.
            tips.push_back(static_cast<QStatusTipEvent*>(event)->tip());
        }
        return false;
    }
    QStringList tips;
};

TEST_F(InteractionTest, HoveringPublishesTheWholeHintAndTipsShowUserTextAsTyped) {
    TGraphNode* a = Node({100, 100, 180, 140});
    a->SetHint(QStringLiteral("Short|Long text"));
    TGraphNode* b = Node({300, 100, 380, 140});
    b->SetHint(QStringLiteral("Link: <b>x</b>"));
    TStatusTipRecorder recorder;
    // The filter sits on the control, not on the viewport, so it records the tips that reach the
    // control.
    graph->installEventFilter(&recorder);
    MoveTo({140, 120});
    MoveTo({600, 400});
    // The status tip carries the whole hint, including the | and the long part. Leaving a
    // publishes an empty tip.
    EXPECT_EQ(recorder.tips, (QStringList{QStringLiteral("Short|Long text"), QString()}));

    MoveTo({340, 120});
    QHelpEvent help(QEvent::ToolTip, QPoint(340, 120), View()->mapToGlobal(QPoint(340, 120)));
    QApplication::sendEvent(View(), &help);
    ASSERT_TRUE(QToolTip::isVisible());
    // Converting the tooltip back from HTML must give the literal hint with its angle brackets, so
    // the text is shown as typed rather than read as markup.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(),
              QStringLiteral("Link: <b>x</b>"));
    QToolTip::hideText();
}

TEST_F(InteractionTest, AnInteractiveSessionLeavesAPictureAtEveryStep) {
    int step = 0;
    std::vector<QImage> shots;
    // processEvents first handles pending events such as repaints, so grab shows the state after
    // the last step. Each shot is also saved as session-N.
    auto shoot = [&] {
        QApplication::processEvents();
        shots.push_back(graph->grab().toImage());
        test::SaveTestImage(shots.back(), QStringLiteral("session-%1").arg(++step));
    };
    shoot();
    graph->Document().SetCommandMode(cmInsertNode);
    Drag({120, 120}, {200, 170});
    shoot();
    // Insert-node mode is set again because a finished insert returns the control to edit mode.
    graph->Document().SetCommandMode(cmInsertNode);
    Drag({400, 240}, {500, 300});
    shoot();
    ASSERT_EQ(graph->Document().Objects().Count(), 2);
    graph->Document().SetCommandMode(cmInsertLink);
    // Drags from inside the first node to inside the second, which draws a straight link with two
    // points.
    Drag({160, 145}, {450, 270});
    shoot();
    ASSERT_EQ(graph->Document().Objects().Count(), 3);
    const auto* first = dynamic_cast<TGraphNode*>(graph->Document().Objects().Items(0));
    const auto* second = dynamic_cast<TGraphNode*>(graph->Document().Objects().Items(1));
    const auto* link = dynamic_cast<TGraphLink*>(graph->Document().Objects().Items(2));
    ASSERT_TRUE(first != nullptr && second != nullptr && link != nullptr);
    ASSERT_EQ(link->Target(), second);
    ASSERT_EQ(link->PointCount(), 2);
    const TRect before = second->BoundsRect();
    // (450, 270) lies inside the second node, which spans 400..500 by 240..300, so the press picks
    // up the node rather than the link.
    Drag({450, 270}, {550, 400}); // drags the second node; the link follows
    shoot();
    // The link's end sits on the moved node's outline, where the line between the
    // two centres leaves it.
    const TRect after = second->BoundsRect();
    EXPECT_NE(after.Left, before.Left);
    EXPECT_NE(after.Top, before.Top);
    const TPoint end = link->Points(link->PointCount() - 1);
    // The end must lie on one of the moved node's four edges, corners included.
    const bool onSide = (end.X == after.Left || end.X == after.Right) && end.Y >= after.Top &&
                        end.Y <= after.Bottom;
    const bool onTopOrBottom = (end.Y == after.Top || end.Y == after.Bottom) &&
                               end.X >= after.Left && end.X <= after.Right;
    EXPECT_TRUE(onSide || onTopOrBottom)
        << "end (" << end.X << ", " << end.Y << ") is off the node at (" << after.Left << ", "
        << after.Top << ", " << after.Right << ", " << after.Bottom << ")";
    const TPoint from = first->Center();
    const TPoint to = second->Center();
    const double dx = to.X - from.X;
    const double dy = to.Y - from.Y;
    // cross is the 2D cross product of the centre-to-centre direction and the vector from the
    // first centre to the end. Divided by the direction's length, it gives the end's distance from
    // that line, which may be at most 1.5 to allow for integer points.
    const double cross = dx * (end.Y - from.Y) - dy * (end.X - from.X);
    EXPECT_LE(std::abs(cross) / std::hypot(dx, dy), 1.5)
        << "end (" << end.X << ", " << end.Y << ") is off the line between the centres";
    // A plain marquee over all three objects selects every one of them, the link included.
    Drag({60, 60}, {700, 500}); // marquee over everything
    shoot();
    EXPECT_EQ(graph->Document().SelectedObjects().Count(), 3);
    // Every step must have changed the picture compared with the shot before it.
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_NE(shots[i], shots[i - 1]) << "step " << i;
    }
}

} // namespace
} // namespace zov
