/*
 * Supplies the behaviour of the test doubles declared in TestGraph.h. TTestNode keeps one
 * rectangle, sends every move or resize through AfterMoveResize with the deltas from its previous
 * bounds, and records what its drawing hooks see. TTestLink keeps raw pointers to its two ends and
 * keeps them in step with the ends' link lists when an end goes away, when the link itself goes
 * away, or when references are redirected. TRecordingGraph sets up a fixed document and registers
 * itself as one of its own views. It wires the document's signals to logging slots and passes
 * permission queries to optional test callbacks.
 */
#include "TestGraph.h"

#include "graph/model/Geometry.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zov::test {

// ---- TTestNode ---------------------------------------------------------------------------

const TPropertyList& TTestNode::Properties() const {
    // Built once on first call and shared by every TTestNode and subclass. The four integer
    // properties use the header's accessors, so reading a stream sets the bounds through
    // SetBoundsRect, one property at a time.
    static const TPropertyList list =
        TPropertyListBuilder<TTestNode>(TGraphObject::ClassProperties())
            .Integer("Left", &TTestNode::Left, &TTestNode::SetLeft)
            .Integer("Top", &TTestNode::Top, &TTestNode::SetTop)
            .Integer("Width", &TTestNode::Width, &TTestNode::SetWidth)
            .Integer("Height", &TTestNode::Height, &TTestNode::SetHeight)
            .Build();
    return list;
}

// The old bounds are kept so AfterMoveResize gets deltas rather than absolute values. Moving {100,
// 100, 140, 130} to {110, 100, 160, 130} reports (10, 0, 10, 0), because the width goes from 40 to
// 50.
void TTestNode::SetBoundsRect(const TRect& rect) {
    const TRect old = fBounds;
    fBounds = rect;
    AfterMoveResize(rect.Left - old.Left, rect.Top - old.Top, rect.Width() - old.Width(),
                    rect.Height() - old.Height());
}

// A pure offset keeps the size, so the width and height deltas are zero.
void TTestNode::OffsetBy(int32_t dX, int32_t dY) {
    fBounds = {fBounds.Left + dX, fBounds.Top + dY, fBounds.Right + dX, fBounds.Bottom + dY};
    AfterMoveResize(dX, dY, 0, 0);
}

// Integer division rounds toward zero; the default bounds {100, 100, 140, 130} give (120, 115).
void TTestNode::AnchorPoint(TPoint& pt) const {
    pt = {(fBounds.Left + fBounds.Right) / 2, (fBounds.Top + fBounds.Bottom) / 2};
}

// The reference point is ignored, so every link attaches at the centre whatever direction it comes
// from.
void TTestNode::AttachPoint(const TPoint&, TPoint& pt) const {
    AnchorPoint(pt);
}

// Only these two hit codes allow any side to move; any other code, including the other corners,
// gets no sides. This has to agree with ApplyDragOffset below.
TObjectSides TTestNode::MovableSides(THitTest hitTest) const {
    if (hitTest == hcBody) {
        return AllObjectSides;
    }
    if (hitTest == hcBottomRight) {
        return {osRight, osBottom};
    }
    return {};
}

// Returns false for any other hit code, telling the caller nothing moved. Both handled cases go
// through OffsetBy or SetBoundsRect, so the move is reported through AfterMoveResize either way.
bool TTestNode::ApplyDragOffset(THitTest hitTest, int32_t dX, int32_t dY) {
    if (hitTest == hcBody) {
        OffsetBy(dX, dY);
        return true;
    }
    if (hitTest == hcBottomRight) {
        SetBoundsRect({fBounds.Left, fBounds.Top, fBounds.Right + dX, fBounds.Bottom + dY});
        return true;
    }
    return false;
}

// Reports only the body or nothing; no handle code is ever returned from here.
THitTest TTestNode::LocalHitTest(const TPoint& pt) const {
    return PtInRect(fBounds, pt) ? hcBody : hcNone;
}

