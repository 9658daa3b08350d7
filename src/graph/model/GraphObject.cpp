/*
 * Implements the shared behaviour of graph objects: three ways to create them, teardown, change
 * notification, hit testing, drawing, dragging, input handling and streaming. Creation always ends
 * in AfterConstruction, which assigns an ID, runs Initialize and adds the object to the owner's
 * Objects list. CreateInPlaceOf instead swaps a new object into an old one's place, and rolls that
 * back if it fails. Property setters funnel into Changed, which stores flags while the object is
 * creating, destroying, reading or updating, and otherwise acts on them. Mouse and key handlers
 * turn input into selection changes and drags, which the owner's drag operation coordinates.
 */
#include "GraphObject.h"

#include "Geometry.h"
#include "GraphConstraints.h"
#include "platform/graphics/Canvas.h"
#include "platform/stream/Filer.h"
#include "platform/stream/Stream.h"
#include "platform/types/Cleanup.h"
#include "platform/types/Exceptions.h"
#include "platform/types/UpdateBracket.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <utility>

namespace zov {
namespace {

// Frees a half-made object if creation fails before the caller takes it.
struct TCreationGuard {
    // The object being guarded; null once Release has handed it to the caller.
    TGraphObject* object;
    // Reached with a non-null object only when setup, loading or AfterConstruction threw, so the
    // half-built object is freed through Free.
    ~TCreationGuard() {
        if (object != nullptr) {
            object->Free();
        }
    }
    // Hands the object out and clears the field, so the destructor then does nothing.
    TGraphObject* Release() { return std::exchange(object, nullptr); }
};

} // namespace

// ---- Creation and destruction ---------------------------------------------------------

TGraphObject::TGraphObject(TGraphOwner* owner)
    : fOwner(owner), fBrush(std::make_unique<TBrush>()), fPen(std::make_unique<TPen>()),
      fFont(std::make_unique<TFont>()), fDependentList(std::make_unique<TGraphObjectList>()),
      fLinkInputList(std::make_unique<TGraphObjectList>()),
      fLinkOutputList(std::make_unique<TGraphObjectList>()) {
    // A new object starts with the owner's font.
    if (fOwner != nullptr) {
        fFont->Assign(fOwner->Font());
    }
    // A brush change alters only the object's look and data, not its caption or its extent.
    fBrush->OnChange = [this] {
        GraphicsChanged({gcView, gcData});
    };
    // Pen changes also flag text and placement, because the pen width feeds SelectedVisualRect and
    // HandleSize.
    fPen->OnChange = [this] {
        GraphicsChanged({gcView, gcData, gcText, gcPlacement});
    };
    // Routed through FontChanged, which also ends following the parent font.
    fFont->OnChange = [this] {
        FontChanged();
    };
    // All three lists share one handler; ListChanged tells them apart by the sender.
    for (TGraphObjectList* list :
         {fDependentList.get(), fLinkInputList.get(), fLinkOutputList.get()}) {
        list->OnChange = [this](TGraphObjectList& sender, TGraphObject* object,
                                TGraphObjectListAction action) {
            ListChanged(sender, object, action);
        };
    }
}

// The dependent list is reset last, after the link lists whose change handler writes into it.
TGraphObject::~TGraphObject() {
    fPen.reset();
    fBrush.reset();
    fFont.reset();
    fLinkInputList.reset();
    fLinkOutputList.reset();
    fDependentList.reset();
}

// Setup runs before AfterConstruction, so values it sets are in place when the ID is assigned and
// Initialize runs. If anything throws, the guard frees the object.
TGraphObject* TGraphObject::Create(const TGraphObjectClass& cls, TGraphOwner* owner,
                                   const std::function<void(TGraphObject&)>& setup) {
    TCreationGuard guard{cls.Construct(owner)};
    if (setup) {
        setup(*guard.object);
    }
    guard.object->AfterConstruction();
    return guard.Release();
}

// osLoading makes AfterConstruction keep the ID read from the stream and skip
// DoObjectInitInstance. It also makes Initialize leave references unresolved until Loaded clears
// the state.
TGraphObject* TGraphObject::CreateByReading(const TGraphObjectClass& cls, TGraphOwner* owner,
                                            TStream& stream) {
    TCreationGuard guard{cls.Construct(owner)};
    guard.object->fStates.Include(osLoading);
    guard.object->LoadFromStream(stream);
    guard.object->AfterConstruction();
    return guard.Release();
}

// Builds an object of cls that takes over another's place: the properties (from state or a copy of
// another), data, link lists and dependents. It swaps the new object into the owner's lists and
// into its referrers, then finishes construction. Each stage is undone if it fails. The caller
// still owns and frees another.
TGraphObject* TGraphObject::CreateInPlaceOf(const TGraphObjectClass& cls, TGraphObject* another,
                                            TStream* state, int32_t indexHint) {
    // While marked converting, the old object's BeforeDestruction neither leaves Objects nor tells
    // dependents it is going away, so freeing it later disturbs nothing.
    another->fStates.Include(osConverting);
    TGraphObject* object = nullptr;
    UndoOnFailure(
        [&] {
            object = cls.Construct(another->Owner());
            // Makes AfterConstruction take its converting branch (no new ID, no Add to Objects).
            // It also keeps a Free during rollback from sending dnGoingAway to the dependents it
            // copied.
            object->fStates.Include(osConverting);
            if (state != nullptr) {
                object->LoadFromStream(*state);
            } else {
                // Without a given state, the old object is round-tripped through memory, so the
                // new class reads every property the old one wrote.
                TMemoryStream own;
                another->SaveToStream(own);
                own.SetPosition(0);
                object->LoadFromStream(own);
            }
            // The new object keeps the same data and the same link ends and dependents as the one
            // it replaces.
            object->fData = another->fData;
            object->fLinkInputList->Assign(*another->fLinkInputList);
            object->fLinkOutputList->Assign(*another->fLinkOutputList);
            object->fDependentList->Assign(*another->fDependentList);
        },
        [&] {
            another->fStates.Exclude(osConverting);
            if (object != nullptr) {
                object->Free(); // not yet in any list of the graph
            }
        });

    // The old object's area, handles included, shows what stands there next.
    another->Invalidate();
    // A state of its own brings its own ends: the old object lets go of those it has.
    if (state != nullptr) {
        another->ReleaseReferences();
    }
    // Only the objects hooked to the old one and those it is hooked to refer to it.
    std::vector<TGraphObject*> referring;
    // Dependents plus whatever CollectReferencedObjects appends; the reserve is only a capacity
    // hint.
    referring.reserve(static_cast<size_t>(another->DependentCount()) + 2);
    for (int32_t i = 0; i < another->DependentCount(); ++i) {
        referring.push_back(another->fDependentList->Items(i));
    }
    another->CollectReferencedObjects(referring);

    // From here on the new object stands in the old one's place.
    auto swapPlaces = [another, &referring, indexHint](TGraphObject* from, TGraphObject* to) {
        // Without an owner nothing is swapped, and referrers are not redirected either.
        TGraphOwner* owner = another->Owner();
        if (owner == nullptr) {
            return;
        }
        // The owner hears of the replacement only when the old object was found in Objects.
        // indexHint is passed along to Replace.
        if (owner->Objects().Replace(from, to, indexHint) >= 0) {
            owner->NoteObjectReplaced(from, to);
        }
        owner->SelectedObjects().Replace(from, to);
        // Each referrer rewrites every occurrence of from in its three lists.
        for (TGraphObject* object : referring) {
            object->RedirectReferences(from, to);
        }
    };
    // Moves the new object into the old one's place.
    swapPlaces(another, object);
    // Copied directly, not through SetSelected, because the selection list was already swapped.
    object->fSelected = another->fSelected;
    // In the converting branch, AfterConstruction initialises the object and fires Changed. If
    // that throws, the swap is reversed before the new object is freed.
    UndoOnFailure([object] { object->AfterConstruction(); },
                  [&] {
                      swapPlaces(object, another);
                      another->fStates.Exclude(osConverting);
                      // Its links belong to the old object again.
                      object->fStates.Include(osConverting);
                      object->Free();
                  });
    return object;
}

// On a conversion, the object is already listed and keeps the copied ID, so it only initialises
// and announces itself. osCreating is cleared first, so that Changed is not deferred.
void TGraphObject::AfterConstruction() {
    if (fStates.Contains(osConverting)) {
        fStates.Exclude(osConverting);
        fStates.Exclude(osCreating);
        Initialize();
        Changed({gcView, gcData, gcPlacement});
        return;
    }
    // A loaded object keeps its stream ID; a fresh one draws the next free ID and gets the owner's
    // init callback.
    if (!fStates.Contains(osLoading) && fOwner != nullptr) {
        fID = fOwner->NextFreeID(this);
        fOwner->DoObjectInitInstance(this);
    }
    fStates.Exclude(osCreating);
    // osCreating is cleared before Initialize, and the object joins Objects only after it is
    // initialised.
    Initialize();
    if (fOwner != nullptr) {
        fOwner->Objects().Add(this);
    }
}

// osDestroying guards against re-entry. It also makes ChangesDeferred true and Showing false for
// the rest of the object's life.
void TGraphObject::BeforeDestruction(bool listed) {
    if (fStates.Contains(osDestroying)) {
        return;
    }
    fStates.Include(osDestroying);
    if (!fStates.Contains(osConverting)) {
        // listed is false from FreeRemoved, where the object is already out of Objects.
        if (listed && fOwner != nullptr) {
            fOwner->Objects().Remove(this);
        }
        TellDependents(dnGoingAway);
    }
}

void TGraphObject::Free() {
    BeforeDestruction(true);
    delete this;
}

void TGraphObject::FreeRemoved() {
    BeforeDestruction(false);
    delete this;
}

// ---- Properties -------------------------------------------------------------------------

void TGraphObject::SetText(const QString& value) {
    // The setters act only on a real change, so assigning the same value fires nothing.
    if (value != fText) {
        fText = value;
        Changed({gcView, gcData, gcText});
    }
}

void TGraphObject::SetHint(const QString& value) {
    if (value != fHint) {
        fHint = value;
        Changed({gcData});
    }
}

void TGraphObject::SetParentFont(bool value) {
    if (value == fParentFont) {
        return;
    }
    fParentFont = value;
    // The owner's font is copied quietly, because a normal font change would call FontChanged and
    // clear the flag just set.
    if (value) {
        if (fOwner != nullptr) {
            CopyFontQuietly(fOwner->Font());
        }
        Changed({gcView, gcData, gcText});
    } else {
        Changed({gcData});
    }
}

void TGraphObject::SetOptions(TGraphObjectOptions value) {
    if (value != fOptions) {
        fOptions = value;
        Changed({gcView, gcData});
    }
}

void TGraphObject::SetVisible(bool value) {
    if (value != fVisible) {
        fVisible = value;
        // Showing or hiding changes the extent of what the graph shows.
        Changed({gcView, gcData, gcPlacement});
    }
}

void TGraphObject::SetHasCustomData(bool value) {
    if (value != fHasCustomData) {
        fHasCustomData = value;
        Changed({gcData});
    }
}

// A non-selectable object is forced unselected: selecting it does nothing, and an already-selected
// one is deselected.
void TGraphObject::SetSelected(bool value) {
    if (!fOptions.Contains(goSelectable)) {
        value = false;
    }
    if (value == fSelected) {
        return;
    }
    fSelected = value;
    // Keeps the owner's SelectedObjects list in step with fSelected.
    if (fOwner != nullptr) {
        if (value) {
            fOwner->SelectedObjects().Add(this);
        } else {
            fOwner->SelectedObjects().Remove(this);
        }
    }
    Changed({gcView});
}

// Hidden objects still show when the owner shows hidden objects; an object being destroyed never
// shows.
bool TGraphObject::Showing() const {
    return (fVisible || (fOwner != nullptr && fOwner->ShowHiddenObjects())) &&
           !fStates.Contains(osDestroying);
}

TRect TGraphObject::SelectedVisualRect() const {
    TRect r = fVisualRect;
    // Grows the rectangle by the marker size less half the pen width, so handles fit. For example,
    // marker 4 and pen 2 grow it by 3. A pen of width 8 or more, or no owner, gives no growth.
    const int32_t grow = (fOwner != nullptr ? fOwner->MarkerSize() : 0) - fPen->Width() / 2;
    if (grow > 0) {
        r = {r.Left - grow, r.Top - grow, r.Right + grow, r.Bottom + grow};
    }
    return r;
}

// -1 when there is no owner or the object is not in Objects.
int32_t TGraphObject::ZOrder() const {
    return fOwner != nullptr ? fOwner->Objects().IndexOf(this) : -1;
}

void TGraphObject::SetZOrder(int32_t value) {
    if (fOwner == nullptr) {
        return;
    }
    TGraphObjectList& objects = fOwner->Objects();
    const int32_t current = objects.IndexOf(this);
    if (current < 0) {
        return;
    }
    // An out-of-range value moves the object to the top. For example, with 5 objects, 9 or -1 both
    // become index 4.
    if (value < 0 || value >= objects.Count()) {
        value = objects.Count() - 1;
    }
    objects.Move(current, value);
}

bool TGraphObject::IsLocked() const {
    if (fOwner == nullptr) {
        return false;
    }
    // Links and nodes are locked separately by the owner.
    return IsLink() ? fOwner->LockLinks() : fOwner->LockNodes();
}

void TGraphObject::GraphicsChanged(TGraphChangeFlags flags) {
    Changed(flags);
}

void TGraphObject::FontChanged() {
    // An explicit font change ends following the owner's font.
    fParentFont = false;
    Changed({gcView, gcData, gcText});
}

void TGraphObject::CopyFontQuietly(const TFont& source) {
    // The change handler is detached during Assign, so FontChanged neither fires nor clears
    // fParentFont. Callers send their own Changed.
    auto handler = std::exchange(fFont->OnChange, nullptr);
    fFont->Assign(source);
    fFont->OnChange = std::move(handler);
}

void TGraphObject::OwnerFontChanged() {
    if (fParentFont && fOwner != nullptr) {
        CopyFontQuietly(fOwner->Font());
        Changed({gcView, gcText});
    }
}

void TGraphObject::ListChanged(TGraphObjectList& list, TGraphObject* object,
                               TGraphObjectListAction action) {
    if (&list == fDependentList.get()) {
        DependentsListChanged(object, action);
    } else if (&list == fLinkInputList.get()) {
        InputLinksChanged(object, action);
    } else {
        OutputLinksChanged(object, action);
    }
}

void TGraphObject::InputLinksChanged(TGraphObject* object, TGraphObjectListAction action) {
    // An added link, at either end, also becomes a dependent, so placement changes reach it
    // through TellDependents.
    if (action == glAdded) {
        fDependentList->Add(object);
    } else if (action == glRemoved) {
        fDependentList->Remove(object);
    }
}

void TGraphObject::OutputLinksChanged(TGraphObject* object, TGraphObjectListAction action) {
    InputLinksChanged(object, action);
}

// ---- Change notification --------------------------------------------------------------

bool TGraphObject::ChangesDeferred() const {
    // True while any of the four states is set; Changed then only collects flags.
    return !(fStates * TGraphObjectStates{osCreating, osDestroying, osReading, osUpdating})
                .IsEmpty();
}

void TGraphObject::Changed(TGraphChangeFlags flags) {
    if (ChangesDeferred()) {
        fPendingChanges += flags;
        return;
    }
    // The order matters. References are refreshed first, the caption is laid out on the new state,
    // and dependents hear of placement. Only then is the visual rectangle redone, so a gcPlacement
    // added there reaches only the owner.
    if (flags.Contains(gcDependency)) {
        RefreshFromReferences();
    }
    // Caption layout is skipped when there is neither text nor shown text.
    if (flags.Contains(gcText) && (!fText.isEmpty() || !fTextToShow.isEmpty())) {
        LayoutCaption(true, 0, 0);
    }
    if (flags.Contains(gcPlacement)) {
        TellDependents(dnChanged);
    }
    // The visual rectangle is recomputed only for view changes that share a flag with
    // fVisualRectFlags.
    if (flags.Contains(gcView) && !(flags * fVisualRectFlags).IsEmpty()) {
        TRect r;
        ComputeVisualRect(r);
        if (r != fVisualRect) {
            flags.Include(gcPlacement);
            // The old area is invalidated before the new rectangle is stored.
            Invalidate();
            fVisualRect = r;
        }
    }
    if (fOwner != nullptr) {
        // DoObjectChange fires only for data or placement changes; NoteObjectChange hears every
        // flag set.
        if (flags.Contains(gcData) || flags.Contains(gcPlacement)) {
            fOwner->DoObjectChange(this);
        }
        fOwner->NoteObjectChange(this, flags);
    }
}

// Nestable. The outermost call starts a fresh pending set.
void TGraphObject::BeginUpdate() {
    if (fUpdateCount == 0) {
        fStates.Include(osUpdating);
        fPendingChanges = {};
    }
    ++fUpdateCount;
}

void TGraphObject::EndUpdate() {
    // Unbalanced calls are ignored.
    if (fUpdateCount <= 0) {
        return;
    }
    if (--fUpdateCount == 0) {
        fStates.Exclude(osUpdating);
        if (!fPendingChanges.IsEmpty()) {
            // Flags collected during the bracket fire once. The set is cleared before Changed
            // runs, so changes made from inside it start a new set.
            Changed(std::exchange(fPendingChanges, {}));
        }
    }
}

void TGraphObject::Invalidate() {
    if (fOwner != nullptr) {
        // Uses the enlarged rectangle, so handles are repainted too.
        fOwner->InvalidateRect(SelectedVisualRect());
    }
}

// The base object has no caption layout.
bool TGraphObject::LayoutCaption(bool, int32_t, int32_t) {
    return false;
}

void TGraphObject::AfterMoveResize(int32_t dX, int32_t dY, int32_t dCX, int32_t dCY) {
    // A pure move shifts the caption and visual rectangle instead of recomputing them. The old
    // area is invalidated before the shift.
    if (dCX == 0 && dCY == 0) {
        if (!fText.isEmpty()) {
            LayoutCaption(false, dX, dY);
        }
        Invalidate();
        // Flat rectangles move too; only the inverted extent of a link without points stays.
        if (fVisualRect.Left <= fVisualRect.Right && fVisualRect.Top <= fVisualRect.Bottom) {
            fVisualRect = {fVisualRect.Left + dX, fVisualRect.Top + dY, fVisualRect.Right + dX,
                           fVisualRect.Bottom + dY};
        }
        // The moved rectangle is already right: keep it from being recomputed.
        const QScopedValueRollback keep(fVisualRectFlags,
                                        fVisualRectFlags - TGraphChangeFlags{gcData, gcPlacement});
        Changed({gcView, gcData, gcPlacement});
    } else {
        // A resize needs a full caption relayout.
        if (!fText.isEmpty()) {
            LayoutCaption(true, dX, dY);
        }
        Changed({gcView, gcData, gcPlacement});
    }
}

void TGraphObject::Initialize() {
    // While loading, references wait for Loaded.
    if (!fStates.Contains(osLoading)) {
        ResolveReferences();
    }
    LayoutCaption(true, 0, 0);
    // The visual rectangle is set directly here, not through Changed.
    ComputeVisualRect(fVisualRect);
    TellDependents(dnChanged);
}

void TGraphObject::Loaded() {
    fStates.Exclude(osLoading);
    ResolveReferences();
}

void TGraphObject::RenumberID(uint32_t oldID, uint32_t newID) {
    if (fID == oldID) {
        SetIDValue(newID);
    }
}

void TGraphObject::SetIDValue(uint32_t value) {
    const uint32_t oldID = fID;
    fID = value;
    // An ID change is not reported to the owner while the object is still being created.
    if (oldID != value && fOwner != nullptr && !fStates.Contains(osCreating)) {
        fOwner->NoteObjectIDChange(this, oldID);
    }
}

void TGraphObject::RedirectReferences(TGraphObject* oldObject, TGraphObject* newObject) {
    for (TGraphObjectList* list :
         {fDependentList.get(), fLinkInputList.get(), fLinkOutputList.get()}) {
        // Replace returns a non-negative index while it finds oldObject, so the loop redirects
        // every occurrence.
        while (list->Replace(oldObject, newObject) >= 0) {
        }
    }
}

void TGraphObject::TellDependents(TDependentNotice notice) {
    for (TGraphObject* d = fDependentList->First(); d != nullptr; d = fDependentList->Next()) {
        // A guard is held on the list while each dependent's ReferenceChanged runs.
        TListEnumGuard keep(*fDependentList);
        d->ReferenceChanged(this, notice);
    }
}

void TGraphObject::ReferenceChanged(TGraphObject*, TDependentNotice) {}

TGraphObject* TGraphObject::ConvertTo(const TGraphObjectClass* anotherClass) {
    // The object returns itself unchanged for no class, its own class, or a switch between link
    // and node.
    if (anotherClass == nullptr || anotherClass == &ClassType() ||
        anotherClass->IsLink != IsLink()) {
        return this;
    }
    // On success the original object is freed, so callers must switch to the returned pointer.
    TGraphObject* replacement = CreateInPlaceOf(*anotherClass, this);
    Free();
    return replacement;
}

TGraphObject* TGraphObject::ReplaceByState(const TGraphObjectClass& cls, TStream& state,
                                           int32_t indexHint) {
    // Like ConvertTo, but the new object reads the given state and takes over the old object's
    // references. The old object is freed.
    TGraphObject* replacement = CreateInPlaceOf(cls, this, &state, indexHint);
    Free();
    return replacement;
}

bool TGraphObject::CanDelete() {
    bool canRemove = true;
    if (fOwner != nullptr) {
        // The owner may veto; without an owner the answer is true.
        fOwner->DoCanRemoveObject(this, canRemove);
    }
    return canRemove;
}

bool TGraphObject::Delete() {
    // False for an object already being destroyed or one the owner will not let go.
    if (fStates.Contains(osDestroying) || !CanDelete()) {
        return false;
    }
    Free();
    return true;
}

// ---- Hit testing and drawing ------------------------------------------------------------

THitTest TGraphObject::HitTest(const TPoint& pt) const {
    // The cheap rectangle test comes first; a selected object's rectangle includes its handles.
    if (!Showing() || !PtInRect(fSelected ? SelectedVisualRect() : fVisualRect, pt)) {
        return hcNone;
    }
    const THitTest code = LocalHitTest(pt);
    // A non-selectable object reports any hit as hcOnObject, never a handle or part code.
    if (code != hcNone && !fOptions.Contains(goSelectable)) {
        return hcOnObject;
    }
    return code;
}

bool TGraphObject::ContainsRect(const TRect& rect) const {
    return Showing() && RectsTouch(rect, fSelected ? SelectedVisualRect() : fVisualRect);
}

bool TGraphObject::VisibleOnCanvas(TCanvas& canvas) const {
    if (!Showing()) {
        return false;
    }
    TRect overlap = SelectedVisualRect();
    // Visible only when the enlarged rectangle overlaps the canvas clip.
    ShrinkRectToOverlap(overlap, canvas.ClipRect());
    return !overlap.IsEmpty();
}

void TGraphObject::Draw(TCanvas& canvas) {
    if (!VisibleOnCanvas(canvas)) {
        return;
    }
    // The object's brush, pen and font are set before the owner's BeforeDraw hook, so the hook can
    // override them.
    canvas.Brush().Assign(*fBrush);
    canvas.Pen().Assign(*fPen);
    canvas.Font().Assign(*fFont);
    if (fOwner != nullptr) {
        fOwner->DoObjectBeforeDraw(this, canvas);
    }
    DrawShape(canvas);
    if (fOptions.Contains(goShowCaption)) {
        // Text too small to read at this scale is smeared instead, and only when there is text to
        // show.
        if (canvas.TextLegible(fFont->Height())) {
            DrawCaption(canvas);
        } else if (!fTextToShow.isEmpty()) {
            SmearCaption(canvas);
        }
    }
    if (fOwner != nullptr) {
        fOwner->DoObjectAfterDraw(this, canvas);
    }
}

void TGraphObject::DrawMarks(TCanvas& canvas) {
    if (!VisibleOnCanvas(canvas)) {
        return;
    }
    if (Dragging()) {
        canvas.Brush().SetStyle(bsClear);
        canvas.Pen().SetMode(pmNot);
        canvas.Pen().SetStyle(psSolid);
        const int32_t w = fPen->Width();
        // Dragging draws an inverting outline. Pens under 2 widen by 2 and wider pens shrink:
        // width 1 becomes 3, width 5 becomes 2.
        canvas.Pen().SetWidth(w < 2 ? w + 2 : (w - 1) / 2);
        DrawDragOutline(canvas);
    } else if (fSelected) {
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetMode(pmCopy);
        canvas.Pen().SetStyle(psInsideFrame);
        // Handles use the owner's marker colour on the graph's colour, or black on white without
        // an owner.
        canvas.Pen().SetColor(fOwner != nullptr ? fOwner->MarkerColor() : clBlack);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(fOwner != nullptr ? fOwner->Color() : clWhite);
        DrawHandles(canvas);
    }
}

void TGraphObject::DrawHandle(TCanvas& canvas, const TPoint& pt, bool enabled) {
    // A disabled handle also gets an inner square inset by 2.
    TRect r = SquareAround(pt, fOwner != nullptr ? fOwner->MarkerSize() : 3);
    canvas.Rectangle(r);
    if (!enabled) {
        r = {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
        canvas.Rectangle(r);
    }
}

int32_t TGraphObject::HandleSize() const {
    // The larger of half the pen width and the marker size.
    return std::max(fPen->Width() / 2, fOwner != nullptr ? fOwner->MarkerSize() : 0);
}

// ---- Dragging -------------------------------------------------------------------------

bool TGraphObject::BeginDrag(const TPoint& pt, THitTest hitTest) {
    // Refused when dragging is locked, there is no owner, or another object holds the owner's
    // drag.
    if (fStates.Contains(osDragDisabled) || fOwner == nullptr ||
        (fOwner->DragSource() != nullptr && fOwner->DragSource() != this)) {
        return false;
    }
    if (hitTest == hcComputeFromPoint) {
        hitTest = HitTest(pt);
    }
    // The owner may also refuse to start the drag.
    if (!fOwner->StartDragOperation(this, pt, hitTest)) {
        return false;
    }
    fStates.Include(osDragging);
    Changed({gcView});
    return true;
}

bool TGraphObject::DragTo(const TPoint& pt, bool snapToGrid) {
    if (fOwner == nullptr) {
        return false;
    }
    const TPoint target = fOwner->DragTargetPt();
    // Turns an absolute point into an offset from the owner's current drag point.
    return DragBy(pt.X - target.X, pt.Y - target.Y, snapToGrid);
}

bool TGraphObject::DragBy(int32_t dX, int32_t dY, bool snapToGrid) {
    if (fOwner == nullptr || fOwner->DragSource() != this) {
        return false;
    }
    // A zero offset succeeds without moving anything.
    if (dX == 0 && dY == 0) {
        return true;
    }
    if (snapToGrid) {
        // Snapping adjusts the offset for the drag's hit code before the owner moves everything
        // dragged.
        SnapDragOffset(fOwner->DragHitTest(), dX, dY);
    }
    fOwner->MoveDraggedBy(dX, dY);
    return true;
}

bool TGraphObject::EndDrag(bool accept) {
    if (fOwner == nullptr || fOwner->DragSource() != this) {
        return false;
    }
    // Only the drag source ends the drag; accept tells the owner whether to keep the result.
    fStates.Exclude(osDragging);
    Changed({gcView});
    fOwner->FinishDragOperation(accept);
    return true;
}

bool TGraphObject::JoinDrag(THitTest) {
    if (fStates.Contains(osDragDisabled) && !IsLocked()) {
        return false;
    }
    fStates.Include(osDragging);
    Changed({gcView});
    return true;
}

bool TGraphObject::LeaveDrag() {
    if (!Dragging()) {
        return false;
    }
    fStates.Exclude(osDragging);
    Changed({gcView});
    return true;
}

void TGraphObject::LockDrag() {
    // A counted lock: only the first LockDrag and the matching last UnlockDrag change the state,
    // and extra unlocks are ignored.
    if (fDragDisableCount++ == 0) {
        fStates.Include(osDragDisabled);
    }
}

void TGraphObject::UnlockDrag() {
    if (fDragDisableCount > 0 && --fDragDisableCount == 0) {
        fStates.Exclude(osDragDisabled);
    }
}

TObjectSides TGraphObject::MovableSides(THitTest) const {
    return {};
}

bool TGraphObject::ApplyDragOffset(THitTest, int32_t, int32_t) {
    return false;
}

void TGraphObject::SnapDragOffset(THitTest, int32_t&, int32_t&) {}

TCursor TGraphObject::CursorFor(THitTest) const {
    return fOwner != nullptr ? fOwner->Cursor() : crDefault;
}

// ---- Mouse and keyboard -------------------------------------------------------------------

void TGraphObject::MouseDown(TMouseButton button, TShiftState shift, const TPoint& pt) {
    // A drag still running is ended and accepted before the click is handled.
    if (Dragging()) {
        EndDrag(true);
    }
    // Shift-click deselects. An unshifted click on an unselected object first clears the rest of
    // the selection.
    if (fSelected && shift.Contains(ssShift)) {
        SetSelected(false);
    } else if (!fSelected && fOptions.Contains(goSelectable)) {
        if (!shift.Contains(ssShift) && fOwner != nullptr) {
            TGraphObjectList& selection = fOwner->SelectedObjects();
            while (selection.Count() > 0) {
                const int32_t count = selection.Count();
                selection.Items(count - 1)->SetSelected(false);
                if (selection.Count() == count) {
                    selection.Delete(count - 1); // listed without being selected
                }
            }
        }
        SetSelected(true);
    }
    const THitTest hitTest = HitTest(pt);
    // Dragging starts only on a single left click of a selected, unlocked object.
    if (button == mbLeft && !shift.Contains(ssDouble) && fSelected && !IsLocked()) {
        BeginDrag(pt, hitTest);
    }
    if (fOwner != nullptr) {
        fOwner->SetScreenCursor(CursorFor(hitTest));
    }
}

void TGraphObject::MouseMove(TShiftState shift, const TPoint& pt) {
    if (fOwner == nullptr) {
        return;
    }
    if (Dragging()) {
        // Ctrl inverts the owner's SnapToGrid setting.
        DragTo(pt, shift.Contains(ssCtrl) != fOwner->SnapToGrid());
    } else {
        fOwner->SetScreenCursor(CursorFor(HitTest(pt)));
    }
}

void TGraphObject::MouseUp(TMouseButton, TShiftState, const TPoint& pt) {
    if (Dragging()) {
        EndDrag(true);
        if (fOwner != nullptr) {
            fOwner->SetScreenCursor(CursorFor(HitTest(pt)));
        }
    }
}

bool TGraphObject::KeyPress(uint16_t& key, TShiftState shift) {
    // Escape cancels a running drag, with the result not accepted.
    if (key == VK_ESCAPE) {
        if (Dragging()) {
            EndDrag(false);
            return true;
        }
        return false;
    }
    // Only arrow keys, with no modifiers beyond Shift and Ctrl, are handled.
    if (key < VK_LEFT || key > VK_DOWN || !(shift - TShiftState{ssShift, ssCtrl}).IsEmpty() ||
        fOwner == nullptr) {
        return false;
    }
    // Indexed by key minus VK_LEFT: left, up, right, down.
    static constexpr TPoint steps[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    int32_t dX = steps[key - VK_LEFT].X;
    int32_t dY = steps[key - VK_LEFT].Y;
    // Steps become grid-sized when Ctrl differs from SnapToGrid. For example, grid 8 with snapping
    // on and no Ctrl: Right moves 8.
    if (shift.Contains(ssCtrl) != fOwner->SnapToGrid()) {
        dX *= fOwner->GridSize();
        dY *= fOwner->GridSize();
    }
    const bool resize = shift.Contains(ssShift);
    // Shift resizes through the bottom-right handle, so only the right and bottom sides may move.
    const TObjectSides mobility = resize ? TObjectSides{osRight, osBottom} : AllObjectSides;
    if (fOwner->GraphConstraints().ConfineOffset(dX, dY, mobility)) {
        ApplyDragOffset(resize ? hcBottomRight : hcBody, dX, dY);
    }
    // The key counts as handled even when the constraints allow no offset.
    return true;
}

// ---- Streaming --------------------------------------------------------------------------

const TPropertyList& TGraphObject::ClassProperties() {
    // Built once and shared. Font is stored only when it does not follow the owner's font.
    static const TPropertyList list =
        TPropertyListBuilder<TGraphObject>()
            .String("Text", &TGraphObject::Text, &TGraphObject::SetText)
            .String("Hint", &TGraphObject::Hint, &TGraphObject::SetHint)
            .Object("Brush", static_cast<TBrush& (TGraphObject::*)()>(&TGraphObject::Brush))
            .Object("Pen", static_cast<TPen& (TGraphObject::*)()>(&TGraphObject::Pen))
            .Object("Font", static_cast<TFont& (TGraphObject::*)()>(&TGraphObject::Font))
            .StoredWhen([](const TGraphObject& o) { return !o.ParentFont(); })
            .Boolean("ParentFont", &TGraphObject::ParentFont, &TGraphObject::SetParentFont, true)
            .Set<TGraphObjectOptions>("Options", &TGraphObject::Options, &TGraphObject::SetOptions,
                                      kGraphObjectOptionNames, DefaultGraphObjectOptions)
            .Boolean("Visible", &TGraphObject::Visible, &TGraphObject::SetVisible, true)
            .Integer("Tag", &TGraphObject::Tag, &TGraphObject::SetTag, 0)
            .Boolean("HasCustomData", &TGraphObject::HasCustomData, &TGraphObject::SetHasCustomData,
                     false)
            .Build();
    return list;
}

const TPropertyList& TGraphObject::Properties() const {
    return ClassProperties();
}

void TGraphObject::DefineProperties(TFiler& filer) {
    // fHasCustomData decides whether the CustomData block is written.
    filer.DefineBinaryProperty(
        QStringLiteral("CustomData"), [this](TStream& s) { ReadCustomData(s); },
        [this](TStream& s) { WriteCustomData(s); }, fHasCustomData);
}

void TGraphObject::ReadCustomData(TStream& stream) {
    // A little-endian length prefix; a length below 1 means no payload follows.
    const auto size = stream.ReadLE<int32_t>();
    if (size < 1) {
        return;
    }
    TMemoryStream data;
    // The payload is copied into its own stream, so the owner's reader sees only this object's
    // bytes. The bytes are consumed even without an owner.
    data.CopyFrom(stream, size);
    data.SetPosition(0);
    if (fOwner != nullptr) {
        fOwner->DoObjectRead(this, data);
    }
}

void TGraphObject::WriteCustomData(TStream& stream) {
    TMemoryStream data;
    if (fOwner != nullptr) {
        fOwner->DoObjectWrite(this, data);
    }
    // Mirrors ReadCustomData: the length, then the bytes. Without an owner the length written is
    // 0.
    const auto size = static_cast<int32_t>(data.Size());
    stream.WriteLE(size);
    if (size > 0) {
        stream.WriteBuffer(data.Bytes().constData(), size);
    }
}

void TGraphObject::LoadFromStream(TStream& stream) {
    // Inside an update bracket, so setter changes made while reading fire once at the end.
    WithUpdate(*this, [&] {
        {
            fStates.Include(osReading);
            // osReading is cleared even if reading throws.
            const auto readDone = qScopeGuard([this] { fStates.Exclude(osReading); });
            TGraphStreamableObject carrier(this);
            TReader(stream).ReadRootComponent(carrier);
            // The ID comes from the carrier; subclass payload follows the component in the stream.
            SetIDValue(carrier.ID());
            ReadPayload(stream);
        }
        // An object still being created is initialised later by AfterConstruction.
        if (!fStates.Contains(osCreating)) {
            Initialize();
        }
    });
}

void TGraphObject::SaveToStream(TStream& stream) {
    fStates.Include(osWriting);
    const auto writeDone = qScopeGuard([this] { fStates.Exclude(osWriting); });
    // The carrier, then WritePayload: the same order LoadFromStream reads.
    const TGraphStreamableObject carrier(this, fID);
    TWriter(stream).WriteRootComponent(QString::fromLatin1(TGraphStreamableObject::ClassName),
                                       carrier);
    WritePayload(stream);
}

void TGraphObject::Assign(const TGraphObject& source) {
    if (&source == this) {
        return;
    }
    // One combined change notification.
    Updating([&] {
        SetText(source.Text());
        SetHint(source.Hint());
        SetBrush(source.Brush());
        SetPen(source.Pen());
        SetFont(source.Font());
        // Applied after Font, since a font change reaching FontChanged clears the flag.
        SetParentFont(source.ParentFont());
        SetVisible(source.Visible());
        SetOptions(source.Options());
    });
}

const TPropertyList& TGraphStreamableObject::Properties() const {
    using C = TGraphStreamableObject;
    // Name, Tag, Left and Top are accepted when read and discarded, and never stored. Only ID and
    // G are written.
    static const TPropertyList list =
        TPropertyListBuilder<C>()
            .String(
                "Name", [](const C&) { return QString(); }, [](C&, const QString&) {})
            .NeverStored()
            .Integer(
                "Tag", [](const C&) { return 0; }, [](C&, int32_t) {})
            .NeverStored()
            .Integer("ID", &C::ID, &C::SetID)
            .Object("G", [](C& c) -> TPersistent* { return c.fG; })
            .Integer(
                "Left", [](const C& c) { return c.fDummy; }, [](C& c, int32_t v) { c.fDummy = v; })
            .NeverStored()
            .Integer(
                "Top", [](const C& c) { return c.fDummy; }, [](C& c, int32_t v) { c.fDummy = v; })
            .NeverStored()
            .Build();
    return list;
}

} // namespace zov
