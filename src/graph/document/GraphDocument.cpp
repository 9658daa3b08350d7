/*
 * Keeps a graph's objects and keeps its views, indexes, change recorder and signals in step with
 * three object lists: all objects, the selected ones and the dragged ones. Each list's OnChange
 * handler routes additions, removals and reorders into the ID index, the spatial index and the
 * matching signals. Object changes go through NoteObjectChange, which updates the indexes and
 * bounds at once. Inside a BeginUpdate/EndUpdate bracket it holds back the modified flag and the
 * scroll-range work until the outermost EndUpdate. Bounds for each list are cached and recomputed
 * only when marked stale, and the Can query signals are silenced while queries are suspended.
 */
#include "GraphDocument.h"

#include "GraphChangeRecorder.h"
#include "GraphClasses.h"
#include "GraphView.h"
#include "graph/model/Geometry.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"
#include "platform/types/Arithmetic.h"
#include "platform/types/Exceptions.h"
#include "platform/types/UpdateBracket.h"

#include <QMetaMethod>
#include <algorithm>
#include <cmath>
#include <utility>

namespace zov {

namespace {

bool IsInstanceOf(const TGraphObject* object, const TGraphObjectClass* cls) {
    return object->ClassType().InheritsFrom(cls);
}

// The members that are instances of cls (all when cls is nullptr).
int32_t CountOf(const TGraphObjectList& list, const TGraphObjectClass* cls) {
    if (cls == nullptr) {
        return list.Count();
    }
    int32_t count = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        count += IsInstanceOf(list.Items(i), cls) ? 1 : 0;
    }
    return count;
}

// A paper type outside the table counts as custom.
TPaperType KnownPaperType(TPaperType value) {
    return value < kPaperTypeCount ? value : pCustom;
}

} // namespace

TGraphDocument::TGraphDocument() : fGraphConstraints(this) {
    // Runs before the node and link class tables are read for the defaults below.
    InitializeGraphClasses();
    // Every add, remove or reorder on these lists comes back through the handlers here, whatever
    // code made the change, so the document's bookkeeping cannot be bypassed.
    fObjects.OnChange = [this](TGraphObjectList&, TGraphObject* object,
                               TGraphObjectListAction action) {
        ObjectsListChanged(object, action);
    };
    fSelectedObjects.OnChange = [this](TGraphObjectList&, TGraphObject* object,
                                       TGraphObjectListAction action) {
        SelectedListChanged(object, action);
    };
    fDraggingObjects.OnChange = [this](TGraphObjectList&, TGraphObject* object,
                                       TGraphObjectListAction action) {
        DraggedListChanged(object, action);
    };
    fFont.OnChange = [this] {
        FontChanged();
    };
    // The orientation is set first, so the ApplyPageBounds inside SetPaperType already gives the
    // constraints the landscape page size.
    fInfo.Lage = TPageOrientation::Landscape;
    SetPaperType(pA4);
    // With no registered classes the defaults stay null, and InsertNode or InsertLink without an
    // explicit class then return nullptr.
    if (NodeClassCount() > 0) {
        fDefaultNodeClass = &NodeClasses(0);
    }
    if (LinkClassCount() > 0) {
        fDefaultLinkClass = &LinkClasses(0);
    }
}

TGraphDocument::~TGraphDocument() {
    // Objects still leave with their select and remove events; graph-change reactions
    // are skipped from here on.
    fDestroying = true;
    // While the suspend counter is raised, the Can query signals are not emitted. The raised
    // update count keeps any bracket opened during the clear from ever ending at zero.
    ++fSuspendQueryEvents;
    ++fUpdateCount;
    fObjects.Clear();
}

// ---- Views ----

void TGraphDocument::AddView(TGraphView* view) {
    // Null views and views already listed are ignored, so each view appears once.
    if (view != nullptr && std::find(fViews.begin(), fViews.end(), view) == fViews.end()) {
        fViews.push_back(view);
    }
}

void TGraphDocument::RemoveView(TGraphView* view) {
    // Removes every entry equal to view; nothing happens if it is not listed.
    std::erase(fViews, view);
}

