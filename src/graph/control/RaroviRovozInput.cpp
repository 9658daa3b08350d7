// Mouse and keyboard: selecting, dragging, marquee, panning, inserting, hints and
// the context menu.
#include "RaroviRovoz.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"
#include "platform/types/UpdateBracket.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace zov {

namespace {

// Builds one shift set from Qt's modifiers and held buttons; other modifiers and buttons are
// dropped. For example, Ctrl held during a left drag gives {ssCtrl, ssLeft}.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier) {
        shift.Include(ssShift);
    }
    if (modifiers & Qt::AltModifier) {
        shift.Include(ssAlt);
    }
    if (modifiers & Qt::ControlModifier) {
        shift.Include(ssCtrl);
    }
    if (buttons & Qt::LeftButton) {
        shift.Include(ssLeft);
    }
    if (buttons & Qt::RightButton) {
        shift.Include(ssRight);
    }
    if (buttons & Qt::MiddleButton) {
        shift.Include(ssMiddle);
    }
    return shift;
}

// Only the left, right and middle buttons map; for any other button it returns false and leaves
// button unset, and every caller then drops the event.
bool ButtonOf(Qt::MouseButton qtButton, TMouseButton& button) {
    switch (qtButton) {
    case Qt::LeftButton:
        button = mbLeft;
        return true;
    case Qt::RightButton:
        button = mbRight;
        return true;
    case Qt::MiddleButton:
        button = mbMiddle;
        return true;
    default:
        return false;
    }
}

// The key codes objects and the key map know; 0 for keys they have no use for.
uint16_t VirtualKeyOf(const QKeyEvent& event) {
    switch (event.key()) {
    // Qt reports Shift+Tab as Key_Backtab; mapping it to VK_TAB lets ApplyKeyMap read the
    // direction from ssShift instead.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        // Letters and digits share their codes with the virtual keys.
        return event.key() >= Qt::Key_0 && event.key() <= Qt::Key_Z
                   ? static_cast<uint16_t>(event.key())
                   : 0;
    }
}

// Orders the corners whatever way the drag went: (10,50) and (30,20) give {10,20,30,50}.
// SetMarquee counts a rectangle with Right < Left as no marquee at all.
TRect Normalized(const TPoint& a, const TPoint& b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

bool InsertMode(TGraphCommandMode mode) {
    return mode == cmInsertNode || mode == cmInsertLink;
}

// The names of the steps the mouse and the keys make.
constexpr const char* kStepMove = "Move";
constexpr const char* kStepResize = "Resize";
constexpr const char* kStepEditLink = "Edit Link";
constexpr const char* kStepInsertNode = "Insert Node";
constexpr const char* kStepInsertLink = "Insert Link";

// What dragging by a hit-test code does to the object.
const char* DragStepName(const TGraphObject& object, THitTest hitTest) {
    // Body or caption hits move the object; any other hit code edits a link's points or resizes a
    // node.
    if ((hitTest & (hcBody | hcCaption)) != 0) {
        return kStepMove;
    }
    return object.IsLink() ? kStepEditLink : kStepResize;
}

} // namespace

// ---- Qt's events ----

void TRaroviRovoz::mousePressEvent(QMouseEvent* event) {
    // Cleared on each press, so a flag left by a double click whose release went elsewhere cannot
    // swallow the next real click.
    fReleaseEndsDoubleClick = false;
    TMouseButton button;
    // Presses of other buttons never reach MouseDown.
    if (ButtonOf(event->button(), button)) {
        const QPoint pos = event->position().toPoint();
        MouseDown(button, ShiftStateOf(event->modifiers(), event->buttons()), pos.x(), pos.y());
    }
}

void TRaroviRovoz::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    MouseMove(ShiftStateOf(event->modifiers(), event->buttons()), pos.x(), pos.y());
}

void TRaroviRovoz::mouseReleaseEvent(QMouseEvent* event) {
    TMouseButton button;
    if (!ButtonOf(event->button(), button)) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    MouseUp(button, ShiftStateOf(event->modifiers(), event->buttons()), pos.x(), pos.y());
    // The release that ends a double click is no click of its own.
    if (button == mbLeft && !std::exchange(fReleaseEndsDoubleClick, false) &&
        viewport()->rect().contains(pos)) {
        // A left release outside the viewport is no click. Click reports the first selected
        // object, not the object under the mouse.
        Click();
    }
}

