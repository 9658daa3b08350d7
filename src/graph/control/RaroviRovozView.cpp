// The view: zoom, the graph/client transform, scrolling and grid snapping.
#include "Cursors.h"
#include "RaroviRovoz.h"
#include "platform/graphics/Canvas.h"
#include "platform/types/Arithmetic.h"

#include <QCursor>
#include <QEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace zov {

void TRaroviRovoz::SetZoom(int32_t value) {
    // Unlike ChangeZoom, this leaves the scroll positions as they are.
    value = TViewTransform::ClampZoom(value);
    if (value == fZoom) {
        return;
    }
    fZoom = value;
    UpdateScrollRanges();
    Invalidate();
    DoZoomChange();
}

bool TRaroviRovoz::ChangeZoom(int32_t newZoom, TGraphZoomOrigin origin) {
    newZoom = TViewTransform::ClampZoom(newZoom);
    if (newZoom == fZoom) {
        // Reports false when the clamped zoom equals the current zoom.
        return false;
    }
    const bool aroundCursor = origin == zoCursor || origin == zoCursorCenter;
    // Read before fZoom changes, since the transform then differs.
    const TRect oldVisible = VisibleBounds();
    const TPoint oldCursor = aroundCursor ? CursorPos() : TPoint{};
    fZoom = newZoom;
    UpdateScrollRanges();
    switch (origin) {
    case zoTopLeft:
        // Zooming out, the old view fits and stays fully in view; zooming in, it does not fit and
        // its top-left part shows.
        ScrollInView(oldVisible);
        break;
    case zoCenter:
        ScrollCenter(oldVisible);
        break;
    case zoCursor: {
        const TViewTransform zoomed(fZoom,
                                    {fHorzScrollBar->Position(), fVertScrollBar->Position()});
        // The cursor's graph point under the old zoom and under the new zoom feed OriginKeeping;
        // only visible bars take the result.
        const TPoint origin = zoomed.OriginKeeping(oldCursor, CursorPos());
        for (TGraphScrollBar* bar : {fHorzScrollBar.get(), fVertScrollBar.get()}) {
            if (bar->IsScrollBarVisible()) {
                bar->SetPosition(bar->Kind() == sbHorizontal ? origin.X : origin.Y);
            }
        }
        break;
    }
    case zoCursorCenter:
        ScrollCenter(oldCursor);
        break;
    }
    Invalidate();
    DoZoomChange();
    return true;
}

bool TRaroviRovoz::ChangeZoomBy(int32_t delta, TGraphZoomOrigin origin) {
    // The sum is formed in 64 bits, so a large delta cannot overflow before the clamp.
    return ChangeZoom(TViewTransform::ClampZoom(static_cast<int64_t>(fZoom) + delta), origin);
}

bool TRaroviRovoz::ZoomRect(const TRect& rect) {
    const TSize client = ClientSize();
    int32_t width = client.cx;
    int32_t height = client.cy;
    // Leave room for bars that zooming in may bring.
    if (!fVertScrollBar->IsScrollBarVisible()) {
        // Room for a bar that is hidden now is taken off, since zooming in may bring it.
        width -= verticalScrollBar()->sizeHint().width();
    }
    if (!fHorzScrollBar->IsScrollBarVisible()) {
        height -= horizontalScrollBar()->sizeHint().height();
    }
    const TViewTransform::TFit fit = TViewTransform::ZoomToFit(rect, {width, height});
    SetZoom(fit.Zoom);
    ScrollCenter(rect);
    // Reports whether ZoomToFit found an exact fit.
    return fit.Exact;
}

bool TRaroviRovoz::ZoomObject(const TGraphObject* object) {
    // Each Zoom helper returns false without zooming when there is nothing to fit.
    return object != nullptr && ZoomRect(object->VisualRect());
}

bool TRaroviRovoz::ZoomSelection() {
    return fDocument.SelectedObjects().Count() > 0 && ZoomRect(fDocument.SelectionBounds());
}

bool TRaroviRovoz::ZoomGraph() {
    return fDocument.Objects().Count() > 0 && ZoomRect(fDocument.GraphBounds());
}

