/*
 * Converts between graph coordinates and client pixels for a view whose zoom is a percentage and
 * whose origin is the zoomed pixel at the client's top-left. Graph to client scales by the zoom
 * and then subtracts the origin. Client to graph adds the origin back and divides by the zoom, so
 * the two undo each other up to rounding. The origin and fit helpers work out new values from the
 * current transform without changing it.
 */
#include "ViewTransform.h"

#include "platform/types/Arithmetic.h"

#include <algorithm>
#include <cmath>

namespace zov {

int32_t TViewTransform::ClampZoom(int64_t value) {
    // Clamping happens in 64 bits, so callers may pass sums or products that would overflow 32
    // bits.
    return static_cast<int32_t>(std::clamp<int64_t>(value, kMinZoom, kMaxZoom));
}

TViewTransform::TViewTransform(int32_t zoom, const TPoint& origin)
    : fZoom(ClampZoom(zoom)), fOrigin(origin) {}

TPoint TViewTransform::GraphToClient(const TPoint& pt) const {
    auto convert = [this](int32_t c, int32_t origin) {
        // With zoom 150 and origin 20, graph x 100 becomes 150 - 20 = 130; ClientToGraph maps 130
        // back to (130 + 20) * 100 / 150 = 100.
        return ClampToInt32(std::nearbyint(static_cast<double>(c) * fZoom / 100.0) - origin);
    };
    return {convert(pt.X, fOrigin.X), convert(pt.Y, fOrigin.Y)};
}

TPoint TViewTransform::ClientToGraph(const TPoint& pt) const {
    auto convert = [this](int32_t c, int32_t origin) {
        return ClampToInt32(std::nearbyint((static_cast<double>(c) + origin) * 100.0 / fZoom));
    };
    return {convert(pt.X, fOrigin.X), convert(pt.Y, fOrigin.Y)};
}

int32_t TViewTransform::ToPixels(int32_t graph) const {
    return MulDiv(graph, fZoom, 100);
}

TPoint TViewTransform::OriginKeeping(const TPoint& before, const TPoint& after) const {
    return {fOrigin.X - ToPixels(after.X - before.X), fOrigin.Y - ToPixels(after.Y - before.Y)};
}

TPoint TViewTransform::OriginCentering(const TPoint& pt, const TSize& client) const {
    return {ToPixels(pt.X) - client.cx / 2, ToPixels(pt.Y) - client.cy / 2};
}

TViewTransform::TFit TViewTransform::ZoomToFit(const TRect& rect, const TSize& client) {
    const int32_t zx = rect.Width() > 0 ? MulDiv(100, client.cx, rect.Width()) : kMaxZoom;
    const int32_t zy = rect.Height() > 0 ? MulDiv(100, client.cy, rect.Height()) : kMaxZoom;
    const int32_t zoom = ClampZoom(std::min(zx, zy));
    // Exact is true when the clamp left at least one direction's zoom unchanged: zx 50 and zy 80
    // give zoom 50, which is exact; zx 40000 and zy 50000 are clamped to 36863, which is not.
    return {zoom, zx == zoom || zy == zoom};
}

} // namespace zov