// As the classic window does it: the double click first, then a press marked double.
void TRaroviRovoz::mouseDoubleClickEvent(QMouseEvent* event) {
    TMouseButton button;
    if (!ButtonOf(event->button(), button)) {
        return;
    }
    // The flag is set before DblClick, so the release that follows skips Click, and DblClick comes
    // before the press that MouseDown sees.
    if (button == mbLeft) {
        fReleaseEndsDoubleClick = true;
        DblClick();
    }
    TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    // ssDouble makes plainLeft false in MouseDown, so the second press starts no pan, marquee or
    // insertion.
    shift.Include(ssDouble);
    const QPoint pos = event->position().toPoint();
    MouseDown(button, shift, pos.x(), pos.y());
    // A dialog the double click opened took the button's release: the gesture the
    // press began ends here, or its step would stay open.
    if (!QGuiApplication::mouseButtons().testFlag(event->button())) {
        // The synthetic release is a plain one, without ssDouble.
        shift.Exclude(ssDouble);
        MouseUp(button, shift, pos.x(), pos.y());
    }
}

void TRaroviRovoz::wheelEvent(QWheelEvent* event) {
    constexpr int32_t kWheelDelta = 120; // one notch
    // Partial wheel movement carries over between events. Touchpad deltas of 40, 40 and 50 add up
    // to 130: one notch of 120 is dispatched and 10 is kept.
    fWheelAccumulator += event->angleDelta().y();
    const QPoint pos = event->position().toPoint();
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    bool handled = false;
    const bool notched = std::abs(fWheelAccumulator) >= kWheelDelta;
    while (std::abs(fWheelAccumulator) >= kWheelDelta) {
        const int32_t delta = fWheelAccumulator > 0 ? kWheelDelta : -kWheelDelta;
        fWheelAccumulator -= delta;
        // The call comes before the ||, so every notch is dispatched even after an earlier one was
        // handled; a 240 event gives two calls.
        handled = DoMouseWheel(shift, delta, {pos.x(), pos.y()}) || handled;
    }
    // Movement short of a notch waits for the rest while a handler may take the notch.
    const bool hooked =
        isSignalConnected(QMetaMethod::fromSignal(&TRaroviRovoz::OnMouseWheel)) ||
        isSignalConnected(QMetaMethod::fromSignal(&TRaroviRovoz::OnMouseWheelDown)) ||
        isSignalConnected(QMetaMethod::fromSignal(&TRaroviRovoz::OnMouseWheelUp));
    // When nothing took the event, the scroll area scrolls as usual.
    if (handled || (hooked && !notched && event->angleDelta().y() != 0)) {
        event->accept();
    } else {
        QAbstractScrollArea::wheelEvent(event);
    }
}

// Keys reach the graph before Qt moves the focus with Tab.
bool TRaroviRovoz::event(QEvent* event) {
    // A key HandleKey does not take goes on to the base class, where Tab moves the focus and other
    // keys reach keyPressEvent.
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

bool TRaroviRovoz::HandleKey(QKeyEvent* event) {
    // Runs even with the key map off, so a modifier press updates the cursor that the object under
    // the mouse chooses.
    RefreshCursor();
    if (!fDefaultKeyMap) {
        return false;
    }
    uint16_t key = VirtualKeyOf(*event);
    // Keys mapped to 0 never reach ApplyKeyMap.
    return key != 0 && ApplyKeyMap(key, ShiftStateOf(event->modifiers(), Qt::NoButton));
}

// Keys the graph did not use go to the window around it; the scroll area's own
// arrow-key scrolling does not apply.
void TRaroviRovoz::keyPressEvent(QKeyEvent* event) {
    event->ignore();
}

void TRaroviRovoz::keyReleaseEvent(QKeyEvent* event) {
    event->ignore();
    // Releasing a modifier such as Shift also updates the cursor the object under the mouse shows.
    RefreshCursor();
}

void TRaroviRovoz::contextMenuEvent(QContextMenuEvent* event) {
    bool handled = false;
    // A handler gets the first chance; fPopupMenu is the fallback, opened at the event's screen
    // position.
    ChooseContextMenu({event->pos().x(), event->pos().y()}, handled);
    if (!handled && fPopupMenu != nullptr) {
        fPopupMenu->popup(event->globalPos());
        handled = true;
    }
    if (handled) {
        event->accept();
    } else {
        // An ignored event goes on to the parent widget.
        event->ignore();
    }
}

void TRaroviRovoz::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    RepaintHiddenSelection();
}