// The counter lets tests check whether handles were drawn at all. Only two handles are drawn, at
// the top-left and bottom-right corners.
void TTestNode::DrawHandles(TCanvas& canvas) {
    ++fHandlesDrawn;
    DrawHandle(canvas, fBounds.TopLeft(), true);
    DrawHandle(canvas, fBounds.BottomRight(), false);
}

void TTestNode::DrawDragOutline(TCanvas& canvas) {
    // The pen is read before drawing, so tests see the width and mode the caller set up for the
    // outline.
    fOutlinePenWidth = canvas.Pen().Width();
    fOutlinePenMode = canvas.Pen().Mode();
    canvas.Rectangle(fBounds);
}

void TTestNode::DrawShape(TCanvas& canvas) {
    // Counted so tests can tell how often the shape was painted.
    ++fShapesDrawn;
    canvas.Rectangle(fBounds);
}

// ---- TTestLink ---------------------------------------------------------------------------

void TTestLink::Join(TGraphObject* source, TGraphObject* target) {
    // Both ends are dereferenced, so neither may be null. The link goes into the source's outputs
    // and the target's inputs.
    fSource = source;
    fTarget = target;
    source->LinkOutputs().Add(this);
    target->LinkInputs().Add(this);
}

void TTestLink::ReferenceChanged(TGraphObject* object, TDependentNotice notice) {
    // Every notice is recorded, but only dnGoingAway is acted on. The two checks below are
    // independent, so a link whose source and target are the same object is taken out of both
    // lists.
    fReferenceNotices.push_back(notice);
    if (notice != dnGoingAway) {
        return;
    }
    if (object == fSource) {
        fSource = nullptr;
        object->LinkOutputs().Remove(this);
    }
    if (object == fTarget) {
        fTarget = nullptr;
        object->LinkInputs().Remove(this);
    }
}

void TTestLink::TellDependents(TDependentNotice notice) {
    // When the link itself goes away it first leaves both ends' lists. std::exchange clears each
    // pointer before Remove runs, so a later ReferenceChanged finds no end to release. The base
    // class then passes the notice on.
    if (notice == dnGoingAway) {
        if (fSource != nullptr) {
            std::exchange(fSource, nullptr)->LinkOutputs().Remove(this);
        }
        if (fTarget != nullptr) {
            std::exchange(fTarget, nullptr)->LinkInputs().Remove(this);
        }
    }
    TGraphObject::TellDependents(notice);
}

void TTestLink::RedirectReferences(TGraphObject* oldObject, TGraphObject* newObject) {
    // Either end or both can match the old object. The base class handles its own references
    // afterwards.
    if (fSource == oldObject) {
        fSource = newObject;
    }
    if (fTarget == oldObject) {
        fTarget = newObject;
    }
    TGraphObject::RedirectReferences(oldObject, newObject);
}

// ---- TRecordingGraph --------------------------------------------------------------------------

