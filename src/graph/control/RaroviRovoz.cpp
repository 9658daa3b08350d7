/*
 * The graph view widget: it owns both scroll bar adapters and the document, and registers itself
 * with the document as a view. While the document is inside an update, repaint requests are
 * collected in fSaveInvalidateRect and issued together from UpdateEnded. Document notifications
 * keep fObjectAtCursor pointing at a live object. Hover changes go out as enter and leave signals
 * and a status tip.
 */
#include "RaroviRovoz.h"

#include "Cursors.h"
#include "graph/model/Geometry.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"
#include "platform/pictures/Metafile.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QToolTip>
#include <utility>

namespace zov {

// Both bars exist before the view registers with the document.
TRaroviRovoz::TRaroviRovoz(QWidget* parent) : QAbstractScrollArea(parent) {
    fHorzScrollBar = std::make_unique<TGraphScrollBar>(*this, sbHorizontal);
    fVertScrollBar = std::make_unique<TGraphScrollBar>(*this, sbVertical);
    setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    fDocument.AddView(this);
}

TRaroviRovoz::~TRaroviRovoz() {
    // Members such as the document are destroyed after this body. Objects leaving then may reach
    // SetObjectUnderMouse, which must not send events to a half-destroyed widget.
    fDestroying = true;
}

// ---- Updates ----

void TRaroviRovoz::Invalidate() {
    if (fDocument.Updating()) {
        // The whole viewport replaces any partial rectangle collected so far.
        fSaveInvalidateRect = {0, 0, viewport()->width(), viewport()->height()};
    } else {
        RepaintClientRect(nullptr);
    }
}

void TRaroviRovoz::InvalidateRect(const TRect& rect) {
    const TPoint topLeft = GraphToClient(rect.Left, rect.Top);
    const TPoint bottomRight = GraphToClient(rect.Right, rect.Bottom);
    // One is added to the right and bottom so the last pixel column and row are repainted too.
    const TRect client{topLeft.X, topLeft.Y, bottomRight.X + 1, bottomRight.Y + 1};
    if (!fDocument.Updating()) {
        RepaintClientRect(&client);
    } else if (fSaveInvalidateRect.IsEmpty()) {
        fSaveInvalidateRect = client;
    } else {
        GrowRectToInclude(fSaveInvalidateRect, client);
    }
}

void TRaroviRovoz::UpdateEnded(bool rangeChanged) {
    if (rangeChanged) {
        UpdateScrollRanges();
    }
    if (!fSaveInvalidateRect.IsEmpty()) {
        // The saved rectangle is reset to empty, so the next update starts fresh.
        const TRect rect = std::exchange(fSaveInvalidateRect, EmptyMarkedArea);
        RepaintClientRect(&rect);
    }
}

void TRaroviRovoz::RepaintClientRect(const TRect* rect) {
    if (rect == nullptr) {
        viewport()->update();
    } else {
        viewport()->update(rect->Left, rect->Top, rect->Width(), rect->Height());
    }
}

// ---- Objects ----

bool TRaroviRovoz::SelectNextObject(bool backward, const TGraphObjectClass* cls) {
    TGraphObject* next = fDocument.NextObjectToSelect(backward, cls);
    if (next == nullptr) {
        return false;
    }
    // Only the chosen object stays selected.
    fDocument.ClearSelection();
    next->SetSelected(true);
    ScrollInView(next);
    return true;
}

void TRaroviRovoz::MergeFromStream(TStream& stream, int32_t offsetX, int32_t offsetY) {
    const TRect added = fDocument.MergeFromStream(stream, offsetX, offsetY);
    // An empty rectangle means nothing was added, so the view stays where it is.
    if (!added.IsEmpty()) {
        ScrollInView(added);
    }
}

void TRaroviRovoz::MergeFromFile(const QString& fileName, int32_t offsetX, int32_t offsetY) {
    const TRect added = fDocument.MergeFromFile(fileName, offsetX, offsetY);
    if (!added.IsEmpty()) {
        ScrollInView(added);
    }
}

// ---- What the document tells ----

void TRaroviRovoz::GraphCleared() {
    fHorzScrollBar->SetPosition(0);
    fVertScrollBar->SetPosition(0);
}

void TRaroviRovoz::ObjectLeaving(TGraphObject* object) {
    // The hovered object is cleared with a leave signal before the object goes away.
    if (object == fObjectAtCursor) {
        SetObjectUnderMouse(nullptr);
    }
}

void TRaroviRovoz::ObjectReplaced(TGraphObject* oldObject, TGraphObject* newObject) {
    // The pointer is redirected without leave or enter signals.
    if (fObjectAtCursor == oldObject) {
        fObjectAtCursor = newObject;
    }
}

// ---- View settings ----

void TRaroviRovoz::SetGridColor(TColor value) {
    fGridColor = value;
    if (fShowGrid) {
        Invalidate();
    }
}

void TRaroviRovoz::SetShowGrid(bool value) {
    if (value != fShowGrid) {
        fShowGrid = value;
        Invalidate();
    }
}

void TRaroviRovoz::SetHideSelection(bool value) {
    fHideSelection = value;
    // Selection handles are hidden only without focus, so with focus nothing visible changes.
    if (!hasFocus()) {
        InvalidateSelectionHandles();
    }
}

void TRaroviRovoz::SetFixedScrollBars(bool value) {
    if (value != fFixedScrollBars) {
        fFixedScrollBars = value;
        UpdateScrollRanges();
    }
}

void TRaroviRovoz::SetTransparent(bool value) {
    fTransparent = value;
    // Without the opaque attribute the parent shows through unpainted areas.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, !value);
    viewport()->setAutoFillBackground(false);
    Invalidate();
}

// ---- Events ----

void TRaroviRovoz::DoZoomChange() {
    emit OnZoomChange();
}

void TRaroviRovoz::DoObjectMouseEnter(TGraphObject* object) {
    emit OnObjectMouseEnter(object);
}

void TRaroviRovoz::DoObjectMouseLeave(TGraphObject* object) {
    emit OnObjectMouseLeave(object);
}

void TRaroviRovoz::SetObjectUnderMouse(TGraphObject* object) {
    // The same object again sends nothing; otherwise leave always comes before enter.
    if (object == fObjectAtCursor) {
        return;
    }
    if (fObjectAtCursor != nullptr) {
        DoObjectMouseLeave(fObjectAtCursor);
    }
    fObjectAtCursor = object;
    if (object != nullptr) {
        DoObjectMouseEnter(object);
    }
    // The hint of the object left behind must not stay up; the new one may show its own.
    // The whole "short|long" hint goes to the windows around the graph as a status tip,
    // for a status bar to show its long part.
    if (fDocument.DragSource() == nullptr) {
        QToolTip::hideText();
        // An empty tip still goes out, clearing a status bar.
        if (!fDestroying) {
            QStatusTipEvent tip(object != nullptr ? object->Hint() : QString());
            QCoreApplication::sendEvent(this, &tip);
        }
    }
}

} // namespace zov