void TRaroviRovoz::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    RepaintHiddenSelection();
}

// The handles show only with the focus when the selection hides.
void TRaroviRovoz::RepaintHiddenSelection() {
    if (fHideSelection) {
        InvalidateSelectionHandles();
    }
}

// Handles reach beyond the objects by up to the marker size.
void TRaroviRovoz::InvalidateSelectionHandles() {
    // With nothing selected there is nothing to repaint.
    if (fDocument.SelectedObjects().Count() > 0) {
        const TRect bounds = fDocument.SelectionBounds();
        // With a marker size of 5 and bounds (10,10,50,40), the repainted area is (5,5,55,45).
        InvalidateRect({bounds.Left - fDocument.MarkerSize(), bounds.Top - fDocument.MarkerSize(),
                        bounds.Right + fDocument.MarkerSize(),
                        bounds.Bottom + fDocument.MarkerSize()});
    }
}

bool TRaroviRovoz::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        // When no hint is shown, the base class handles the event.
        if (ShowObjectHint(help->pos(), help->globalPos())) {
            return true;
        }
        break;
    }
    case QEvent::Leave:
        // A drag holds the mouse: leaving the window does not end what is under it.
        if (QGuiApplication::mouseButtons() == Qt::NoButton) {
            // Once the mouse has left with no button held, no object stays under it and the cursor
            // goes back to the default.
            SetObjectUnderMouse(nullptr);
            SetScreenCursor(crDefault);
        }
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---- Mouse ----

void TRaroviRovoz::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    // The press takes the focus, so the key map applies next and selection handles hidden without
    // focus appear.
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    emit OnMouseDown(button, shift, x, y);
    TPoint pt = ClientToGraph(x, y);
    // During a drag the object under the mouse stays the one it was.
    FollowObjectUnderMouse(pt);
    const bool plainLeft = button == mbLeft && !shift.Contains(ssDouble);
    // Closes a step that an earlier gesture left open once its drag has ended, before the next
    // step begins.
    SettleGesture();
    // A step begins only on a left press with no drag running. Insert modes begin one with no
    // object; edit mode begins one only for a selectable object, which is captured before the
    // press changes it.
    if (button == mbLeft && fDocument.DragSource() == nullptr) {
        if (fDocument.CommandMode() == cmInsertNode) {
            BeginGesture(QString::fromLatin1(kStepInsertNode), nullptr);
        } else if (fDocument.CommandMode() == cmInsertLink) {
            BeginGesture(QString::fromLatin1(kStepInsertLink), nullptr);
        } else if (fDocument.CommandMode() == cmEdit && fObjectAtCursor != nullptr &&
                   fObjectAtCursor->Options().Contains(goSelectable)) {
            BeginGesture(QString::fromLatin1(fObjectAtCursor->IsLink() ? kStepEditLink : kStepMove),
                         fObjectAtCursor);
        }
    }
    switch (fDocument.CommandMode()) {
    case cmPan:
        if (plainLeft) {
            fPanPoint = {x, y};
            SetScreenCursor(crHandGrab);
        }
        break;
    case cmInsertNode:
    case cmInsertLink:
        // A drag that is still running in insert mode takes the press.
        if (fDocument.DragSource() != nullptr) {
            fDocument.DragSource()->MouseDown(button, shift, pt);
        } else if (plainLeft) {
            const TGraphObjectClass* cls = fDocument.CommandMode() == cmInsertNode
                                               ? fDocument.DefaultNodeClass()
                                               : fDocument.DefaultLinkClass();
            TGraphObject* object =
                PlaceNewObject(pt, cls, fDocument.SnapToGrid() != shift.Contains(ssCtrl));
            if (object != nullptr) {
                object->SetSelected(true);
                object->MouseDown(button, shift, pt);
                // PlaceNewObject moved pt to where the drag goes on, so the mouse is put there. An
                // object that did not become the drag source is finished: the mode returns to
                // cmEdit and the change is noted.
                if (object == fDocument.DragSource()) {
                    SetCursorPos(pt);
                } else {
                    fDocument.SetCommandMode(cmEdit);
                    fDocument.NoteObjectChange(object, {gcData});
                }
                SetObjectUnderMouse(object);
            }
        }
        break;
    case cmEdit:
    case cmViewOnly:
        // In view-only mode, and on objects that are not selectable, a left press starts a marquee
        // instead.
        if (fObjectAtCursor != nullptr && fDocument.CommandMode() != cmViewOnly &&
            fObjectAtCursor->Options().Contains(goSelectable)) {
            fObjectAtCursor->MouseDown(button, shift, pt);
        } else if (plainLeft) {
            fMarqueeStart = pt;
            fMarqueeEnd = pt;
            // A one-point rectangle passes SetMarquee's check, so fValidMarkedArea turns on and
            // the following moves and release go to the marquee.
            SetMarquee({pt.X, pt.Y, pt.X, pt.Y});
            SetScreenCursor(crCross);
        }
        break;
    }
}