TRecordingGraph::TRecordingGraph() {
    // A fixed font, white colour, no grid snapping and bounds of 0..1000 make layout and pixels
    // repeatable; the bounds match VisibleBounds. AddView(this) registers this same object as one
    // of the document's views.
    Font().SetName(QStringLiteral("Liberation Sans"));
    Font().SetHeight(-13);
    SetColor(clWhite);
    SetSnapToGrid(false);
    GraphConstraints().SetBoundsRect({0, 0, 1000, 1000});
    AddView(this);
    // Each document signal goes to a slot on this same object. Those slots only log to fEvents or
    // consult the settings the test has made.
    connect(this, &TGraphDocument::OnObjectInitInstance, this,
            &TRecordingGraph::ObjectInitInstance);
    connect(this, &TGraphDocument::OnObjectInsert, this, &TRecordingGraph::ObjectInserted);
    connect(this, &TGraphDocument::OnObjectRemove, this, &TRecordingGraph::ObjectRemoved);
    connect(this, &TGraphDocument::OnObjectChange, this, &TRecordingGraph::ObjectChanged);
    connect(this, &TGraphDocument::OnObjectBeforeDraw, this, &TRecordingGraph::ObjectBeforeDraw);
    connect(this, &TGraphDocument::OnObjectAfterDraw, this, &TRecordingGraph::ObjectAfterDraw);
    connect(this, &TGraphDocument::OnObjectRead, this, &TRecordingGraph::ObjectRead);
    connect(this, &TGraphDocument::OnObjectWrite, this, &TRecordingGraph::ObjectWrite);
    connect(this, &TGraphDocument::OnObjectHook, this, &TRecordingGraph::ObjectHook);
    connect(this, &TGraphDocument::OnObjectUnhook, this, &TRecordingGraph::ObjectUnhook);
    connect(this, &TGraphDocument::OnNodeMoveResize, this, &TRecordingGraph::NodeMoveResize);
    connect(this, &TGraphDocument::OnCanHookLink, this, &TRecordingGraph::CanHookLink);
    connect(this, &TGraphDocument::OnCanLinkObjects, this, &TRecordingGraph::CanLinkObjects);
    connect(this, &TGraphDocument::OnCanMoveResizeNode, this, &TRecordingGraph::CanMoveResizeNode);
    connect(this, &TGraphDocument::OnCanRemoveObject, this, &TRecordingGraph::CanRemoveObject);
}

// The objects go while the recording is still there.
TRecordingGraph::~TRecordingGraph() {
    Objects().Clear();
    // RemoveView comes after clearing, so notices raised while the objects are removed can still
    // reach this view.
    RemoveView(this);
}

void TRecordingGraph::NoteObjectChange(TGraphObject* object, TGraphChangeFlags flags) {
    // The change is recorded before the base class handles it, so the base behaviour is unchanged
    // and fChanges keeps the order of calls.
    fChanges.emplace_back(object, flags);
    TGraphDocument::NoteObjectChange(object, flags);
}

void TRecordingGraph::CanMoveResizeNode(TGraphNode* node, int32_t& left, int32_t& top,
                                        int32_t& width, int32_t& height, bool& canMove,
                                        bool& canResize) {
    // Without a callback, the out-parameters keep the values the document passed in, so the
    // document's own answer stands. The same holds for the two hooks below.
    if (fOnCanMoveResizeNode) {
        fOnCanMoveResizeNode(node, left, top, width, height, canMove, canResize);
    }
}

void TRecordingGraph::CanHookLink(TGraphObject* object, TGraphLink* link, int32_t index,
                                  bool& canHook) {
    if (fOnCanHookLink) {
        fOnCanHookLink(object, link, index, canHook);
    }
}

void TRecordingGraph::CanLinkObjects(TGraphLink* link, TGraphObject* source, TGraphObject* target,
                                     bool& canLink) {
    if (fOnCanLinkObjects) {
        fOnCanLinkObjects(link, source, target, canLink);
    }
}

void TRecordingGraph::ObjectChanged(TGraphObject*) {
    fEvents.push_back("ObjectChange");
    // The event is logged before throwing, so a test can tell the handler ran even though it
    // failed.
    if (fThrowOnObjectChange) {
        throw std::runtime_error("handler failed");
    }
}

void TRecordingGraph::ObjectRead(TGraphObject* object, TStream& stream) {
    // Size() bytes are read into a buffer of that size. A second read for the same object replaces
    // the first.
    QByteArray bytes(stream.Size(), Qt::Uninitialized);
    stream.ReadBuffer(bytes.data(), stream.Size());
    fCustomDataRead[object] = bytes;
}

void TRecordingGraph::ObjectWrite(TGraphObject* object, TStream& stream) {
    const auto it = fCustomData.find(object);
    // Objects with no entry in fCustomData add nothing to the stream.
    if (it != fCustomData.end()) {
        stream.WriteBuffer(it->second.constData(), it->second.size());
    }
}

} // namespace zov::test