TViewTransform TRaroviRovoz::Transform() const {
    // Built from ScrollPos, the same value SetupDC paints with, so hit tests match what is
    // painted.
    return {fZoom, {fHorzScrollBar->ScrollPos(), fVertScrollBar->ScrollPos()}};
}

TPoint TRaroviRovoz::GraphToClient(int32_t x, int32_t y) const {
    return Transform().GraphToClient({x, y});
}

TPoint TRaroviRovoz::ClientToGraph(int32_t x, int32_t y) const {
    return Transform().ClientToGraph({x, y});
}

TPoint TRaroviRovoz::ScreenToGraph(int32_t x, int32_t y) const {
    const QPoint client = viewport()->mapFromGlobal(QPoint(x, y));
    return ClientToGraph(client.x(), client.y());
}

TPoint TRaroviRovoz::GraphToScreen(int32_t x, int32_t y) const {
    const TPoint client = GraphToClient(x, y);
    const QPoint screen = viewport()->mapToGlobal(QPoint(client.X, client.Y));
    return {screen.x(), screen.y()};
}

TPoint TRaroviRovoz::CursorPos() const {
    const QPoint screen = QCursor::pos();
    return ScreenToGraph(screen.x(), screen.y());
}

void TRaroviRovoz::SetCursorPos(const TPoint& pt) {
    const TPoint screen = GraphToScreen(pt.X, pt.Y);
    // This moves the actual mouse pointer.
    QCursor::setPos(screen.X, screen.Y);
}

// Qt lays out the bars and the viewport a moment after their ranges change; the
// client area follows from which bars are shown at once.
TSize TRaroviRovoz::ClientSize() const {
    const QRect area = contentsRect();
    int32_t width = area.width();
    int32_t height = area.height();
    if (fVertScrollBar->IsScrollBarVisible()) {
        width -= verticalScrollBar()->sizeHint().width();
    }
    if (fHorzScrollBar->IsScrollBarVisible()) {
        height -= horizontalScrollBar()->sizeHint().height();
    }
    // A widget smaller than its bars gives 0, never a negative size.
    return {std::max(width, 0), std::max(height, 0)};
}

