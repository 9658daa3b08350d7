/*
 * Computes rectangles only and moves no window. TileRects splits the area into bands and each band
 * into cells. CascadeRects repeats runs of offset rectangles of one size. PartStart uses integer
 * bounds, so neighbouring parts share an edge with neither a gap nor an overlap.
 */
#include "app/WindowTiling.h"

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Splits [start, start + length) into parts of equal size, the last taking the rest.
int PartStart(int start, int length, int parts, int index) {
    // The product is taken in 64 bits so that a large length times index cannot overflow. For
    // example, length 100 in 3 parts starts at 0, 33, 66 and 100, which makes parts of 33, 33 and
    // 34.
    return start + static_cast<int>(static_cast<long long>(length) * index / parts);
}

} // namespace

QList<QRect> TileRects(const QRect& area, int count, TTileDirection direction) {
    QList<QRect> rects;
    if (count <= 0 || area.isEmpty()) {
        return rects;
    }
    // Bands across the direction of tiling, each split into cells along it.
    const int bands =
        count <= 3 ? 1 : static_cast<int>(std::ceil(count / std::ceil(std::sqrt(count))));
    // For count 5: ceil(sqrt 5) = 3, bands = ceil(5/3) = 2, perBand = 3, so the bands hold 3 and 2
    // cells.
    const int perBand = (count + bands - 1) / bands;
    for (int band = 0; band < bands; ++band) {
        const int first = band * perBand;
        // The last band may hold fewer cells, and they split the whole band between them.
        const int cells = std::min(perBand, count - first);
        for (int cell = 0; cell < cells; ++cell) {
            if (direction == tdHorizontal) {
                // Bands are columns; their cells stack downwards.
                const int left = PartStart(area.left(), area.width(), bands, band);
                const int right = PartStart(area.left(), area.width(), bands, band + 1);
                const int top = PartStart(area.top(), area.height(), cells, cell);
                const int bottom = PartStart(area.top(), area.height(), cells, cell + 1);
                // QRect's corner points are inclusive, so right - 1 and bottom - 1 leave the next
                // cell's first pixel to that cell.
                rects.append(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
            } else {
                // Bands are rows; their cells run to the right.
                const int top = PartStart(area.top(), area.height(), bands, band);
                const int bottom = PartStart(area.top(), area.height(), bands, band + 1);
                const int left = PartStart(area.left(), area.width(), cells, cell);
                const int right = PartStart(area.left(), area.width(), cells, cell + 1);
                rects.append(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
            }
        }
    }
    return rects;
}

QList<QRect> CascadeRects(const QRect& area, int count, int step) {
    QList<QRect> rects;
    if (count <= 0 || area.isEmpty()) {
        return rects;
    }
    step = std::max(step, 1);
    // For an area of 800x600 with step 30: room is 300 and 300/30 + 1 = 11. With count 4 this is
    // clamped to 4, and the size is 710x510.
    const int room = std::min(area.width(), area.height()) / 2;
    const int perRun = std::clamp(room / step + 1, 1, count);
    const QSize size(area.width() - (perRun - 1) * step, area.height() - (perRun - 1) * step);
    for (int i = 0; i < count; ++i) {
        // The offset restarts at each run: with perRun 11, window 11 sits at the top left again.
        const int offset = (i % perRun) * step;
        rects.append(QRect(area.topLeft() + QPoint(offset, offset), size));
    }
    return rects;
}

} // namespace zov
