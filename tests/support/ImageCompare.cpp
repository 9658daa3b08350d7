/*
 * Compares test pictures and looks for ink near a point. ImagesAlike converts both pictures to
 * ARGB32 and counts the pixels whose largest channel difference exceeds a tolerance. It passes
 * when those pixels make up no more than the allowed share of all pixels. A failure message adds
 * the worst pixel, its two colours and the box around every differing pixel.
 */
#include "ImageCompare.h"

#include "TestImages.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace zov::test {
namespace {

// Takes the largest absolute difference over the four channels. A pixel whose red is off by 70
// while the other channels match therefore counts as 70.
int ChannelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// Formats the colour as eight zero-padded hex digits in QRgb's AARRGGBB order.
QString Hex(QRgb pixel) {
    return QStringLiteral("#%1").arg(pixel, 8, 16, QLatin1Char('0'));
}

} // namespace

::testing::AssertionResult ImagesAlike(const QImage& expected, const QImage& actual,
                                       int channelTolerance, double shareOfPixels) {
    if (expected.isNull() || actual.isNull()) {
        return ::testing::AssertionFailure()
               << (expected.isNull() ? "the expected picture" : "the actual picture")
               << " is missing";
    }
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure()
               << "the pictures differ in size: expected " << expected.width() << " x "
               << expected.height() << ", got " << actual.width() << " x " << actual.height();
    }
    // With one shared format, each scan line can be read as an array of QRgb.
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32);
    int64_t differing = 0;
    int worst = 0;
    QPoint worstAt;
    // Starts as a null rectangle; OR-ing in one-pixel rectangles grows it to the bounding box of
    // all differing pixels.
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int difference = ChannelDifference(rowA[x], rowB[x]);
            // The worst difference is tracked over every pixel, including those within tolerance,
            // so the message names the largest difference seen.
            if (difference > worst) {
                worst = difference;
                worstAt = {x, y};
            }
            if (difference > channelTolerance) {
                ++differing;
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    // The 64-bit product keeps large pictures from overflowing int. A zero-pixel picture gets
    // share 0 and passes.
    const int64_t pixels = int64_t{a.width()} * a.height();
    const double share = pixels == 0 ? 0 : static_cast<double>(differing) / pixels;
    const QString summary =
        QStringLiteral("%1 of %2 pixels (%3%) differ by more than %4 in a channel, %5% allowed")
            .arg(differing)
            .arg(pixels)
            .arg(100 * share, 0, 'f', 2)
            .arg(channelTolerance)
            .arg(100 * shareOfPixels, 0, 'f', 2);
    if (share <= shareOfPixels) {
        return ::testing::AssertionSuccess() << summary.toStdString();
    }
    const QString details = QStringLiteral("; the worst, by %1, at (%2, %3): expected %4, got %5; "
                                           "the differing pixels lie in (%6, %7) - (%8, %9)")
                                .arg(worst)
                                .arg(worstAt.x())
                                .arg(worstAt.y())
                                .arg(Hex(a.pixel(worstAt)), Hex(b.pixel(worstAt)))
                                .arg(area.left())
                                .arg(area.top())
                                .arg(area.right())
                                .arg(area.bottom());
    return ::testing::AssertionFailure() << (summary + details).toStdString();
}

// Checks the square around the point, not a circle: radius 1 tests the nine pixels at and around
// (x, y), and IsInk decides for each one.
bool InkNear(const QImage& image, int x, int y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (IsInk(image, x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace zov::test
