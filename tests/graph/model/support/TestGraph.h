/*
 * Declares the doubles used by the graph model tests. TTestNode is a plain rectangle whose drawing
 * hooks fill public counters and pen records. TOtherNode differs from it only in its class, and
 * TNarrowNode only in the options it sets when built. TTestLink has no geometry and only tracks
 * two ends. TRecordingGraph is a document that is also its own view: tests set its public
 * callbacks and flags to steer permission queries and failures, then read the event log, change
 * list, invalidated rectangles, cursor and custom data it gathers.
 */
#pragma once

#include "graph/document/GraphDocument.h"
#include "graph/document/GraphView.h"
#include "graph/model/GraphConstraints.h"
#include "graph/model/GraphObject.h"
#include "graph/model/GraphObjectList.h"
#include "graph/model/GraphOwner.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/stream/Stream.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zov::test {

// A rectangular node with the least behaviour a graph object needs: bounds that
// move and resize, a body to hit, and an outline to draw.
class TTestNode : public TGraphObject {
public:
    static const TGraphObjectClass& Class() {
        return GraphObjectClassOf<TTestNode>("TTestNode", false);
    }
    const TGraphObjectClass& ClassType() const override { return Class(); }

    explicit TTestNode(TGraphOwner* owner) : TGraphObject(owner) {}

    // fBounds is the only geometry; BoundsRect, the visual rect, hit testing and drawing all read
    // it.
    TRect BoundsRect() const override { return fBounds; }
    void SetBoundsRect(const TRect& rect) override;
    void OffsetBy(int32_t dX, int32_t dY) override;

    // Streamed like the bounds of real nodes: always written.
    int32_t Left() const { return fBounds.Left; }
    int32_t Top() const { return fBounds.Top; }
    int32_t Width() const { return fBounds.Width(); }
    int32_t Height() const { return fBounds.Height(); }
    // Each setter rebuilds the rectangle from the other three current values and goes through
    // SetBoundsRect. A single property change is therefore reported through AfterMoveResize like
    // any move; SetWidth(50) on the default bounds gives {100, 100, 150, 130}.
    void SetLeft(int32_t v) { SetBoundsRect(TRect::FromBounds(v, Top(), Width(), Height())); }
    void SetTop(int32_t v) { SetBoundsRect(TRect::FromBounds(Left(), v, Width(), Height())); }
    void SetWidth(int32_t v) { SetBoundsRect(TRect::FromBounds(Left(), Top(), v, Height())); }
    void SetHeight(int32_t v) { SetBoundsRect(TRect::FromBounds(Left(), Top(), Width(), v)); }
    const TPropertyList& Properties() const override;
    void AnchorPoint(TPoint& pt) const override;
    void AttachPoint(const TPoint& reference, TPoint& pt) const override;
    TObjectSides MovableSides(THitTest hitTest) const override;
    bool ApplyDragOffset(THitTest hitTest, int32_t dX, int32_t dY) override;

    // What the drawing hooks saw: the canvas pen width and mode of the last outline.
    int32_t fOutlinePenWidth = -1;
    // -1 stays until DrawDragOutline first runs, so tests can tell whether an outline was drawn.
    TPenMode fOutlinePenMode = pmCopy;
    // Incremented by DrawHandles and DrawShape respectively and never reset by the node itself.
    int fHandlesDrawn = 0;
    int fShapesDrawn = 0;

protected:
    // The visual rect is exactly the bounds, with no room added for handles or captions.
    void ComputeVisualRect(TRect& rect) const override { rect = fBounds; }
    THitTest LocalHitTest(const TPoint& pt) const override;
    void DrawHandles(TCanvas& canvas) override;
    void DrawDragOutline(TCanvas& canvas) override;
    // Captions are neither drawn nor smeared, so no caption text reaches the canvas from this
    // node.
    void DrawCaption(TCanvas&) override {}
    void SmearCaption(TCanvas&) override {}
    void DrawShape(TCanvas& canvas) override;

private:
    // The same rectangle as the default of TRecordingGraph::Add, 40 wide and 30 high.
    TRect fBounds{100, 100, 140, 130};
};

// Another node class, to convert to.
class TOtherNode : public TTestNode {
public:
    static const TGraphObjectClass& Class() {
        return GraphObjectClassOf<TOtherNode>("TOtherNode", false);
    }
    const TGraphObjectClass& ClassType() const override { return Class(); }
    using TTestNode::TTestNode;
};

// A node whose constructor narrows its options, as text nodes do.
class TNarrowNode : public TTestNode {
public:
    static const TGraphObjectClass& Class() {
        return GraphObjectClassOf<TNarrowNode>("TNarrowNode", false);
    }
    const TGraphObjectClass& ClassType() const override { return Class(); }
    explicit TNarrowNode(TGraphOwner* owner) : TTestNode(owner) {
        // Only these two options are given, and they are set during construction, before any
        // caller can see the object.
        SetOptions({goSelectable, goShowCaption});
    }
};

// A link joining two objects, registered in their link lists; it lets go of an end
// that goes away.
class TTestLink : public TGraphObject {
public:
    static const TGraphObjectClass& Class() {
        return GraphObjectClassOf<TTestLink>("TTestLink", true);
    }
    const TGraphObjectClass& ClassType() const override { return Class(); }
    explicit TTestLink(TGraphOwner* owner) : TGraphObject(owner) {}

    // Join must be called to give the link its ends; until then both are null.
    void Join(TGraphObject* source, TGraphObject* target);
    TGraphObject* Source() const { return fSource; }
    TGraphObject* Target() const { return fTarget; }