void TRaroviRovoz::MouseMove(TShiftState shift, int32_t x, int32_t y) {
    const TPoint pt = ClientToGraph(x, y);
    FollowObjectUnderMouse(pt);
    if (fDocument.CommandMode() == cmPan) {
        if (shift.Contains(ssLeft)) {
            // The graph follows the mouse.
            if (fHorzScrollBar->IsScrollBarVisible()) {
                // The scroll position moves by the mouse's travel since the last move. Going from
                // x=100 to x=90 raises the horizontal position by 10, so the graph follows the
                // mouse.
                fHorzScrollBar->SetPosition(fHorzScrollBar->Position() + fPanPoint.X - x);
            }
            if (fVertScrollBar->IsScrollBarVisible()) {
                fVertScrollBar->SetPosition(fVertScrollBar->Position() + fPanPoint.Y - y);
            }
            // Stored on each move so each delta counts only the latest step.
            fPanPoint = {x, y};
        } else {
            SetScreenCursor(crHandFlat);
        }
    } else if (fValidMarkedArea) {
        fMarqueeEnd = pt;
        SetMarquee(Normalized(fMarqueeStart, fMarqueeEnd));
        // Dragging the marquee past the client's edge scrolls the view after it.
        ScrollInView(fMarqueeEnd);
    } else if (fObjectAtCursor != nullptr && fDocument.CommandMode() != cmViewOnly) {
        // Captures the dragged objects before the object's MouseMove changes them, once per
        // gesture.
        CaptureDrag();
        fObjectAtCursor->MouseMove(shift, pt);
    } else {
        // With no object under the mouse, the cursor is a cross-hair in insert modes and the
        // document's cursor otherwise.
        SetScreenCursor(InsertMode(fDocument.CommandMode()) ? crXHair1 : fDocument.Cursor());
    }
    emit OnMouseMove(shift, x, y);
}

void TRaroviRovoz::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    const TPoint pt = ClientToGraph(x, y);
    FollowObjectUnderMouse(pt);
    if (fDocument.CommandMode() == cmPan) {
        if (button == mbLeft) {
            SetScreenCursor(crHandFlat);
        }
    } else if (fValidMarkedArea) {
        // Kept before SetMarquee(EmptyMarkedArea) below replaces fMarkedArea.
        const TRect area = fMarkedArea;
        if (shift.Contains(ssAlt)) {
            // With Alt the marquee zooms. A marquee with zero width or height, as a click without
            // dragging leaves, is skipped.
            if (area.Width() != 0 && area.Height() != 0) {
                ZoomRect(area);
            }
        } else if (fDocument.CommandMode() == cmEdit) {
            // Shift is passed on to ToggleSelection, and Ctrl limits the toggle to nodes. Only
            // edit mode selects this way.
            fDocument.ToggleSelection(area, shift.Contains(ssShift),
                                      shift.Contains(ssCtrl) ? &TGraphNode::AbstractClass()
                                                             : nullptr);
        }
        SetMarquee(EmptyMarkedArea);
        SetScreenCursor(fDocument.Cursor());
    } else if (fObjectAtCursor != nullptr && fDocument.CommandMode() != cmViewOnly) {
        fObjectAtCursor->MouseUp(button, shift, pt);
    } else {
        SetScreenCursor(fDocument.Cursor());
    }
    emit OnMouseUp(button, shift, x, y);
    // OnMouseUp is emitted before the step is settled; the step stays open while a drag source
    // remains.
    SettleGesture();
}