// ---- Updates ----

void TGraphDocument::BeginUpdate() {
    // Only the outermost BeginUpdate resets the pending state, so nested brackets add up to a
    // single report at the end.
    if (fUpdateCount == 0) {
        fSaveModified = TPendingModified::None;
        fSaveRangeChange = false;
    }
    ++fUpdateCount;
}

void TGraphDocument::EndUpdate() {
    if (fUpdateCount <= 0) {
        return;
    }
    // Inner brackets, and a document that is being destroyed, stop here. Only the outermost end
    // notifies the views and applies the pending modified state.
    if (--fUpdateCount > 0 || fDestroying) {
        return;
    }
    const bool rangeChanged = fSaveRangeChange;
    ForEachView([&](TGraphView& view) { view.UpdateEnded(rangeChanged); });
    // Set marks the document modified and Reset clears the flag. Either way, one OnGraphChange is
    // emitted for the whole bracket, even if the flag's value stays the same.
    if (fSaveModified != TPendingModified::None) {
        fModified = fSaveModified == TPendingModified::Set;
        DoGraphChange();
    }
}

void TGraphDocument::Invalidate() {
    ForEachView([](TGraphView& view) { view.Invalidate(); });
}

void TGraphDocument::InvalidateRect(const TRect& rect) {
    ForEachView([&](TGraphView& view) { view.InvalidateRect(rect); });
}

void TGraphDocument::UpdateScrollRanges() {
    ForEachView([](TGraphView& view) { view.UpdateScrollRanges(); });
}

TRect TGraphDocument::VisibleBounds() const {
    // With no views the paper rectangle is returned; otherwise only the first view's bounds count.
    return fViews.empty() ? GetPaperSize() : fViews.front()->VisibleBounds();
}

bool TGraphDocument::UseRightToLeftReading() const {
    // False with no views; otherwise the first view decides.
    return !fViews.empty() && fViews.front()->UseRightToLeftReading();
}

void TGraphDocument::SetScreenCursor(TCursor cursor) {
    ForEachView([&](TGraphView& view) { view.SetScreenCursor(cursor); });
}

// ---- Objects ----

TGraphNode* TGraphDocument::InsertNode(const TRect& bounds, const TGraphObjectClass* nodeClass) {
    // An explicit class takes precedence over the default. A link class, or no class at all, gives
    // nullptr.
    const TGraphObjectClass* cls = nodeClass != nullptr ? nodeClass : fDefaultNodeClass;
    if (cls == nullptr || cls->IsLink) {
        return nullptr;
    }
    // A creation failure thrown as std::exception becomes nullptr, so callers test the result
    // instead of catching.
    try {
        return TGraphNode::CreateNew(*cls, this, bounds);
    } catch (const std::exception&) {
        return nullptr;
    }
}