    // The link has no geometry: bounds, anchor and attach points are all empty and moving does
    // nothing, so tests exercise only its references.
    TRect BoundsRect() const override { return {}; }
    void SetBoundsRect(const TRect&) override {}
    void OffsetBy(int32_t, int32_t) override {}
    void AnchorPoint(TPoint& pt) const override { pt = {}; }
    void AttachPoint(const TPoint&, TPoint& pt) const override { pt = {}; }
    void ReferenceChanged(TGraphObject* object, TDependentNotice notice) override;
    // Going away lets go of both ends.
    void TellDependents(TDependentNotice notice) override;
    void RedirectReferences(TGraphObject* oldObject, TGraphObject* newObject) override;

    // Every notice passed to ReferenceChanged, in arrival order, including the ones it ignores.
    std::vector<TDependentNotice> fReferenceNotices;

protected:
    // None of the drawing hooks do anything, so drawing a TTestLink leaves the canvas as it was.
    void ComputeVisualRect(TRect& rect) const override { rect = {}; }
    void DrawHandles(TCanvas&) override {}
    void DrawDragOutline(TCanvas&) override {}
    void DrawCaption(TCanvas&) override {}
    void SmearCaption(TCanvas&) override {}
    void DrawShape(TCanvas&) override {}

private:
    // Set by Join or RedirectReferences and reset to null when the end or the link goes away; the
    // link does not own them.
    TGraphObject* fSource = nullptr;
    TGraphObject* fTarget = nullptr;
};

// A real graph document that shows itself: what objects report and the document's
// signals are recorded for the tests to inspect.
class TRecordingGraph : public TGraphDocument, public TGraphView {
public:
    TRecordingGraph();
    ~TRecordingGraph() override;

    // The object is created with this document as owner and then given its bounds, so the bounds
    // change is reported like any other. The default matches TTestNode's own starting bounds.
    template <class T> T* Add(const TRect& bounds = {100, 100, 140, 130}) {
        T* object = TGraphObject::Create<T>(this);
        object->SetBoundsRect(bounds);
        return object;
    }

    void NoteObjectChange(TGraphObject* object, TGraphChangeFlags flags) override;

    // Matches the constraint bounds set in the constructor.
    TRect VisibleBounds() const override { return {0, 0, 1000, 1000}; }
    bool UseRightToLeftReading() const override { return false; }
    // Every rectangle is kept in call order; whole-view invalidation is not recorded.
    void InvalidateRect(const TRect& rect) override { fInvalidated.push_back(rect); }
    void Invalidate() override {}
    void UpdateScrollRanges() override {}
    void UpdateEnded(bool) override {}
    // Keeps the last cursor set; it starts as crDefault.
    void SetScreenCursor(TCursor cursor) override { fScreenCursor = cursor; }
    void ScrollInView(const TPoint&) override {}

    // Connected to the document's signals.
    void ObjectInitInstance(TGraphObject*) { fEvents.push_back("InitInstance"); }
    void ObjectInserted(TGraphObject*) { fEvents.push_back("Insert"); }
    void ObjectRemoved(TGraphObject*) { fEvents.push_back("Remove"); }
    void ObjectChanged(TGraphObject*);
    void ObjectBeforeDraw(TGraphObject*, TCanvas&) { fEvents.push_back("BeforeDraw"); }
    void ObjectAfterDraw(TGraphObject*, TCanvas&) { fEvents.push_back("AfterDraw"); }
    void ObjectRead(TGraphObject* object, TStream& stream);
    void ObjectWrite(TGraphObject* object, TStream& stream);
    void ObjectHook(TGraphObject*, TGraphLink*, int32_t index) {
        // The index goes into the event string, so tests can compare hook order and position as
        // text, e.g. "Hook 0".
        fEvents.push_back("Hook " + std::to_string(index));
    }
    void ObjectUnhook(TGraphObject*, TGraphLink*, int32_t index) {
        fEvents.push_back("Unhook " + std::to_string(index));
    }
    void NodeMoveResize(TGraphNode*) { fEvents.push_back("NodeMoveResize"); }
    void CanHookLink(TGraphObject* object, TGraphLink* link, int32_t index, bool& canHook);
    void CanLinkObjects(TGraphLink* link, TGraphObject* source, TGraphObject* target,
                        bool& canLink);
    void CanMoveResizeNode(TGraphNode* node, int32_t& left, int32_t& top, int32_t& width,
                           int32_t& height, bool& canMove, bool& canResize);
    // Answers from fCanRemove, which a test may set to false to veto removal.
    void CanRemoveObject(TGraphObject*, bool& canRemove) { canRemove = fCanRemove; }

    // Empty by default, so the matching query keeps the document's own answer. A test assigns a
    // lambda to change the out-parameters.
    std::function<void(TGraphNode*, int32_t&, int32_t&, int32_t&, int32_t&, bool&, bool&)>
        fOnCanMoveResizeNode;
    std::function<void(TGraphObject*, TGraphLink*, int32_t, bool&)> fOnCanHookLink;
    std::function<void(TGraphLink*, TGraphObject*, TGraphObject*, bool&)> fOnCanLinkObjects;
    bool fCanRemove = true;
    bool fThrowOnObjectChange = false; // an application handler that fails

    // Names of the signals in the order they arrived, for tests to compare.
    std::vector<std::string> fEvents;
    // One entry per NoteObjectChange call, recorded before the base class acts.
    std::vector<std::pair<const TGraphObject*, TGraphChangeFlags>> fChanges;
    std::vector<TRect> fInvalidated;
    TCursor fScreenCursor = crDefault;
    // Tests fill this map, and ObjectWrite copies each object's entry into its stream.
    std::map<const TGraphObject*, QByteArray> fCustomData; // written by ObjectWrite
    // Filled by ObjectRead with the bytes read for each object.
    std::map<const TGraphObject*, QByteArray> fCustomDataRead;
};

} // namespace zov::test
