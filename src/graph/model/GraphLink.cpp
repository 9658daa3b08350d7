// A link: its class, its points and moving them as a whole.
#include "GraphLink.h"

#include "Geometry.h"
#include "GraphConstraints.h"
#include "platform/types/Exceptions.h"

#include <cmath>
#include <utility>

namespace zov {
namespace {

// A change of points moves the caption, which sits on one of the segments, so text and placement
// are flagged along with the view and the data.
constexpr TGraphChangeFlags kShapeChanged{gcView, gcData, gcText, gcPlacement};

} // namespace

const TGraphObjectClass& TGraphLink::Class() {
    return GraphObjectClassOf<TGraphLink>("TGraphLink", true);
}

TGraphLink::TGraphLink(TGraphOwner* owner) : TGraphObject(owner) {
    // ComputeVisualRect takes in the caption region, so a text change must also refresh the visual
    // rect.
    fVisualRectFlags.Include(gcText);
}

TGraphLink* TGraphLink::CreateNew(const TGraphObjectClass& cls, TGraphOwner* owner,
                                  TGraphObject* source, std::span<const TPoint> pts,
                                  TGraphObject* target) {
    // Runs on the new object inside Create. Points go source anchor first, then pts, then target
    // anchor; with only a source and pts of two points the link gets three points, hooked at index
    // 0.
    auto setup = [&](TGraphObject& object) {
        auto& link = static_cast<TGraphLink&>(object);
        TPoint pt;
        if (source != nullptr) {
            source->AnchorPoint(pt);
            link.fPoints.push_back(pt);
        }
        link.fPoints.insert(link.fPoints.end(), pts.begin(), pts.end());
        if (target != nullptr) {
            target->AnchorPoint(pt);
            link.fPoints.push_back(pt);
        }
        if (source != nullptr && target != nullptr) {
            link.Link(source, target);
        } else if (source != nullptr) {
            link.Hook(0, source);
        } else if (target != nullptr) {
            link.Hook(link.PointCount() - 1, target);
        }
        // Link and Hook can refuse, so the ends actually reached are compared with the requested
        // ones, and any mismatch throws.
        if (link.fSource != source || link.fTarget != target) {
            throw EGraphInvalidOperation(QString::fromUtf8(SLinkCreateError));
        }
    };
    return static_cast<TGraphLink*>(Create(cls, owner, setup));
}

// ---- Points -------------------------------------------------------------------------------

void TGraphLink::PointsChanged() {
    Changed(kShapeChanged);
}

TPoint TGraphLink::Points(int32_t index) const {
    // Also guards SetPoints, which reads through Points before writing.
    if (index < 0 || index >= PointCount()) {
        throw EPointListError(Exception::Format(SPointIndexError, index));
    }
    return fPoints[static_cast<size_t>(index)];
}

void TGraphLink::SetPoints(int32_t index, const TPoint& pt) {
    // An unchanged point returns early, so a hooked end is not let go for nothing.
    if (Points(index) == pt) {
        return;
    }
    // A hooked point moved by hand lets go of its object before it moves.
    Unhook(index);
    fPoints[static_cast<size_t>(index)] = pt;
    PointsChanged();
}

void TGraphLink::SetPolyline(const TPoints& points) {
    // An identical polyline keeps its hooks; any other replaces every point and frees both ends.
    if (points == fPoints) {
        return;
    }
    fPoints = points;
    if (fSource != nullptr) {
        Unhook(fSource);
    }
    if (fTarget != nullptr) {
        Unhook(fTarget);
    }
    PointsChanged();
}

int32_t TGraphLink::AddPoint(const TPoint& pt) {
    // The appended point becomes the last one, so the target no longer sits at the end and is
    // unhooked.
    if (fTarget != nullptr) {
        Unhook(fTarget);
    }
    fPoints.push_back(pt);
    PointsChanged();
    return PointCount() - 1;
}

void TGraphLink::InsertPoint(int32_t index, const TPoint& pt) {
    // A negative index puts the new point before the source's hooked end, so the source is let go;
    // an index past the end clamps to appending.
    if (index < 0) {
        if (fSource != nullptr) {
            Unhook(fSource);
        }
        index = 0;
    } else if (index > PointCount()) {
        index = PointCount();
    }
    fPoints.insert(fPoints.begin() + index, pt);
    PointsChanged();
}

void TGraphLink::RemovePoint(int32_t index) {
    // Indexes outside the points are ignored.
    if (index < 0 || index >= PointCount()) {
        return;
    }
    Unhook(index);
    fPoints.erase(fPoints.begin() + index);
    PointsChanged();
}

int32_t TGraphLink::IndexOfPoint(const TPoint& pt, int32_t neighborhood) const {
    // Scans in index order, so the lowest index inside the square around pt wins; -1 when none is
    // there.
    const TRect area = SquareAround(pt, neighborhood);
    for (int32_t i = 0; i < PointCount(); ++i) {
        if (PtInRect(area, fPoints[static_cast<size_t>(i)])) {
            return i;
        }
    }
    return -1;
}

int32_t TGraphLink::AddBreakPoint(const TPoint& pt) {
    // Without an owner a marker size of 3 is assumed; the tolerance is half the pen plus it, e.g.
    // pen 4 gives 2 + 3 = 5.
    const int32_t marker = Owner() != nullptr ? Owner()->MarkerSize() : 3;
    const int32_t segment = ClosestSegmentIndex(pt, Pen().Width() / 2 + marker);
    if (segment < 0) {
        return 0;
    }
    // Insertion is always after the segment's first point, so a real result is at least 1 and 0
    // can mean that no segment was near.
    InsertPoint(segment + 1, pt);
    return segment + 1;
}

int32_t TGraphLink::LongestSegmentIndex() const {
    int32_t best = -1;
    double longest = -1;
    // Segment i runs from point i to i+1; the strict comparison keeps the first of equally long
    // segments, and fewer than two points give -1.
    for (int32_t i = 0; i + 1 < PointCount(); ++i) {
        const double d =
            PointDistance(fPoints[static_cast<size_t>(i)], fPoints[static_cast<size_t>(i + 1)]);
        if (d > longest) {
            longest = d;
            best = i;
        }
    }
    return best;
}

int32_t TGraphLink::ClosestSegmentIndex(const TPoint& pt, int32_t neighborhood) const {
    int32_t best = -1;
    double nearest = 0;
    for (int32_t i = 0; i + 1 < PointCount(); ++i) {
        const double d = SegmentDistance(fPoints[static_cast<size_t>(i)],
                                         fPoints[static_cast<size_t>(i + 1)], pt);
        // trunc lets a distance of 5.9 pass a neighborhood of 5; among segments that pass, the
        // nearest wins and ties keep the first.
        if (std::trunc(d) <= neighborhood && (best < 0 || d < nearest)) {
            best = i;
            nearest = d;
        }
    }
    return best;
}

bool TGraphLink::NormalizeBreakPoints(TLinkNormalizeOptions options) {
    if (PointCount() < 3 || options.IsEmpty()) {
        return false;
    }
    bool removed = false;
    // Updating groups the removals below into one change.
    Updating([&] {
        if (options.Contains(lnoDeleteSamePoint)) {
            for (int32_t i = 1; i < PointCount();) {
                if (PointDistance(fPoints[static_cast<size_t>(i - 1)],
                                  fPoints[static_cast<size_t>(i)]) <= HandleSize()) {
                    // When point i lies within HandleSize of point i-1, i is removed, but if i is
                    // the last point, i-1 goes instead so the end stays; i does not advance
                    // because the next point has moved into slot i.
                    RemovePoint(i == PointCount() - 1 ? i - 1 : i);
                    removed = true;
                } else {
                    ++i;
                }
            }
        }
        // The first pass can leave fewer than three points, hence the recheck.
        if (options.Contains(lnoDeleteSameAngle) && PointCount() >= 2) {
            double a = DirectionAngle(fPoints[0], fPoints[1]);
            for (int32_t i = 2; i < PointCount();) {
                const double b = DirectionAngle(fPoints[static_cast<size_t>(i - 1)],
                                                fPoints[static_cast<size_t>(i)]);
                // 0.05 * Pi is 9 degrees; a is set to b on every pass, so each segment is compared
                // with the one examined just before it.
                if (std::abs(b - a) < 0.05 * Pi) {
                    RemovePoint(i == PointCount() - 1 ? i - 1 : i);
                    removed = true;
                } else {
                    ++i;
                }
                a = b;
            }
        }
    });
    return removed;
}

// ---- Transforms -------------------------------------------------------------------------

bool TGraphLink::CanMove() const {
    // The * operator takes the intersection of the two option sets, so any fixed point option
    // forbids moving, as does a hooked end.
    return fSource == nullptr && fTarget == nullptr &&
           (fLinkOptions *
            TGraphLinkOptions{gloFixedStartPoint, gloFixedEndPoint, gloFixedBreakPoints})
               .IsEmpty();
}

bool TGraphLink::Rotate(double angle, const TPoint& origin) {
    // The turn is made on a copy and checked against the owner's constraints first, so a refused
    // rotation leaves the link as it was; without an owner there is no check.
    if (!CanMove() || PointCount() <= 1) {
        return false;
    }
    TPoints points = fPoints;
    TurnPoints(points, origin, angle);
    if (Owner() != nullptr && !Owner()->GraphConstraints().WithinBounds(points)) {
        return false;
    }
    SetPolyline(points);
    return true;
}

bool TGraphLink::Scale(double factor) {
    if (!CanMove() || PointCount() <= 1) {
        return false;
    }
    // Scales about the mean of the link's own points; refused results leave the points unchanged,
    // as in Rotate.
    TPoints points = fPoints;
    ScalePointsAbout(points, MeanPoint(fPoints), factor);
    if (Owner() != nullptr && !Owner()->GraphConstraints().WithinBounds(points)) {
        return false;
    }
    SetPolyline(points);
    return true;
}

void TGraphLink::Reverse() {
    TGraphObject* oldSource = fSource;
    TGraphObject* oldTarget = fTarget;
    // Besides swapping ends and IDs, the link moves between the old ends' output and input lists
    // so that each list matches its new role.
    std::swap(fSource, fTarget);
    std::swap(fSourceID, fTargetID);
    if (oldSource != nullptr) {
        oldSource->LinkOutputs().Remove(this);
        oldSource->LinkInputs().Add(this);
    }
    if (oldTarget != nullptr) {
        oldTarget->LinkInputs().Remove(this);
        oldTarget->LinkOutputs().Add(this);
    }
    if (fTextPosition >= 0 && PointCount() > 2) {
        // Segment k of n points becomes n - 2 - k, e.g. 5 points: 0 becomes 3; -1 (automatic)
        // stays.
        fTextPosition = PointCount() - fTextPosition - 2;
    }
    std::reverse(fPoints.begin(), fPoints.end());
    Changed({gcView, gcData, gcPlacement});
}

void TGraphLink::OffsetBy(int32_t dX, int32_t dY) {
    if (fPoints.empty() || (dX == 0 && dY == 0)) {
        return;
    }
    ShiftPoints(fPoints, dX, dY);
    // Inside an update only the change is flagged; otherwise the offset is passed on to
    // AfterMoveResize.
    if (States().Contains(osUpdating)) {
        PointsChanged();
    } else {
        AfterMoveResize(dX, dY, 0, 0);
    }
}

} // namespace zov