TGraphLink* TGraphDocument::InsertLink(TGraphObject* source, std::span<const TPoint> pts,
                                       TGraphObject* target, const TGraphObjectClass* linkClass) {
    const TGraphObjectClass* cls = linkClass != nullptr ? linkClass : fDefaultLinkClass;
    // The mirror of InsertNode: only a class whose IsLink is set can create a link.
    if (cls == nullptr || !cls->IsLink) {
        return nullptr;
    }
    try {
        return TGraphLink::CreateNew(*cls, this, source, pts, target);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TGraphDocument::Clear() {
    if (fObjects.Count() > 0) {
        // One bracket covers all removals, so each view gets one UpdateEnded. Setting Reset after
        // the clear overrides the Set that each removal's NoteObjectChange left, so a cleared
        // graph ends up unmodified.
        WithUpdate(*this, [this] {
            const QScopedValueRollback suspend(fSuspendQueryEvents, fSuspendQueryEvents + 1);
            fObjects.Clear();
            fSaveModified = TPendingModified::Reset;
        });
    }
    // The command mode and the views are reset even when the graph was already empty.
    SetCommandMode(cmEdit);
    ForEachView([](TGraphView& view) { view.GraphCleared(); });
}

TGraphObject* TGraphDocument::FindObjectByID(uint32_t id) const {
    const std::vector<TGraphObject*>& holders = fIDIndex.Holders(id);
    if (holders.size() <= 1) {
        return holders.empty() ? nullptr : holders.front();
    }
    // Several objects carry the ID for a moment (just read): the topmost one counts.
    return *std::max_element(
        holders.begin(), holders.end(),
        [](const TGraphObject* a, const TGraphObject* b) { return a->ZOrder() < b->ZOrder(); });
}

TGraphObject* TGraphDocument::FindObjectAt(int32_t x, int32_t y,
                                           const TGraphObject* lookAfter) const {
    // Only objects whose drawing area holds the point can be hit; below lookAfter
    // the list is searched as it is (its position is needed anyway).
    std::vector<TGraphObject*> candidates; // topmost first
    if (lookAfter == nullptr) {
        candidates = fSpatialIndex.Query({x, y, x + 1, y + 1}, fObjects);
        // Reversed so that the candidates run topmost first.
        std::reverse(candidates.begin(), candidates.end());
    } else {
        // Starts one below lookAfter's ZOrder, capped at the list size, and walks down to index 0.
        // These candidates skip the spatial index, so HitTest alone decides.
        for (int32_t i = std::min(lookAfter->ZOrder(), fObjects.Count()) - 1; i >= 0; --i) {
            candidates.push_back(fObjects.Items(i));
        }
    }
    const bool anySelected = fSelectedObjects.Count() > 0;
    TGraphObject* result = nullptr;
    for (TGraphObject* object : candidates) {
        // The object being dragged can never be hit by its own drag.
        if (object == fDragSource) {
            continue;
        }
        const THitTest hitTest = object->HitTest({x, y});
        if (hitTest == hcNone) {
            continue;
        }
        // The topmost hit is kept. It is the answer when nothing is selected or when it is
        // selected itself. Otherwise a lower selected object takes its place, but only if that
        // object is a link or is hit on a part other than its body or caption. For example, an
        // unselected node lying over a selected node's body still wins.
        if (result == nullptr) {
            result = object;
            if (!anySelected || object->Selected()) {
                break;
            }
            continue;
        }
        if (object->Selected()) {
            if (object->IsLink() || (hitTest & (hcBody | hcCaption)) == 0) {
                result = object;
                break;
            }
        }
    }
    return result;
}

int32_t TGraphDocument::ObjectsCount(const TGraphObjectClass* cls) const {
    return CountOf(fObjects, cls);
}

int32_t TGraphDocument::SelectedObjectsCount(const TGraphObjectClass* cls) const {
    return CountOf(fSelectedObjects, cls);
}

int32_t TGraphDocument::ForEachObject(const TGraphForEachMethod& callback, int32_t userData,
                                      bool selection) {
    TGraphObjectList& list = selection ? fSelectedObjects : fObjects;
    if (!callback || list.Count() == 0) {
        return 0;
    }
    // A callback returning false stops the walk. The whole walk is one update bracket, so the
    // views are refreshed once.
    WithUpdate(*this, [&] {
        for (TGraphObject* object = list.First(); object != nullptr; object = list.Next()) {
            TListEnumGuard keep(list);
            if (!callback(object, userData)) {
                break;
            }
        }
    });
    return 0;
}

TGraphObject* TGraphDocument::FindNextObject(int32_t startIndex, bool inclusive, bool backward,
                                             bool wrap, const TGraphObjectClass* cls) {
    const int32_t count = fObjects.Count();
    auto match = [&](int32_t i) {
        return IsInstanceOf(fObjects.Items(i), cls);
    };
    // With 10 objects and startIndex 3, not inclusive, backward checks 2, 1, 0 and then wraps to 9
    // down to 4; forward checks 4 to 9 and then wraps to 0 to 2. A startIndex of -1 starts at the
    // first object going forward, or at the last object going backward through the wrap.
    if (backward) {
        for (int32_t i = std::min(inclusive ? startIndex : startIndex - 1, count - 1); i >= 0;
             --i) {
            if (match(i)) {
                return fObjects.Items(i);
            }
        }
        if (wrap) {
            for (int32_t i = count - 1; i > startIndex; --i) {
                if (match(i)) {
                    return fObjects.Items(i);
                }
            }
        }
    } else {
        for (int32_t i = std::max(inclusive ? startIndex : startIndex + 1, 0); i < count; ++i) {
            if (match(i)) {
                return fObjects.Items(i);
            }
        }
        if (wrap) {
            for (int32_t i = 0; i < std::min(startIndex, count); ++i) {
                if (match(i)) {
                    return fObjects.Items(i);
                }
            }
        }
    }
    return nullptr;
}

TGraphObject* TGraphDocument::NextObjectToSelect(bool backward, const TGraphObjectClass* cls) {
    if (fObjects.Count() == 0) {
        return nullptr;
    }
    TGraphObject* current = nullptr;
    // The first selected object of the class is the starting point. With none selected, the search
    // starts from -1.
    for (int32_t i = 0; i < fSelectedObjects.Count() && current == nullptr; ++i) {
        if (IsInstanceOf(fSelectedObjects.Items(i), cls)) {
            current = fSelectedObjects.Items(i);
        }
    }
    TGraphObject* next = current;
    // One full cycle at most: a graph without a selectable object of the class ends it.
    for (int32_t steps = 0; steps <= fObjects.Count(); ++steps) {
        next = FindNextObject(next != nullptr ? fObjects.IndexOf(next) : -1, false, backward, true,
                              cls);
        if (next == nullptr || next->Options().Contains(goSelectable)) {
            break;
        }
    }
    // Returns nullptr when nothing selectable was found, or when the only candidate is the object
    // already selected.
    if (next == nullptr || !next->Options().Contains(goSelectable) || next == current) {
        return nullptr;
    }
    return next;
}

uint32_t TGraphDocument::NextFreeID(const TGraphObject* object) const {
    // An object without an ID starts the search at the object count plus one; the ID index then
    // picks a free value from there.
    const uint32_t start =
        object->ID() != 0 ? object->ID() : static_cast<uint32_t>(fObjects.Count()) + 1;
    return fIDIndex.NextFree(start, object);
}

// ---- Selection ----

void TGraphDocument::ToggleSelection(const TRect& rect, bool keepOld,
                                     const TGraphObjectClass* cls) {
    for (int32_t i = 0; i < fObjects.Count(); ++i) {
        TGraphObject* object = fObjects.Items(i);
        // When keepOld is false, matching objects become selected and all other objects are
        // deselected. When keepOld is true, matching objects flip their state and the rest are
        // left alone.
        if (IsInstanceOf(object, cls) && object->ContainsRect(rect)) {
            object->SetSelected(!(keepOld && object->Selected()));
        } else if (!keepOld) {
            object->SetSelected(false);
        }
    }
}

void TGraphDocument::ClearSelection() {
    fSelectedObjects.Clear();
}

// ---- List change handlers ----

void TGraphDocument::ObjectsListChanged(TGraphObject* object, TGraphObjectListAction action) {
    // Objects owned by another document are turned away: an addition is undone at once, and a
    // removal needs nothing.
    if (object->Owner() != this) {
        if (action == glAdded) {
            fObjects.Remove(object);
        }
        return;
    }
    if (fRecorder != nullptr) {
        fRecorder->ObjectListChanged(object, action);
    }
    switch (action) {
    case glAdded:
        fIDIndex.Add(object);
        // An insertion anywhere but the end shifts the positions of the objects after it, so the
        // spatial index is told the order changed before the new entry is added.
        if (fObjects.Items(fObjects.Count() - 1) != object) {
            fSpatialIndex.OrderChanged();
        }
        // SelectedVisualRect is the same rect that SetMarkerSize re-indexes every object with.
        fSpatialIndex.Add(object, object->SelectedVisualRect());
        DoObjectInsert(object);
        NoteObjectChange(object, {gcView, gcData, gcPlacement});
        break;
    case glRemoved:
        // A drag the object takes part in is settled first. As the drag source it ends the drag
        // with EndDrag(false); as a dragged object it only leaves the dragged list.
        if (object == fDragSource) {
            object->EndDrag(false);
        } else if (object->Dragging()) {
            fDraggingObjects.Remove(object);
        }
        fIDIndex.Remove(object);
        fSpatialIndex.Remove(object);
        ForEachView([&](TGraphView& view) { view.ObjectLeaving(object); });
        object->SetSelected(false);
        fSelectedObjects.Remove(object); // in case it was listed without its flag
        DoObjectRemove(object);
        NoteObjectChange(object, {gcView, gcData, gcPlacement});
        // An object whose states already hold osDestroying does not get FreeRemoved called on it.
        if (!object->States().Contains(osDestroying)) {
            object->FreeRemoved();
        }
        break;
    case glReordered:
        fSpatialIndex.OrderChanged();
        NoteObjectChange(object, {gcView, gcData});
        break;
    }
}

void TGraphDocument::SelectedListChanged(TGraphObject* object, TGraphObjectListAction action) {
    const bool own = object->Owner() == this;
    switch (action) {
    case glAdded:
        // The selected list accepts only this document's objects whose Selected flag is already
        // set; anything else is removed again at once.
        if (own && object->Selected()) {
            fSaveBoundsChange.Include(bkSelection);
            DoObjectSelect(object);
        } else {
            fSelectedObjects.Remove(object);
        }
        break;
    case glRemoved:
        if (own) {
            // Removal from the list also clears the object's flag, so the list and the flag stay
            // in step in both directions. Either change marks the selection bounds stale and fires
            // OnObjectSelect.
            if (object->Selected()) {
                object->SetSelected(false);
            }
            fSaveBoundsChange.Include(bkSelection);
            DoObjectSelect(object);
        }
        break;
    case glReordered:
        break;
    }
}

void TGraphDocument::DraggedListChanged(TGraphObject* object, TGraphObjectListAction action) {
    if (object->Owner() != this) {
        if (action == glAdded) {
            fDraggingObjects.Remove(object);
        }
        return;
    }
    // Additions and removals make the cached dragging bounds stale; a reorder does not.
    if (action != glReordered) {
        fSaveBoundsChange.Include(bkDragging);
    }
}

// ---- Changes ----

void TGraphDocument::NoteObjectChange(TGraphObject* object, TGraphChangeFlags flags) {
    if (fDestroying) {
        return;
    }
    // The recorder sees every data change, even while a bracket is open or a drag runs.
    if (fRecorder != nullptr && flags.Contains(gcData)) {
        fRecorder->ObjectDataChanged(object);
    }
    if (flags.Contains(gcPlacement) || flags.Contains(gcView)) {
        IndexObject(object);
    }
    if (flags.Contains(gcPlacement)) {
        NotePlacementChange(object);
    }
    // Outside a bracket the effects happen now, but during a drag a data change only sets
    // fDragModified. Inside a bracket they are stored for EndUpdate, and data changes made while
    // inserting a node or a link are not stored as modifications.
    if (fUpdateCount == 0) {
        if (flags.Contains(gcPlacement)) {
            UpdateScrollRanges();
        }
        if (flags.Contains(gcData)) {
            if (fDragSource != nullptr) {
                fDragModified = true;
            } else {
                fModified = true;
                DoGraphChange();
            }
        }
    } else {
        if (flags.Contains(gcData) && fCommandMode != cmInsertNode &&
            fCommandMode != cmInsertLink) {
            fSaveModified = TPendingModified::Set;
        }
        if (flags.Contains(gcPlacement)) {
            fSaveRangeChange = true;
        }
    }
    // The object repaints on every view change, inside or outside a bracket.
    if (flags.Contains(gcView)) {
        object->Invalidate();
    }
}

// While a drag runs, the graph's bounds only grow: each step then costs the objects
// that moved, not a pass over the whole graph. The drag's end takes the exact bounds.
void TGraphDocument::NotePlacementChange(const TGraphObject* object) {
    // The selection and dragging bounds are always made stale. The graph bounds are grown in place
    // only during a drag, while the cached graph rect is valid and not empty.
    fSaveBoundsChange += TGraphBoundsKinds{bkSelection, bkDragging};
    TRect& graph = fSaveBounds[bkGraph];
    if (fDragSource == nullptr || fSaveBoundsChange.Contains(bkGraph) || graph.IsEmpty()) {
        fSaveBoundsChange.Include(bkGraph);
    } else if (object->Showing()) {
        GrowRectToInclude(graph, object->VisualRect());
    }
}

void TGraphDocument::IndexObject(TGraphObject* object) {
    fSpatialIndex.Move(object, object->SelectedVisualRect());
}

void TGraphDocument::NoteObjectIDChange(TGraphObject* object, uint32_t oldID) {
    fIDIndex.Renumber(object, oldID);
}

void TGraphDocument::NoteObjectReplaced(TGraphObject* oldObject, TGraphObject* newObject) {
    fIDIndex.Replace(oldObject, newObject);
    if (fRecorder != nullptr) {
        fRecorder->ObjectReplaced(oldObject, newObject);
    }
    fSpatialIndex.Replace(oldObject, newObject, newObject->SelectedVisualRect());
    ForEachView([&](TGraphView& view) { view.ObjectReplaced(oldObject, newObject); });
}

TRect TGraphDocument::CachedBounds(TGraphBoundsKind kind) {
    // Only kinds marked stale are recomputed, and their mark is then cleared. Any kind other than
    // bkGraph or bkSelection reads the dragged list.
    if (fSaveBoundsChange.Contains(kind)) {
        TGraphObjectList& list = kind == bkGraph       ? fObjects
                                 : kind == bkSelection ? fSelectedObjects
                                                       : fDraggingObjects;
        fSaveBounds[kind] = BoundsOfObjects(list);
        fSaveBoundsChange.Exclude(kind);
    }
    return fSaveBounds[kind];
}

TRect TGraphDocument::BoundsOfObjects(TGraphObjectList& list) const {
    // EmptyMarkedArea means nothing has been grown yet. If no showing object changes it, an empty
    // rect is returned.
    TRect bounds = EmptyMarkedArea;
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        const TGraphObject* object = list.Items(i);
        if (object->Showing()) {
            GrowRectToInclude(bounds, object->VisualRect());
        }
    }
    return bounds == EmptyMarkedArea ? TRect{} : bounds;
}

// ---- Modes and page ----

void TGraphDocument::SetCommandMode(TGraphCommandMode value) {
    if (value == fCommandMode) {
        return;
    }
    // A running drag is ended before the mode changes.
    if (fDragSource != nullptr) {
        fDragSource->EndDrag(false);
    }
    fCommandMode = value;
    // The view-only and insert modes start with nothing selected.
    if (value == cmViewOnly || value == cmInsertNode || value == cmInsertLink) {
        ClearSelection();
    }
    UpdateScrollRanges();
    if (!fDestroying) {
        DoCommandModeChange();
    }
}

// Landscape swaps the paper's width and height, and the page rect starts at PageMargin on both
// axes.
TRect TGraphDocument::GetPaperSize() const {
    TSize size = PaperSizeInHundredthInch(fInfo.PaperType);
    if (fInfo.Lage == TPageOrientation::Landscape) {
        std::swap(size.cx, size.cy);
    }
    return {PageMargin, PageMargin, PageMargin + size.cx, PageMargin + size.cy};
}

void TGraphDocument::SetInfo(int index, const QString& value) {
    TZOVstring& line = fInfo.Info.at(index);
    // Text that leaves the stored bytes the same records no change.
    const auto before = line.Bytes();
    line.SetText(value);
    if (line.Bytes() != before) {
        NotePageInfoChange();
    }
}

void TGraphDocument::SetLage(TPageOrientation value) {
    // std::exchange returns the old value, so only a real change reaches the recorder. The page
    // bounds are still applied on every call.
    if (std::exchange(fInfo.Lage, value) != value) {
        NotePageInfoChange();
    }
    ApplyPageBounds();
}

void TGraphDocument::SetPaperType(TPaperType value) {
    value = KnownPaperType(value);
    if (std::exchange(fInfo.PaperType, value) != value) {
        NotePageInfoChange();
    }
    ApplyPageBounds();
}

void TGraphDocument::SetPageInfo(const TGraphFileInfo& value) {
    if (value != fInfo) {
        fInfo = value;
        // The whole value is compared before the paper type is normalised; only the stored copy
        // gets the normalised type.
        fInfo.PaperType = KnownPaperType(value.PaperType);
        NotePageInfoChange();
    }
    ApplyPageBounds();
}

void TGraphDocument::NotePageInfoChange() {
    if (fRecorder != nullptr) {
        fRecorder->PageInfoChanged();
    }
}

void TGraphDocument::ChangeModified(bool value) {
    // OnGraphChange fires only when the flag actually changes.
    if (value != fModified) {
        fModified = value;
        DoGraphChange();
    }
}

void TGraphDocument::ApplyPageBounds() {
    fGraphConstraints.SetBoundsRect(GetPaperSize());
}

// ---- Settings ----

void TGraphDocument::FontChanged() {
    // Every object reacts inside one bracket, so the views update once.
    WithUpdate(*this, [this] {
        for (int32_t i = 0; i < fObjects.Count(); ++i) {
            fObjects.Items(i)->OwnerFontChanged();
        }
    });
}

void TGraphDocument::SetColor(TColor value) {
    if (value != fColor) {
        fColor = value;
        Invalidate();
    }
}

bool TGraphDocument::SetGridSize(int32_t value) {
    // Returns false, changing nothing, for the current value or a value outside
    // kMinGridSize..kMaxGridSize.
    if (value == fGridSize || value < kMinGridSize || value > kMaxGridSize) {
        return false;
    }
    fGridSize = value;
    Invalidate(); // the grid shows the new step
    return true;
}

void TGraphDocument::SetShowHiddenObjects(bool value) {
    fShowHiddenObjects = value;
    // All three bounds kinds are marked stale on every call, even when the value is unchanged.
    fSaveBoundsChange = {bkGraph, bkSelection, bkDragging};
    UpdateScrollRanges();
    Invalidate();
}

void TGraphDocument::SetLockNodes(bool value) {
    if (value != fLockNodes) {
        fLockNodes = value;
        Invalidate();
    }
}

void TGraphDocument::SetLockLinks(bool value) {
    if (value != fLockLinks) {
        fLockLinks = value;
        Invalidate();
    }
}

void TGraphDocument::SetMarkerColor(TColor value) {
    fMarkerColor = value;
    if (fSelectedObjects.Count() > 0) {
        Invalidate();
    }
}

void TGraphDocument::SetMarkerSize(int32_t value) {
    fMarkerSize = value;
    // Every object is re-indexed, since the rect it is indexed with is re-read after the marker
    // size changes.
    for (int32_t i = 0; i < fObjects.Count(); ++i) {
        IndexObject(fObjects.Items(i));
    }
    if (fSelectedObjects.Count() > 0) {
        Invalidate();
    }
}

void TGraphDocument::SetDrawOrder(TGraphDrawOrder value) {
    if (value != fDrawOrder) {
        fDrawOrder = value;
        Invalidate();
    }
}

// ---- Grid ----

TPoint TGraphDocument::SnapPoint(const TPoint& pt) const {
    auto snap = [this](int32_t c) {
        // Rounds half up by adding half a step, then truncates toward zero. With grid 10: 14 gives
        // 10, 15 gives 20, and -14 gives 0. The sum is computed in 64 bits so it cannot overflow.
        return static_cast<int32_t>((static_cast<int64_t>(c) + fGridSize / 2) / fGridSize *
                                    fGridSize);
    };
    return {snap(pt.X), snap(pt.Y)};
}

void TGraphDocument::SnapOffset(const TPoint& pt, int32_t& dX, int32_t& dY) const {
    // The target point is clamped, snapped, and the offset recomputed from it. With grid 10, pt.X
    // 14 and dX 3, the target 17 snaps to 20, so dX becomes 6. A zero offset stays zero, so an
    // axis that did not move is not pulled onto the grid.
    const TPoint s = SnapPoint({ClampCoordinate(static_cast<int64_t>(pt.X) + dX),
                                ClampCoordinate(static_cast<int64_t>(pt.Y) + dY)});
    if (dX != 0) {
        dX = s.X - pt.X;
    }
    if (dY != 0) {
        dY = s.Y - pt.Y;
    }
}

// ---- Events ----

bool TGraphDocument::ObjectDrawingWatched() const {
    // True when anything is connected to either per-object draw signal.
    return isSignalConnected(QMetaMethod::fromSignal(&TGraphDocument::OnObjectBeforeDraw)) ||
           isSignalConnected(QMetaMethod::fromSignal(&TGraphDocument::OnObjectAfterDraw));
}

void TGraphDocument::DoGraphChange() {
    emit OnGraphChange();
}

void TGraphDocument::DoCommandModeChange() {
    emit OnCommandModeChange();
}

void TGraphDocument::DoObjectInitInstance(TGraphObject* object) {
    emit OnObjectInitInstance(object);
}

void TGraphDocument::DoObjectInsert(TGraphObject* object) {
    emit OnObjectInsert(object);
}

void TGraphDocument::DoObjectRemove(TGraphObject* object) {
    emit OnObjectRemove(object);
}

void TGraphDocument::DoObjectChange(TGraphObject* object) {
    emit OnObjectChange(object);
}

void TGraphDocument::DoObjectSelect(TGraphObject* object) {
    emit OnObjectSelect(object);
}

void TGraphDocument::DoObjectBeforeDraw(TGraphObject* object, TCanvas& canvas) {
    emit OnObjectBeforeDraw(object, canvas);
}

void TGraphDocument::DoObjectAfterDraw(TGraphObject* object, TCanvas& canvas) {
    emit OnObjectAfterDraw(object, canvas);
}

void TGraphDocument::DoBeforeDraw(TCanvas& canvas) {
    emit OnBeforeDraw(canvas);
}

void TGraphDocument::DoAfterDraw(TCanvas& canvas) {
    emit OnAfterDraw(canvas);
}

void TGraphDocument::DoObjectBeginDrag(TGraphObject* object, THitTest hitTest) {
    emit OnObjectBeginDrag(object, hitTest);
}

void TGraphDocument::DoObjectEndDrag(TGraphObject* object, THitTest hitTest, bool cancelled) {
    emit OnObjectEndDrag(object, hitTest, cancelled);
}

void TGraphDocument::DoObjectRead(TGraphObject* object, TStream& stream) {
    emit OnObjectRead(object, stream);
}

void TGraphDocument::DoObjectWrite(TGraphObject* object, TStream& stream) {
    emit OnObjectWrite(object, stream);
}

void TGraphDocument::DoObjectHook(TGraphObject* object, TGraphLink* link, int32_t index) {
    emit OnObjectHook(object, link, index);
}

void TGraphDocument::DoObjectUnhook(TGraphObject* object, TGraphLink* link, int32_t index) {
    emit OnObjectUnhook(object, link, index);
}

void TGraphDocument::DoNodeMoveResize(TGraphNode* node) {
    emit OnNodeMoveResize(node);
}

// Queries are not asked while objects are read or put back.
void TGraphDocument::DoCanHookLink(TGraphObject* object, TGraphLink* link, int32_t index,
                                   bool& canHook) {
    if (!QueriesSuspended()) {
        emit OnCanHookLink(object, link, index, canHook);
    }
}

void TGraphDocument::DoCanLinkObjects(TGraphLink* link, TGraphObject* source, TGraphObject* target,
                                      bool& canLink) {
    if (!QueriesSuspended()) {
        emit OnCanLinkObjects(link, source, target, canLink);
    }
}

void TGraphDocument::DoCanMoveResizeNode(TGraphNode* node, int32_t& left, int32_t& top,
                                         int32_t& width, int32_t& height, bool& canMove,
                                         bool& canResize) {
    if (!QueriesSuspended()) {
        emit OnCanMoveResizeNode(node, left, top, width, height, canMove, canResize);
    }
}

void TGraphDocument::DoCanRemoveObject(TGraphObject* object, bool& canRemove) {
    if (!QueriesSuspended()) {
        emit OnCanRemoveObject(object, canRemove);
    }
}

} // namespace zov
