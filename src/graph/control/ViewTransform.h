#pragma once

#include "platform/types/Types.h"

#include <cstdint>

namespace zov {

// How a view maps graph units to the pixels of its client area: the zoom in percent
// and the scroll origin, the pixel of the zoomed graph at the client's top-left.
class TViewTransform {
public:
    static constexpr int32_t kMinZoom = 5;
    static constexpr int32_t kMaxZoom = 36863;
    static int32_t ClampZoom(int64_t value);

    TViewTransform() = default;
    // The zoom is clamped to kMinZoom..kMaxZoom.
    TViewTransform(int32_t zoom, const TPoint& origin);

    int32_t Zoom() const { return fZoom; }
    const TPoint& Origin() const { return fOrigin; }

    // Rounded to the nearest (ties to even) and kept within 32 bits: zoomed far-off
    // coordinates may exceed them.
    TPoint GraphToClient(const TPoint& pt) const;
    TPoint ClientToGraph(const TPoint& pt) const;
    // A graph length or coordinate in zoomed pixels, without the origin.
    int32_t ToPixels(int32_t graph) const;

    // The origin after a zoom change that brings the graph point `before` back under
    // the client point which now shows `after`.
    TPoint OriginKeeping(const TPoint& before, const TPoint& after) const;
    // The origin that shows a graph point in the middle of a client area.
    TPoint OriginCentering(const TPoint& pt, const TSize& client) const;

    // The zoom that fits a graph rectangle into a client area, and whether the zoom
    // range let it fit exactly in one direction. A rectangle without width or height
    // does not limit the zoom in that direction.
    struct TFit {
        int32_t Zoom;
        bool Exact;
    };
    static TFit ZoomToFit(const TRect& rect, const TSize& client);

private:
    int32_t fZoom = 100;
    TPoint fOrigin;
};

} // namespace zov
