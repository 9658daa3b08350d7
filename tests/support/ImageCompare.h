#pragma once

#include <QImage>
#include <gtest/gtest.h>

namespace zov::test {

// Whether two pictures show the same thing. Smoothed edges come out a little
// differently from one build or machine to another, so a pixel counts as differing
// only when a channel is off by more than channelTolerance, and up to shareOfPixels
// (0.01 is one percent) of the pixels may differ. The sizes must match. On failure
// the message tells how many pixels differ, the worst one and where they lie.
::testing::AssertionResult ImagesAlike(const QImage& expected, const QImage& actual,
                                       int channelTolerance, double shareOfPixels);

// True when a pixel within radius of (x, y) is not white: a thin stroke may land a
// pixel to either side of where its geometry puts it.
bool InkNear(const QImage& image, int x, int y, int radius = 1);

} // namespace zov::test