// Clears fDragCaptured, so that CaptureDrag records the dragged objects once in the new step.
void TRaroviRovoz::BeginGesture(const QString& name, TGraphObject* pressed) {
    fHistory.BeginStep(name);
    fGestureStep = true;
    fDragCaptured = false;
    if (pressed != nullptr) {
        fHistory.Capture(*pressed);
    }
}

// A drag that outlives the release keeps its step open until a later press, release or key finds
// no drag source.
void TRaroviRovoz::SettleGesture() {
    if (fGestureStep && fDocument.DragSource() == nullptr) {
        fGestureStep = false;
        fHistory.EndStep();
    }
}

void TRaroviRovoz::CaptureDrag() {
    // Captures once per gesture, and only when a step is open and a drag exists.
    if (fGestureStep && !fDragCaptured && fDocument.DragSource() != nullptr) {
        fDragCaptured = true;
        fHistory.Capture(fDocument.DraggingObjects());
        // In insert modes the step keeps its "Insert Node" or "Insert Link" name; otherwise the
        // hit test renames it.
        if (!InsertMode(fDocument.CommandMode())) {
            fHistory.SetStepName(QString::fromLatin1(
                DragStepName(*fDocument.DragSource(), fDocument.DragHitTest())));
        }
    }
}

void TRaroviRovoz::Click() {
    if (fDocument.SelectedObjects().Count() > 0) {
        DoObjectClick(fDocument.SelectedObjects().Items(0));
    } else {
        emit OnClick();
    }
}

void TRaroviRovoz::DblClick() {
    // A double click during a drag reports nothing.
    if (fDocument.DragSource() != nullptr) {
        return;
    }
    if (fDocument.SelectedObjects().Count() > 0) {
        DoObjectDblClick(fDocument.SelectedObjects().Items(0));
    } else {
        emit OnDblClick();
    }
}

void TRaroviRovoz::SetMarquee(const TRect& rect) {
    // An unchanged rectangle causes no repaint.
    if (rect == fMarkedArea) {
        return;
    }
    // The old area is repainted before the new one is set, so no marquee outline stays behind.
    if (fValidMarkedArea) {
        InvalidateRect(fMarkedArea);
    }
    fMarkedArea = rect;
    fValidMarkedArea = rect.Right >= rect.Left && rect.Bottom >= rect.Top;
    UpdateScrollRanges();
    if (fValidMarkedArea) {
        InvalidateRect(rect);
    }
}

// pt is read and also written: on success it becomes the point where a drag goes on, which is the
// last point of the link or the node's bottom-right corner.
TGraphObject* TRaroviRovoz::PlaceNewObject(TPoint& pt, const TGraphObjectClass* cls, bool snap) {
    if (cls == nullptr) {
        return nullptr;
    }
    if (cls->IsLink) {
        TGraphLink* link = nullptr;
        // A link starts from the object under pt if InsertLink accepts it there; otherwise it
        // becomes a free link made of two equal points, if pt lies within bounds.
        if (TGraphObject* source = fDocument.FindObjectAt(pt.X, pt.Y)) {
            const TPoint at[] = {pt};
            link = fDocument.InsertLink(source, at, nullptr, cls);
        }
        if (link == nullptr) {
            if (snap) {
                pt = fDocument.SnapPoint(pt);
            }
            if (fDocument.GraphConstraints().WithinBounds(std::span<const TPoint>(&pt, 1))) {
                const TPoint ends[] = {pt, pt};
                link = fDocument.InsertLink(ends, cls);
            }
        }
        if (link != nullptr) {
            pt = link->Points(link->PointCount() - 1);
        }
        return link;
    }
    if (snap) {
        pt = fDocument.SnapPoint(pt);
    }
    if (!fDocument.GraphConstraints().WithinBounds(std::span<const TPoint>(&pt, 1))) {
        return nullptr;
    }
    int32_t size = fDocument.MinNodeSize();
    // Snapped nodes are sized in grid cells. With a grid of 32 and a minimum of 20 the size is 32;
    // with a grid of 8 and a minimum of 20 it is (20/8+1)*8 = 24; with a grid of 8 and a minimum
    // of 16 it stays 16.
    if (fDocument.SnapToGrid() && fDocument.GridSize() >= fDocument.MinNodeSize()) {
        size = fDocument.GridSize();
    } else if (fDocument.SnapToGrid() && fDocument.MinNodeSize() % fDocument.GridSize() != 0) {
        size = (fDocument.MinNodeSize() / fDocument.GridSize() + 1) * fDocument.GridSize();
    }
    TPoint corner{pt.X + size, pt.Y + size};
    // Near the page edge the corner is confined, so the node can come out smaller than size.
    fDocument.GraphConstraints().ConfinePt(corner);
    TGraphNode* node = fDocument.InsertNode({pt.X, pt.Y, corner.X, corner.Y}, cls);
    if (node != nullptr) {
        pt = node->BoundsRect().BottomRight();
    }
    return node;
}