TRect TRaroviRovoz::VisibleBounds() const {
    const TPoint topLeft = ClientToGraph(0, 0);
    const TSize client = ClientSize();
    const TPoint bottomRight = ClientToGraph(client.cx, client.cy);
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

void TRaroviRovoz::SetupDC(TCanvas& canvas, const TPoint* origin) const {
    const TPoint shift = origin != nullptr ? *origin : TPoint{};
    canvas.SetMapMode(TMapMode::Anisotropic);
    canvas.SetViewportOrg(-shift.X - fHorzScrollBar->ScrollPos(),
                          -shift.Y - fVertScrollBar->ScrollPos());
    // Graph units scale by fZoom/100: at 200, 100 graph units span 200 pixels. The scroll position
    // shifts the origin.
    canvas.SetWindowExt(100, 100);
    canvas.SetViewportExt(fZoom, fZoom);
}

// ---- Scrolling ----

void TRaroviRovoz::ScrollInView(const TGraphObject* object) {
    if (object != nullptr) {
        ScrollInView(object->SelectedVisualRect());
    }
}

// A rectangle that fits comes fully into view with the least movement; one that
// does not fit shows its top-left part, its left (top) edge at the client's edge.
void TRaroviRovoz::ScrollInView(const TRect& rect) {
    const TRect visible = VisibleBounds();
    TPoint target = rect.TopLeft();
    const bool fitsX = visible.Width() >= rect.Width();
    const bool fitsY = visible.Height() >= rect.Height();
    // A rectangle that fits and runs past the right edge aims at its right edge, so it scrolls in
    // just far enough.
    if (fitsX && visible.Right < rect.Right) {
        target.X = rect.Right;
    }
    if (fitsY && visible.Bottom < rect.Bottom) {
        target.Y = rect.Bottom;
    }
    ScrollInView(target);
    // Scrolled to the far side, the edge of a rectangle too large for the view would
    // sit at the client's right (bottom) edge and none of it would show.
    if (!fitsX && fHorzScrollBar->IsScrollBarVisible() && target.X >= visible.Right) {
        fHorzScrollBar->SetPosition(Transform().ToPixels(target.X));
    }
    if (!fitsY && fVertScrollBar->IsScrollBarVisible() && target.Y >= visible.Bottom) {
        fVertScrollBar->SetPosition(Transform().ToPixels(target.Y));
    }
}

void TRaroviRovoz::ScrollInView(const TPoint& pt) {
    auto scroll = [this](TGraphScrollBar& bar, int32_t coordinate, int32_t extent) {
        if (!bar.IsScrollBarVisible()) {
            return;
        }
        const int32_t pos = Transform().ToPixels(coordinate);
        // A point left of the view scrolls to it; one past the far edge puts it at that edge. With
        // an extent of 400, position 100 and pixel 600, the position becomes 200.
        if (pos < bar.Position()) {
            bar.SetPosition(pos);
        } else if (pos > bar.Position() + extent) {
            bar.SetPosition(pos - extent);
        }
    };
    const TSize client = ClientSize();
    scroll(*fHorzScrollBar, pt.X, client.cx);
    scroll(*fVertScrollBar, pt.Y, client.cy);
}

void TRaroviRovoz::ScrollCenter(const TGraphObject& object) {
    ScrollCenter(object.VisualRect());
}

void TRaroviRovoz::ScrollCenter(const TRect& rect) {
    // The midpoint is summed in 64 bits, so large coordinates cannot overflow.
    ScrollCenter(TPoint{static_cast<int32_t>((static_cast<int64_t>(rect.Left) + rect.Right) / 2),
                        static_cast<int32_t>((static_cast<int64_t>(rect.Top) + rect.Bottom) / 2)});
}

void TRaroviRovoz::ScrollCenter(const TPoint& pt) {
    const TPoint origin = Transform().OriginCentering(pt, ClientSize());
    if (fHorzScrollBar->IsScrollBarVisible()) {
        fHorzScrollBar->SetPosition(origin.X);
    }
    if (fVertScrollBar->IsScrollBarVisible()) {
        fVertScrollBar->SetPosition(origin.Y);
    }
}

// Moves what is painted already; only the uncovered strip is painted anew.
void TRaroviRovoz::ScrollBy(int32_t deltaX, int32_t deltaY) {
    if (deltaX != 0 || deltaY != 0) {
        viewport()->scroll(deltaX, deltaY);
    }
}

// ---- Scroll ranges ----

void TRaroviRovoz::UpdateScrollRanges() {
    fHorzScrollBar->ComputeRange();
    fVertScrollBar->ComputeRange();
}

void TRaroviRovoz::UpdateScrollBars() {
    // Pushing bar info can resize the viewport and lead back here through resizeEvent; the flag
    // stops that nested call.
    if (fUpdatingScrollBars) {
        return;
    }
    fUpdatingScrollBars = true;
    if (fVertScrollBar->RangeTooLarge()) {
        fHorzScrollBar->PushScrollInfo(false, true);
        fVertScrollBar->PushScrollInfo(true, false);
    } else {
        fVertScrollBar->PushScrollInfo(false, fHorzScrollBar->RangeTooLarge());
        fHorzScrollBar->PushScrollInfo(true, false);
    }
    fUpdatingScrollBars = false;
}

void TRaroviRovoz::resizeEvent(QResizeEvent* event) {
    if (!fUpdatingScrollBars) {
        // The flag keeps nested resizes from recomputing ranges while this one does.
        fUpdatingScrollBars = true;
        UpdateScrollRanges();
        fUpdatingScrollBars = false;
        if (fHorzScrollBar->Visible() || fVertScrollBar->Visible()) {
            UpdateScrollBars();
        }
    }
    QAbstractScrollArea::resizeEvent(event);
}

// The bars report their moves through TGraphScrollBar, which scrolls the view.
void TRaroviRovoz::scrollContentsBy(int, int) {}

void TRaroviRovoz::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        // Mirrors the horizontal position for the new direction, then refreshes both bars.
        fHorzScrollBar->ChangeBiDiPosition();
        UpdateScrollBars();
    }
}

void TRaroviRovoz::SetScreenCursor(TCursor cursor) {
    // The cursor is set on the viewport alone, so the scroll bars keep their own.
    viewport()->setCursor(ToQCursor(cursor));
}

} // namespace zov
