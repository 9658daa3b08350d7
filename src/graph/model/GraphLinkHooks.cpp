// A link hooked to other objects: hooking, following them and their IDs.
#include "Geometry.h"
#include "GraphLink.h"

#include <QScopedValueRollback>
#include <utility>

namespace zov {

// ---- Hooks --------------------------------------------------------------------------------

bool TGraphLink::IsFixedPoint(int32_t index, bool hookedPointsAsFixed) const {
    // A break point between the ends is fixed only by gloFixedBreakPoints. An end is fixed by its
    // own option, or by being hooked when hookedPointsAsFixed is set.
    if (index > 0 && index < PointCount() - 1) {
        return fLinkOptions.Contains(gloFixedBreakPoints);
    }
    return (index == 0 && fLinkOptions.Contains(gloFixedStartPoint)) ||
           (index == PointCount() - 1 && fLinkOptions.Contains(gloFixedEndPoint)) ||
           (hookedPointsAsFixed && IsHookedPoint(index));
}

TGraphObject* TGraphLink::HookedObjectOf(int32_t index) const {
    // The last index is tested first, so on a one-point link index 0 reports the target.
    if (index == PointCount() - 1) {
        return fTarget;
    }
    if (index == 0) {
        return fSource;
    }
    return nullptr;
}

int32_t TGraphLink::HookedIndexOf(const TGraphObject* object) const {
    if (object == nullptr) {
        return -1;
    }
    // The source is tested first, so an object hooked at both ends reports index 0.
    if (object == fSource) {
        return 0;
    }
    if (object == fTarget) {
        return PointCount() - 1;
    }
    return -1;
}

int32_t TGraphLink::HookedPointCount() const {
    // Counts hooked ends, from 0 to 2, whatever the number of points.
    return (fSource != nullptr ? 1 : 0) + (fTarget != nullptr ? 1 : 0);
}

bool TGraphLink::CanHook(int32_t index, TGraphObject* object) {
    if (object == nullptr || object == this) {
        return false;
    }
    // A link that is itself hooked to this link is refused, so two links never hook to each other.
    if (const auto* other = dynamic_cast<const TGraphLink*>(object);
        other != nullptr && other->HookedIndexOf(this) >= 0) {
        return false;
    }
    const bool start = index == 0;
    // Any index from the last onward counts as the end, and a break point can never hook.
    const bool end = index >= PointCount() - 1;
    if (!start && !end) {
        return false;
    }
    TGraphObject* own = start ? fSource : fTarget;
    TGraphObject* other = start ? fTarget : fSource;
    // Re-hooking an end to the object already there is allowed without asking the owner.
    if (object == own) {
        return true;
    }
    // Both ends on the same object are refused, except inside CanLink, which compares source and
    // target itself.
    if (!fCheckingLink && object == other) {
        return false;
    }
    // goLinkable gives the default answer and the owner may change it. When the other end is
    // hooked, the owner is also asked about the whole pair, always passed as source then target.
    bool result = object->Options().Contains(goLinkable);
    if (Owner() != nullptr) {
        Owner()->DoCanHookLink(object, this, index, result);
        if (result && !fCheckingLink && other != nullptr) {
            if (start) {
                Owner()->DoCanLinkObjects(this, object, other, result);
            } else {
                Owner()->DoCanLinkObjects(this, other, object, result);
            }
        }
    }
    return result;
}

void TGraphLink::AttachEnd(bool asSource, TGraphObject* object) {
    TPoint anchor;
    object->AnchorPoint(anchor);
    if (asSource) {
        // The old end is unhooked first, so it leaves the old object's link list and the owner
        // hears of it.
        if (fSource != nullptr) {
            Unhook(fSource);
        }
        // A missing end point is made at the object's anchor. An empty link hooked at the source
        // gets one point, and hooking the target then adds the second.
        if (fPoints.empty()) {
            fPoints.insert(fPoints.begin(), anchor);
        }
        fSource = object;
        fSourceID = object->ID();
        object->LinkOutputs().Add(this);
    } else {
        if (fTarget != nullptr) {
            Unhook(fTarget);
        }
        if (fPoints.size() < 2) {
            fPoints.push_back(anchor);
        }
        fTarget = object;
        fTargetID = object->ID();
        object->LinkInputs().Add(this);
    }
    Changed({gcView, gcData, gcDependency});
}

bool TGraphLink::Hook(int32_t index, TGraphObject* object) {
    if (object == nullptr) {
        return false;
    }
    const bool start = index == 0;
    const bool end = index >= PointCount() - 1;
    // Hooking an end to its current object succeeds at once, with no change and no notice.
    if ((start && object == fSource) || (!start && end && object == fTarget)) {
        return true;
    }
    // Break points, and objects that CanHook refuses, are rejected before anything changes.
    if ((!start && !end) || !CanHook(index, object)) {
        return false;
    }
    Updating([&] { AttachEnd(start, object); });
    if (Owner() != nullptr) {
        Owner()->DoObjectHook(object, this, index);
    }
    return true;
}

int32_t TGraphLink::Unhook(TGraphObject* object) {
    int32_t result = -1;
    if (object == nullptr) {
        return result;
    }
    // Both ends are checked, so an object at both ends is removed from both lists and the result
    // is the last index.
    if (object == fSource) {
        fSource = nullptr;
        fSourceID = 0;
        object->LinkOutputs().Remove(this);
        result = 0;
    }
    if (object == fTarget) {
        fTarget = nullptr;
        fTargetID = 0;
        object->LinkInputs().Remove(this);
        result = PointCount() - 1;
    }
    // Only an actual unhook marks the data changed and tells the owner.
    if (result >= 0) {
        Changed({gcData});
        if (Owner() != nullptr) {
            Owner()->DoObjectUnhook(object, this, result);
        }
    }
    return result;
}

bool TGraphLink::Unhook(int32_t index) {
    if (index == 0 && fSource != nullptr) {
        return Unhook(fSource) >= 0;
    }
    if (index == PointCount() - 1 && fTarget != nullptr) {
        return Unhook(fTarget) >= 0;
    }
    return false;
}

bool TGraphLink::CanLink(TGraphObject* source, TGraphObject* target) {
    // fCheckingLink stays true for this call and is restored on every return. It lets CanHook
    // accept an object now at the other end and skip the per-end pair question, so the pair is
    // asked about once, below.
    const QScopedValueRollback checking(fCheckingLink, true);
    bool result = false;
    if (source != target && CanHook(0, source) && CanHook(PointCount() - 1, target)) {
        result = true;
        if (Owner() != nullptr) {
            Owner()->DoCanLinkObjects(this, source, target, result);
        }
    }
    return result;
}

bool TGraphLink::Link(TGraphObject* source, TGraphObject* target) {
    if (!CanLink(source, target)) {
        return false;
    }
    // Only ends that differ are reattached, and each is followed by its own hook notice.
    Updating([&] {
        if (source != fSource) {
            AttachEnd(true, source);
            if (Owner() != nullptr) {
                Owner()->DoObjectHook(source, this, 0);
            }
        }
        if (target != fTarget) {
            AttachEnd(false, target);
            if (Owner() != nullptr) {
                Owner()->DoObjectHook(target, this, PointCount() - 1);
            }
        }
    });
    return true;
}

void TGraphLink::SetSource(TGraphObject* value) {
    if (value == fSource) {
        return;
    }
    Updating([&] {
        // Hook returns false on nullptr, so setting no source just unhooks.
        Unhook(0);
        Hook(0, value);
    });
}

void TGraphLink::SetTarget(TGraphObject* value) {
    if (value == fTarget) {
        return;
    }
    Updating([&] {
        Unhook(PointCount() - 1);
        Hook(PointCount() - 1, value);
    });
}

// ---- Following hooked objects -------------------------------------------------------------

void TGraphLink::RefreshFromReferences() {
    // The flag stays set until this call returns, so a nested call returns at once. A link with
    // fewer than two points, or with no hook, has nothing to follow.
    if (fUpdatingEndPoints || PointCount() < 2 || (fSource == nullptr && fTarget == nullptr)) {
        return;
    }
    const QScopedValueRollback updating(fUpdatingEndPoints, true);
    {
        const TPoint first = fPoints.front();
        const TPoint last = fPoints.back();
        // head and tail refer into fPoints, whose size does not change below, so they stay valid.
        TPoint& head = fPoints.front();
        TPoint& tail = fPoints.back();
        // With both ends hooked and no break point, each end aims at the other object's anchor.
        // Otherwise an end aims at its neighbouring point.
        const bool straight = fSource != nullptr && fTarget != nullptr && PointCount() < 3;
        bool again = false;
        TPoint anchor;
        if (fSource != nullptr) {
            if (straight) {
                fTarget->AnchorPoint(anchor);
                fSource->AttachPoint(anchor, head);
                // An end hooked to a link depends on that link's points, so both ends are
                // processed again.
                again = again || fTarget->IsLink();
            } else {
                fSource->AttachPoint(fPoints[1], head);
            }
        }
        if (fTarget != nullptr) {
            if (straight) {
                fSource->AnchorPoint(anchor);
                fTarget->AttachPoint(anchor, tail);
                again = again || fSource->IsLink();
            } else {
                fTarget->AttachPoint(fPoints[fPoints.size() - 2], tail);
            }
        }
        // again is set only on the straight path, which needs both ends hooked, so both objects
        // exist here. Up to five passes re-aim each end at the other's current place until neither
        // moves.
        for (int pass = 0; again && pass < 5; ++pass) {
            const TPoint h = head;
            const TPoint t = tail;
            fSource->AttachPoint(fPoints[1], head);
            fTarget->AttachPoint(fPoints[fPoints.size() - 2], tail);
            again = head != h || tail != t;
        }
        // Notices go out only when an end actually moved.
        if (fPoints.front() != first || fPoints.back() != last) {
            Changed({gcView, gcText, gcPlacement});
        }
    }
}

void TGraphLink::TellDependents(TDependentNotice notice) {
    if (fSource != nullptr || fTarget != nullptr) {
        if (notice == dnChanged) {
            RefreshFromReferences();
        } else {
            // Any notice other than dnChanged drops both hooks.
            Unhook(fSource);
            Unhook(fTarget);
        }
    }
    TGraphObject::TellDependents(notice);
}

void TGraphLink::ReferenceChanged(TGraphObject* object, TDependentNotice notice) {
    // Notices from objects that are not an end of this link are ignored.
    if (object == nullptr || (object != fSource && object != fTarget)) {
        return;
    }
    if (notice == dnChanged) {
        RefreshFromReferences();
    } else {
        Unhook(object);
    }
}

void TGraphLink::ResolveReferences() {
    if (Owner() == nullptr) {
        return;
    }
    // After reading, only the stored IDs are known. An ID with no matching object leaves the end
    // unhooked but keeps the ID.
    if (fSourceID != 0 && fSource == nullptr) {
        if (TGraphObject* found = Owner()->FindObjectByID(fSourceID)) {
            fSource = found;
            found->LinkOutputs().Add(this);
        }
    }
    if (fTargetID != 0 && fTarget == nullptr) {
        if (TGraphObject* found = Owner()->FindObjectByID(fTargetID)) {
            fTarget = found;
            found->LinkInputs().Add(this);
        }
    }
}

void TGraphLink::CollectReferencedObjects(std::vector<TGraphObject*>& objects) const {
    for (TGraphObject* end : {fSource, fTarget}) {
        if (end != nullptr) {
            objects.push_back(end);
        }
    }
}

void TGraphLink::ReleaseReferences() {
    // Each pointer is cleared before this link leaves the object's list.
    if (TGraphObject* source = std::exchange(fSource, nullptr)) {
        source->LinkOutputs().Remove(this);
    }
    if (TGraphObject* target = std::exchange(fTarget, nullptr)) {
        target->LinkInputs().Remove(this);
    }
}

void TGraphLink::Loaded() {
    TGraphObject::Loaded();
    // A link read with both ends but no points starts as a straight line between the two anchors,
    // then is fitted to their outlines.
    if (fSource != nullptr && fTarget != nullptr && fPoints.empty()) {
        TPoint a;
        TPoint b;
        fSource->AnchorPoint(a);
        fTarget->AnchorPoint(b);
        fPoints = {a, b};
        RefreshFromReferences();
        // The rectangle was computed while the link had no points.
        Changed({gcView, gcText, gcPlacement});
    }
}

void TGraphLink::RenumberID(uint32_t oldID, uint32_t newID) {
    TGraphObject::RenumberID(oldID, newID);
    // A zero ID means no end, and it is never renumbered.
    if (fSourceID != 0 && fSourceID == oldID) {
        fSourceID = newID;
    }
    if (fTargetID != 0 && fTargetID == oldID) {
        fTargetID = newID;
    }
}

void TGraphLink::CollectRenumberableIDs(std::vector<uint32_t>& ids) const {
    TGraphObject::CollectRenumberableIDs(ids);
    for (uint32_t id : {fSourceID, fTargetID}) {
        if (id != 0) {
            ids.push_back(id);
        }
    }
}

void TGraphLink::RedirectReferences(TGraphObject* oldObject, TGraphObject* newObject) {
    if (fSource == oldObject) {
        fSource = newObject;
        // Redirecting to nullptr clears the stored ID as well.
        fSourceID = newObject != nullptr ? newObject->ID() : 0;
    }
    if (fTarget == oldObject) {
        fTarget = newObject;
        fTargetID = newObject != nullptr ? newObject->ID() : 0;
    }
    TGraphObject::RedirectReferences(oldObject, newObject);
}

void TGraphLink::AnchorPoint(TPoint& pt) const {
    const int32_t n = PointCount();
    // With no points, the result is the centre of the owner's visible area, or the origin without
    // an owner. An odd count takes the middle point (index 1 of 3); an even count averages the two
    // middle ones (indices 1 and 2 of 4).
    if (n == 0) {
        pt = Owner() != nullptr ? RectCenter(Owner()->VisibleBounds()) : TPoint{};
    } else if (n % 2 == 1) {
        pt = fPoints[static_cast<size_t>(n / 2)];
    } else {
        pt = MeanPoint(
            {fPoints[static_cast<size_t>(n / 2 - 1)], fPoints[static_cast<size_t>(n / 2)]});
    }
}

void TGraphLink::AttachPoint(const TPoint& reference, TPoint& pt) const {
    // A negative s means no segment was found. A lone point is then used, or else the reference
    // itself.
    const int32_t s = ClosestSegmentIndex(reference, 2147483647);
    if (s < 0) {
        pt = PointCount() == 1 ? fPoints[0] : reference;
        return;
    }
    const TPoint q = ClosestOnSegment(fPoints[static_cast<size_t>(s)],
                                      fPoints[static_cast<size_t>(s + 1)], reference);
    // i is an existing point within HandleSize of the closest spot, or negative.
    const int32_t i = IndexOfPoint(q, HandleSize());
    // A point hooked to a node sits on that node's outline: not a place to attach.
    auto qualifies = [this](int32_t index) {
        const TGraphObject* hooked = HookedObjectOf(index);
        return hooked == nullptr || hooked->IsLink();
    };
    // Near no point, the closest spot on the polyline is used. Near a point hooked to a node, a
    // qualifying neighbour is taken instead, and failing that the anchor.
    if (i < 0) {
        pt = q;
    } else if (qualifies(i)) {
        pt = fPoints[static_cast<size_t>(i)];
    } else if (i == 0 && PointCount() > 1 && qualifies(1)) {
        pt = fPoints[1];
    } else if (i == PointCount() - 1 && i > 0 && qualifies(i - 1)) {
        pt = fPoints[static_cast<size_t>(i - 1)];
    } else {
        AnchorPoint(pt);
    }
}

} // namespace zov
