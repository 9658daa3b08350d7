// The view's arithmetic alone, without a window.
#include "graph/control/ViewTransform.h"

#include <gtest/gtest.h>
#include <limits>

namespace zov {
namespace {

// Conversion is graph * zoom / 100 minus the origin. For example, at 200 with origin (50, 30),
// (10, 20) gives (20 - 50, 40 - 30) = (-30, 10).
TEST(ViewTransformTest, ConvertsBothWaysWithTheScrollOrigin) {
    struct Case {
        int32_t zoom;
        TPoint origin;
        TPoint graph;
        TPoint client;
    };
    const Case cases[] = {
        {100, {0, 0}, {10, 20}, {10, 20}},
        {200, {50, 30}, {10, 20}, {-30, 10}},
        {50, {0, 0}, {101, 99}, {50, 50}}, // 50.5 and 49.5: ties go to even
        {300, {-600, 0}, {-200, 7}, {0, 21}},
    };
    for (const Case& c : cases) {
        const TViewTransform t(c.zoom, c.origin);
        EXPECT_EQ(t.GraphToClient(c.graph), c.client) << c.zoom;
    }
    const TViewTransform t(250, {40, 80});
    for (const TPoint pt : {TPoint{0, 0}, TPoint{123, -45}, TPoint{-999, 1000}}) {
        // At zoom 250 these points convert to client and back to the same graph point.
        EXPECT_EQ(t.ClientToGraph(t.GraphToClient(pt)), pt);
    }
}

TEST(ViewTransformTest, ZoomIsClampedAndFarPointsStayWithin32Bits) {
    EXPECT_EQ(TViewTransform(1, {}).Zoom(), TViewTransform::kMinZoom);
    // Zooms outside the range are clamped when the transform is built, not rejected.
    EXPECT_EQ(TViewTransform(1'000'000, {}).Zoom(), TViewTransform::kMaxZoom);
    const TViewTransform t(TViewTransform::kMaxZoom, {});
    const int32_t far = std::numeric_limits<int32_t>::max();
    // At the largest zoom both coordinates saturate, x to the int32 maximum and y to the int32
    // minimum.
    EXPECT_EQ(t.GraphToClient({far, -far}), (TPoint{far, std::numeric_limits<int32_t>::min()}));
}

TEST(ViewTransformTest, ZoomAboutAPointKeepsItUnderThePointer) {
    // At 100 % the pointer at client (200, 100) shows graph (300, 150); at 200 % with
    // the same origin it would show (150, 75), so the origin moves by the difference.
    const TViewTransform before(100, {100, 50});
    const TPoint pointer{200, 100};
    const TPoint kept = before.ClientToGraph(pointer);
    const TViewTransform zoomedSameOrigin(200, before.Origin());
    const TPoint origin =
        zoomedSameOrigin.OriginKeeping(kept, zoomedSameOrigin.ClientToGraph(pointer));
    // In this example the kept point (300, 150) at zoom 200 needs origin (600 - 200, 300 - 100) =
    // (400, 200).
    EXPECT_EQ(TViewTransform(200, origin).ClientToGraph(pointer), kept);
}

TEST(ViewTransformTest, CentringAndFittingARectangle) {
    // The first argument is a graph point and the second the client size. At zoom 200, (100, 100)
    // is pixel (200, 200), and the client centre is (200, 150), so the origin is (0, 50).
    EXPECT_EQ(TViewTransform(200, {}).OriginCentering({100, 100}, {400, 300}), (TPoint{0, 50}));
    struct Case {
        TRect rect;
        TSize client;
        int32_t zoom;
        bool exact;
    };
    // 400 wide in 800 allows 200 while 200 high in 800 allows 400, so 200 is chosen. 100000 wide
    // in 500 would need 0.5 %, which is clamped to the minimum, so Exact is false.
    const Case cases[] = {
        {{0, 0, 400, 200}, {800, 800}, 200, true},                  // the width limits
        {{0, 0, 0, 100}, {500, 300}, 300, true},                    // no width: the height alone
        {{0, 0, 0, 0}, {500, 300}, TViewTransform::kMaxZoom, true}, // nothing limits it
        {{0, 0, 100000, 100}, {500, 300}, TViewTransform::kMinZoom, false},
    };
    for (const Case& c : cases) {
        const TViewTransform::TFit fit = TViewTransform::ZoomToFit(c.rect, c.client);
        EXPECT_EQ(fit.Zoom, c.zoom);
        EXPECT_EQ(fit.Exact, c.exact);
    }
}

} // namespace
} // namespace zov
