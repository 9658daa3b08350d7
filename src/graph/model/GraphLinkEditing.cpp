// A link under the mouse: hit testing, editing its points and dragging.
#include "Geometry.h"
#include "GraphConstraints.h"
#include "GraphLink.h"

#include <QScopeGuard>

namespace zov {

// ---- Hit testing --------------------------------------------------------------------------

THitTest TGraphLink::LocalHitTest(const TPoint& pt) const {
    // Handles are squares of HandleSize around each point, and the same value is the distance
    // tolerance for a segment hit.
    const int32_t r = HandleSize();
    // Points are scanned from last to first, and all points before any segment. Where handles
    // overlap, the later point wins, and a click on a point's handle never reads as its segment.
    // An unselected link reports only hcBody, with no point index.
    for (int32_t i = PointCount() - 1; i >= 0; --i) {
        if (PtInRect(SquareAround(fPoints[static_cast<size_t>(i)], r), pt)) {
            return Selected() ? PointHitTest(i, hcPoint) : hcBody;
        }
    }
    for (int32_t i = 0; i + 1 < PointCount(); ++i) {
        if (SegmentDistance(fPoints[static_cast<size_t>(i)], fPoints[static_cast<size_t>(i + 1)],
                            pt) <= r) {
            return Selected() ? PointHitTest(i, hcSegment | hcBody) : hcBody;
        }
    }
    // The caption counts only when it is shown, and its code carries hcBody as well, so a test for
    // hcBody also sees a caption hit.
    if (Options().Contains(goShowCaption) && fTextRegion.Contains(pt)) {
        return hcCaption | hcBody;
    }
    return hcNone;
}

bool TGraphLink::ContainsRect(const TRect& rect) const {
    if (!TGraphObject::ContainsRect(rect)) {
        return false;
    }
    if (Options().Contains(goShowCaption) && fTextRegion.Intersects(rect)) {
        return true;
    }
    // A rectangle that holds any point, or meets the shown caption, contains the link.
    for (const TPoint& p : fPoints) {
        if (PtInRect(rect, p)) {
            return true;
        }
    }
    // A polyline can pass through the rectangle with no point inside it. The horizontal and
    // vertical lines through two opposite corners run along all four edges, so such a polyline
    // crosses one of them, and each crossing is tested against the rectangle.
    for (const TPoint& corner : {rect.TopLeft(), rect.BottomRight()}) {
        for (const double angle : {0.0, Pi / 2}) {
            for (const TPoint& p : CrossPolyline(corner, angle, fPoints)) {
                if (PtInRect(rect, p)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// ---- Editing ------------------------------------------------------------------------------

void TGraphLink::PickEditMode(THitTest hitTest, TShiftState shift) {
    // The mode is reset first, so any hit that matches no branch below leaves lcmNone.
    fChangeMode = lcmNone;
    // hcBody is removed so that a segment or caption code compares equal to its bare part.
    const THitTest code = HitParts(hitTest) & ~hcBody;
    const auto index = HitPointIndex(hitTest);
    if (code == hcCaption) {
        // Moving the whole polyline by its caption needs free break points and at least one end
        // not hooked. A two-point link hooked at both ends gives 2 < 2 and stays lcmNone.
        if (!fLinkOptions.Contains(gloFixedBreakPoints) && HookedPointCount() < PointCount()) {
            fChangeMode = lcmMovePolyline;
        }
    } else if (code == hcPoint) {
        // Hooked ends are not counted as fixed here, because pressing on a hooked end unhooks it
        // in MouseDown.
        if (!IsFixedPoint(index, false)) {
            fChangeMode = shift.Contains(ssAlt) ? lcmRemovePoint : lcmMovePoint;
        }
    } else if (code == hcSegment && !fLinkOptions.Contains(gloFixedBreakPoints)) {
        // Alt on a segment inserts a point. Otherwise the polyline moves only when both ends of
        // that segment are free, with hooked ends counting as fixed.
        if (shift.Contains(ssAlt)) {
            fChangeMode = lcmInsertPoint;
        } else if (!IsFixedPoint(index, true) && !IsFixedPoint(index + 1, true)) {
            fChangeMode = lcmMovePolyline;
        }
    }
}

TCursor TGraphLink::CursorFor(THitTest hitTest) const {
    const THitTest code = HitParts(hitTest);
    // The caption is tested before point and segment, so a code carrying several parts gets the
    // caption cursor.
    if (code & hcCaption) {
        return fChangeMode == lcmMovePolyline ? crSizeAll : crHandPoint;
    }
    if (code & hcPoint) {
        if (fChangeMode == lcmRemovePoint) {
            return crXHair3;
        }
        if (fChangeMode == lcmMovePoint) {
            // MouseMove keeps fAcceptingHook current, so the link cursor shows only while the end
            // under the mouse could hook.
            return fAcceptingHook ? crXHairLink : crXHair2;
        }
        return crHandPoint;
    }
    if (code & hcSegment) {
        if (fChangeMode == lcmInsertPoint) {
            return crXHair1;
        }
        return fChangeMode == lcmMovePolyline ? crSizeAll : crHandPoint;
    }
    if (code == hcBody) {
        return crHandPoint;
    }
    return TGraphObject::CursorFor(hitTest);
}

void TGraphLink::MouseDown(TMouseButton button, TShiftState shift, const TPoint& pt) {
    bool consumed = false;
    THitTest hitTest = hcNone;
    // A press during a drag first ends it, and the right-click branch then restarts a drag at
    // once.
    if (Dragging()) {
        const bool ended = EndDrag(true);
        if (ended && shift.Contains(ssRight) && fChangeMode == lcmMovePoint && Owner() != nullptr) {
            // A right click while drawing drops a break point and goes on dragging.
            TPoint dropped = pt;
            // Ctrl inverts the grid setting. With the grid on and Ctrl held the point is not
            // snapped; with the grid off and Ctrl held it is.
            if (shift.Contains(ssCtrl) != Owner()->SnapToGrid()) {
                dropped = Owner()->SnapPoint(dropped);
            }
            Owner()->GraphConstraints().ConfinePt(dropped);
            const int32_t m = fMovingPoint;
            // The dropped point goes in at the moving point's index and pushes that point one
            // place on. If point 2 of three is being dragged, the new point takes index 2 and the
            // dragged one becomes 3, so the drag restarts on index m + 1.
            if (m > 0) {
                BeginDrag(pt, PointHitTest(m + 1, hcPoint));
                InsertPoint(m, dropped);
                fMovingPoint = m + 1;
            } else {
                // A dragged start point keeps index 0, and the dropped point follows it at index
                // 1.
                BeginDrag(pt, hcPoint);
                InsertPoint(1, dropped);
            }
            return;
        }
    }
    // A drag lock taken for this press goes with it, also when the press fails.
    bool dragLocked = false;
    // The guard runs on every return below, including the one after Free, and unlocks only when
    // lcmNone took the lock.
    const auto unlockDrag = qScopeGuard([&] {
        if (dragLocked) {
            UnlockDrag();
        }
    });
    if (button == mbLeft && Selected() && !IsLocked()) {
        hitTest = HitTest(pt);
        PickEditMode(hitTest, shift);
        switch (fChangeMode) {
        case lcmInsertPoint:
            // A new point index above 0 turns the press into a drag of that point. Otherwise the
            // press is spent without a drag.
            fMovingPoint = AddBreakPoint(pt);
            if (fMovingPoint > 0) {
                fChangeMode = lcmMovePoint; // the new point is dragged from here on
            } else {
                consumed = true;
            }
            break;
        case lcmRemovePoint:
            RemovePoint(HitPointIndex(hitTest));
            // Removing the last point leaves an empty link, which is freed. Nothing of this object
            // may be touched after Free.
            if (PointCount() == 0) {
                Free();
                return;
            }
            consumed = true;
            break;
        case lcmMovePoint:
            fMovingPoint = HitPointIndex(hitTest);
            // The end's hooked object is remembered and the end is unhooked, so the drag starts
            // free. With fAcceptingHook true, releasing in place hooks the end back in MouseUp.
            fHookingObject = HookedObjectOf(fMovingPoint);
            fAcceptingHook = fHookingObject != nullptr;
            Unhook(fMovingPoint);
            break;
        case lcmMovePolyline:
            fMovingPoint = -1;
            break;
        case lcmNone:
            LockDrag(); // no drag for the rest of this press
            dragLocked = true;
            break;
        }
    }
    // A consumed press never reaches the base handler, so no drag begins, and the cursor is set
    // for the new state.
    if (consumed) {
        if (Dragging()) {
            EndDrag(true);
        }
        if (Owner() != nullptr) {
            Owner()->SetScreenCursor(CursorFor(hitTest));
        }
    } else {
        TGraphObject::MouseDown(button, shift, pt);
    }
}

void TGraphLink::MouseMove(TShiftState shift, const TPoint& pt) {
    // Without a drag, the mode follows the mouse so that CursorFor shows what a press would do.
    if (!Dragging()) {
        if (Selected() && !IsLocked()) {
            PickEditMode(HitTest(pt), shift);
        }
    } else if (fChangeMode == lcmMovePoint && Owner() != nullptr &&
               (fMovingPoint == 0 || fMovingPoint == PointCount() - 1)) {
        // Only an end point being dragged can hook, and Alt suppresses hooking. The cursor is
        // reset only when acceptance flips, not on every move.
        fHookingObject = Owner()->FindObjectAt(pt.X, pt.Y);
        const bool accept = !shift.Contains(ssAlt) && CanHook(fMovingPoint, fHookingObject);
        if (accept != fAcceptingHook) {
            fAcceptingHook = accept;
            Owner()->SetScreenCursor(CursorFor(PointHitTest(fMovingPoint, hcPoint)));
        }
    }
    TGraphObject::MouseMove(shift, pt);
}

void TGraphLink::MouseUp(TMouseButton button, TShiftState shift, const TPoint& pt) {
    // A right release during a point drag is ignored, because the right press dropped a break
    // point and the drag goes on.
    if (button == mbRight && Dragging() && fChangeMode == lcmMovePoint) {
        return;
    }
    TGraphObject::MouseUp(button, shift, pt);
    // The hook is made after the base handler finishes the drag, at the point's final place. After
    // that, all edit state returns to idle.
    if (fChangeMode == lcmMovePoint && fAcceptingHook) {
        Hook(fMovingPoint, fHookingObject);
    }
    fMovingPoint = -1;
    fHookingObject = nullptr;
    fAcceptingHook = false;
    fChangeMode = lcmNone;
}

// ---- Dragging -----------------------------------------------------------------------------

bool TGraphLink::JoinDrag(THitTest hitTest) {
    // Only body or caption hits join a shared drag. Point and segment hits are edited by this link
    // alone.
    return (hitTest & (hcBody | hcCaption)) != 0 && TGraphObject::JoinDrag(hitTest);
}

TObjectSides TGraphLink::MovableSides(THitTest hitTest) const {
    // A body, caption or point code lets every side move; any other code moves none.
    if (hitTest & (hcBody | hcCaption | hcPoint)) {
        return AllObjectSides;
    }
    return {};
}

void TGraphLink::SnapDragOffset(THitTest hitTest, int32_t& dX, int32_t& dY) {
    if (Owner() == nullptr || fPoints.empty()) {
        return;
    }
    // Snapping follows the dragged point, or the first point when the whole link moves. Codes with
    // neither part snap nothing.
    int32_t index = -1;
    if (hitTest & hcPoint) {
        index = HitPointIndex(hitTest);
    } else if (hitTest & (hcBody | hcCaption)) {
        index = 0;
    }
    if (index >= 0 && index < PointCount()) {
        Owner()->SnapOffset(fPoints[static_cast<size_t>(index)], dX, dY);
    }
}

bool TGraphLink::ApplyDragOffset(THitTest hitTest, int32_t dX, int32_t dY) {
    const THitTest code = HitParts(hitTest);
    if (code & hcPoint) {
        const auto index = HitPointIndex(hitTest);
        // An index past the end, or a fixed point (hooked ends included), refuses the move.
        if (index >= PointCount() || IsFixedPoint(index, true)) {
            return false;
        }
        TPoint& p = fPoints[static_cast<size_t>(index)];
        p = {p.X + dX, p.Y + dY};
        PointsChanged();
        return true;
    }
    if (code & (hcBody | hcCaption)) {
        int32_t moved = 0;
        for (int32_t i = 0; i < PointCount(); ++i) {
            if (!IsFixedPoint(i, true)) {
                TPoint& p = fPoints[static_cast<size_t>(i)];
                p = {p.X + dX, p.Y + dY};
                ++moved;
            }
        }
        // When every point is fixed, nothing moved and the drag is refused.
        if (moved == 0) {
            return false;
        }
        // A partial move changes the shape, so the points are processed again. A full move outside
        // an update is a plain offset and goes through AfterMoveResize with no size change.
        if (moved < PointCount() || States().Contains(osUpdating)) {
            PointsChanged();
        } else {
            AfterMoveResize(dX, dY, 0, 0);
        }
        return true;
    }
    // The keyboard resize: spread the points away from the opposite side or corner.
    const TRect b = BoundsRect();
    const int32_t midX = (b.Left + b.Right) / 2;
    const int32_t midY = (b.Top + b.Bottom) / 2;
    TPoint reference;
    // For the left and top sides the offset is negated, so dX = -4 on hcLeft passes 4, just as dX
    // = 4 on hcRight does. Edge codes zero the axis they do not touch, and unlisted codes refuse.
    switch (code) {
    case hcLeft:
        reference = {b.Right, midY};
        dX = -dX;
        dY = 0;
        break;
    case hcTop:
        reference = {midX, b.Bottom};
        dX = 0;
        dY = -dY;
        break;
    case hcRight:
        reference = {b.Left, midY};
        dY = 0;
        break;
    case hcBottom:
        reference = {midX, b.Top};
        dX = 0;
        break;
    case hcTopLeft:
        reference = {b.Right, b.Bottom};
        dX = -dX;
        dY = -dY;
        break;
    case hcTopRight:
        reference = {b.Left, b.Bottom};
        dY = -dY;
        break;
    case hcBottomLeft:
        reference = {b.Right, b.Top};
        dX = -dX;
        break;
    case hcBottomRight:
        reference = {b.Left, b.Top};
        break;
    default:
        return false;
    }
    // CanMove is checked only after the code is known to be a resize side.
    if (!CanMove()) {
        return false;
    }
    SpreadPoints(fPoints, reference, dX, dY);
    PointsChanged();
    return true;
}

} // namespace zov