// ---- Object under the mouse, hints, context menu ----

void TRaroviRovoz::FollowObjectUnderMouse(const TPoint& pt) {
    if (fDocument.DragSource() == nullptr) {
        SetObjectUnderMouse(fDocument.FindObjectAt(pt.X, pt.Y));
    }
}

void TRaroviRovoz::RefreshCursor() {
    // Sends the object a fresh MouseMove with the current modifiers, so its cursor follows key
    // changes. It does nothing during a drag, in view-only mode, with no object, or when the mouse
    // is outside the viewport.
    if (fDocument.DragSource() != nullptr || fObjectAtCursor == nullptr ||
        fDocument.CommandMode() == cmViewOnly) {
        return;
    }
    const QPoint client = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(client)) {
        fObjectAtCursor->MouseMove(
            ShiftStateOf(QGuiApplication::queryKeyboardModifiers(), Qt::NoButton),
            ClientToGraph(client.x(), client.y()));
    }
}

bool TRaroviRovoz::ShowObjectHint(const QPoint& clientPos, const QPoint& globalPos) {
    const TPoint pt = ClientToGraph(clientPos.x(), clientPos.y());
    TGraphObject* object = fDocument.FindObjectAt(pt.X, pt.Y);
    // There is no tip unless OnInfoTip has a handler, the object has a hint, or its shown text is
    // shortened.
    if (object == nullptr ||
        (!isSignalConnected(QMetaMethod::fromSignal(&TRaroviRovoz::OnInfoTip)) &&
         object->Hint().isEmpty() && object->Text() == object->TextToShow())) {
        return false;
    }
    // The short part of a "short|long" hint; the full caption when it was shortened.
    QString text = object->Hint().section(QLatin1Char('|'), 0, 0);
    if (text.isEmpty() && object->Text() != object->TextToShow()) {
        text = object->Text();
    }
    emit OnInfoTip(object, text);
    // If the text is empty after the signal, no tip is shown and the base class handles the event.
    if (text.isEmpty()) {
        return false;
    }
    const TRect visual = object->VisualRect();
    const TPoint topLeft = GraphToClient(visual.Left, visual.Top);
    const TPoint bottomRight = GraphToClient(visual.Right, visual.Bottom);
    // User text is never markup: shown as typed, "<b>" included.
    QToolTip::showText(globalPos, Qt::convertFromPlainText(text), viewport(),
                       QRect(QPoint(topLeft.X, topLeft.Y), QPoint(bottomRight.X, bottomRight.Y)));
    return true;
}

void TRaroviRovoz::ChooseContextMenu(const TPoint& mousePos, bool& handled) {
    // During a drag no menu opens, and reporting it handled keeps the caller's fallback menu shut
    // too.
    if (fDocument.DragSource() != nullptr) {
        handled = true;
        return;
    }
    // The order is the object signal for the first selected object, then fObjectPopupMenu, then
    // OnContextPopup. The caller's fPopupMenu comes last.
    if (fDocument.SelectedObjects().Count() > 0) {
        DoObjectContextPopup(fDocument.SelectedObjects().Items(0), mousePos, handled);
        if (!handled && fObjectPopupMenu != nullptr) {
            fObjectPopupMenu->popup(viewport()->mapToGlobal(QPoint(mousePos.X, mousePos.Y)));
            handled = true;
        }
    }
    if (!handled) {
        emit OnContextPopup(mousePos, handled);
    }
}

bool TRaroviRovoz::DoMouseWheel(TShiftState shift, int32_t wheelDelta, const TPoint& mousePos) {
    bool handled = false;
    emit OnMouseWheel(shift, wheelDelta, mousePos, handled);
    if (!handled) {
        // Negative deltas go down and any other delta goes up; wheelEvent only ever passes ±120.
        handled =
            wheelDelta < 0 ? DoMouseWheelDown(shift, mousePos) : DoMouseWheelUp(shift, mousePos);
    }
    return handled;
}

bool TRaroviRovoz::DoMouseWheelDown(TShiftState shift, const TPoint& mousePos) {
    bool handled = false;
    emit OnMouseWheelDown(shift, mousePos, handled);
    return handled;
}

bool TRaroviRovoz::DoMouseWheelUp(TShiftState shift, const TPoint& mousePos) {
    bool handled = false;
    emit OnMouseWheelUp(shift, mousePos, handled);
    return handled;
}

void TRaroviRovoz::DoObjectClick(TGraphObject* object) {
    emit OnObjectClick(object);
}

void TRaroviRovoz::DoObjectDblClick(TGraphObject* object) {
    emit OnObjectDblClick(object);
}

void TRaroviRovoz::DoObjectContextPopup(TGraphObject* object, const TPoint& mousePos,
                                        bool& handled) {
    emit OnObjectContextPopup(object, mousePos, handled);
}

// ---- Keys ----

bool TRaroviRovoz::ApplyKeyMap(uint16_t& key, TShiftState shift) {
    // During a drag, keys go only to the drag source. The drag is captured first, the constraints
    // are aimed at the dragged bounds, and the step closes if the key ended the drag.
    if (fDocument.DragSource() != nullptr) {
        CaptureDrag();
        fDocument.GraphConstraints().SetSourceRect(fDocument.DraggingBounds());
        const bool used = fDocument.DragSource()->KeyPress(key, shift);
        SettleGesture();
        return used;
    }
    bool used = false;
    // Selected objects get keys only in edit and insert modes.
    if (fDocument.CommandMode() == cmEdit || InsertMode(fDocument.CommandMode())) {
        // Every selected object moves by the same offset, confined for the whole
        // selection; objects may go away while they handle the key.
        auto press = [&] {
            fDocument.GraphConstraints().SetSourceRect(fDocument.SelectionBounds());
            WithUpdate(fDocument, [&] {
                for (TGraphObject* object = fDocument.SelectedObjects().First(); object != nullptr;
                     object = fDocument.SelectedObjects().Next()) {
                    TListEnumGuard keep(fDocument.SelectedObjects());
                    used = object->KeyPress(key, shift) || used;
                }
            });
        };
        // Arrow keys move (Shift: resize) the selection; a run of them is one step.
        if (key >= VK_LEFT && key <= VK_DOWN && fDocument.SelectedObjects().Count() > 0) {
            const bool resize = shift.Contains(ssShift);
            fHistory.Record(
                QString::fromLatin1(resize ? kStepResize : kStepMove),
                [&] {
                    // Captures the selection inside the recorded action, before any object moves;
                    // Move and Resize runs merge separately.
                    fHistory.Capture(fDocument.SelectedObjects());
                    press();
                },
                resize ? TStepMerge::KeyResize : TStepMerge::KeyMove);
        } else {
            press();
        }
    }
    // A key any object used goes no further.
    if (used) {
        return true;
    }
    const bool pan = fDocument.CommandMode() == cmPan;
    auto scroll = [&](TGraphScrollBar& bar, int32_t direction) {
        if (pan && bar.IsScrollBarVisible()) {
            bar.SetPosition(bar.Position() + direction * bar.Increment());
        }
        // In pan mode, arrows are taken even when the bar is hidden; in other modes they go
        // unused.
        return pan;
    };
    switch (key) {
    case VK_TAB:
        // Tab is given back in pan and view-only modes so Qt moves the focus; otherwise Shift+Tab
        // selects backwards.
        if (pan || fDocument.CommandMode() == cmViewOnly) {
            return false;
        }
        SelectNextObject(shift.Contains(ssShift));
        return true;
    case VK_LEFT:
        return scroll(*fHorzScrollBar, -1);
    case VK_RIGHT:
        return scroll(*fHorzScrollBar, 1);
    case VK_UP:
        return scroll(*fVertScrollBar, -1);
    case VK_DOWN:
        return scroll(*fVertScrollBar, 1);
    default:
        return false;
    }
}

} // namespace zov
