/*
 * Records QPainter drawing as enhanced metafile records. A QPainter on TEmfDevice hands its calls
 * to TEmfPaintEngine. The engine maps every point through the painter's transform into fixed-point
 * units, kEmfUnitsPerPixel per device pixel, and writes shapes, text and bitmaps through a
 * TEmfRecordWriter. Bytes builds the file from those records, the frame size and the object
 * table's handle count. updateState only stores the painter's state, and each draw call then syncs
 * clip, raster mode and objects against what the file last received, writing a record only for
 * what differs.
 */
#include "platform/pictures/EmfWriter.h"

#include "platform/graphics/RasterModes.h"
#include "platform/pictures/EmfRecordWriter.h"
#include "platform/pictures/Metafile.h"
#include "platform/types/Arithmetic.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace zov {
namespace {

// A type id past QPaintEngine::User, so IsEmfPaintEngine can tell this engine from others by
// type().
const auto kEmfEngineType = static_cast<QPaintEngine::Type>(QPaintEngine::User + 1);

// How much the transform enlarges lengths, for pen widths and font sizes.
double LengthScale(const QTransform& transform) {
    // The square root of the determinant's magnitude is the geometric mean of the two axis scales:
    // scaling x by 2 and y by 8 gives sqrt(16) = 4, and a pure rotation or mirror gives 1.
    return std::sqrt(std::abs(transform.determinant()));
}

// Whether every coordinate fits the 16-bit point records, which are half the size; an empty list
// counts as fitting.
bool FitsInt16(const std::vector<QPoint>& points) {
    constexpr int lo = std::numeric_limits<int16_t>::min();
    constexpr int hi = std::numeric_limits<int16_t>::max();
    return std::all_of(points.begin(), points.end(), [](const QPoint& p) {
        return p.x() >= lo && p.x() <= hi && p.y() >= lo && p.y() <= hi;
    });
}

// Bounds in device pixels, both edges inclusive, of points given in units.
QRect DeviceBounds(const std::vector<QPoint>& points) {
    if (points.empty()) {
        return {0, 0, 0, 0};
    }
    // Starts from the first point and widens with each one; int64_t keeps the negation in the
    // rounding below from overflowing at int's minimum.
    int64_t left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (const QPoint& p : points) {
        left = std::min<int64_t>(left, p.x());
        right = std::max<int64_t>(right, p.x());
        top = std::min<int64_t>(top, p.y());
        bottom = std::max<int64_t>(bottom, p.y());
    }
    // Divides rounding towards minus infinity, so negative units land on the pixel that contains
    // them: with N units per pixel, -1 gives -((1 + N - 1) / N) = -1, where plain C++ division
    // would truncate to 0.
    const auto pixel = [](int64_t units) {
        return static_cast<int>(units >= 0
                                    ? units / kEmfUnitsPerPixel
                                    : -((-units + kEmfUnitsPerPixel - 1) / kEmfUnitsPerPixel));
    };
    return QRect(QPoint(pixel(left), pixel(top)), QPoint(pixel(right), pixel(bottom)));
}

// True when the path covers just one axis-aligned rectangle, which is then set.
bool IsRectangle(const QPainterPath& path, QRectF& rect) {
    // An empty result means the path covers nothing; it counts as a rectangle, the null one, so an
    // empty clip still becomes a clip rectangle.
    const QList<QPolygonF> polygons = path.toFillPolygons();
    if (polygons.isEmpty()) {
        rect = QRectF();
        return true;
    }
    // An axis-aligned rectangle is four corners plus the repeated first point, so more than five
    // points or several polygons are refused.
    if (polygons.size() != 1 || polygons[0].size() > 5) {
        return false;
    }
    rect = polygons[0].boundingRect();
    // Every point must sit on the bounding box's edges in both x and y, that is, on one of its
    // four corners.
    return std::all_of(polygons[0].begin(), polygons[0].end(), [&rect](const QPointF& p) {
        return (p.x() == rect.left() || p.x() == rect.right()) &&
               (p.y() == rect.top() || p.y() == rect.bottom());
    });
}

} // namespace

// Turns QPainter's calls into records. Pens, brushes and fonts become objects only
// when they change. The painter's transform is applied here, so the file's world
// transform stays a fixed scale and every reader places things alike.
class TEmfPaintEngine : public QPaintEngine {
public:
    TEmfPaintEngine(int width, int height);

    // Nothing is reset here, so records keep accumulating across begin and end pairs.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return kEmfEngineType; }
    void updateState(const QPaintEngineState& state) override;

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawEllipse(const QRectF& rect) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawTextItem(const QPointF& origin, const QTextItem& item) override;
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override;

    // The file from the records written so far, with the frame size and the object table's handle
    // count.
    QByteArray File() const { return fRecords.File(fWidth, fHeight, fObjects.HandleCount()); }

private:
    // What one slot (pen, brush or font) currently holds, kept so an object with the same bytes is
    // not created again.
    struct TSelection {
        uint32_t handle = 0; // 0 for a stock object
        QByteArray body;     // the create record's bytes after the handle
    };

    bool HasPen() const;
    bool HasBrush() const;
    // Syncs clip and raster mode and selects the pen and brush the shape uses, or the
    // null stock objects; false when the shape would draw nothing.
    bool Prepare(bool stroke, bool fill);
    void SyncClip();
    void SetPolyFillMode(Qt::FillRule rule);
    void Select(TSelection& current, uint32_t createType, const QByteArray& body);
    void SelectStock(TSelection& current, uint32_t stockObject);
    // The world transform: units to pixels, then the given transform.
    void WriteWorldTransform(const QTransform& transform);
    bool IsDecoration(const QLineF& line);
    void WritePoly(uint32_t type32, uint32_t type16, const std::vector<QPoint>& points);
    void WriteFigures(const QPainterPath& path, const QTransform& transform);
    std::vector<QPoint> ToUnits(const QPointF* points, int count) const;
    // An axis-aligned box in units, when the transform keeps boxes axis-aligned.
    std::optional<QRect> UnitBox(const QRectF& rect) const;

    int fWidth;
    int fHeight;
    TEmfRecordWriter fRecords;
    TEmfObjectTable fObjects;
    TSelection fPenSelection;
    TSelection fBrushSelection;
    TSelection fFontSelection;
    QTransform fTransform;
    QPen fPen;
    QBrush fBrush;
    // What the painter asks for; fWrittenRop is what the file has. Both start equal, so no SetRop2
    // is written until the composition mode changes.
    uint32_t fRop = Gdi::R2CopyPen;
    uint32_t fWrittenRop = Gdi::R2CopyPen;
    // The fill mode last written. Nothing is written at the start, so this starts as Alternate and
    // SetPolyFillMode writes only on a change to Winding.
    uint32_t fFillMode = Gdi::Alternate;
    // The text colour last written; nothing is written at the start, so a colour whose ColorRef is
    // 0 never gets a SetTextColor record.
    uint32_t fTextColor = 0;
    // Set by each drawTextItem to how many decoration lines may follow, with the pen colour, left
    // edge and width they should match; IsDecoration counts lines down as it drops them.
    struct {
        int lines = 0;
        QColor color;
        double left = 0;
        double width = 0;
    } fDecorations;
    QPainterPath fClip;       // in device pixels
    bool fHasClip = false;    // a clip was set and not removed
    bool fClipEnabled = true; // the painter's switch, on even while nothing is clipped
    // The clip the file has, nullopt for none; starting at nullopt means a painter that never
    // clips writes no clip record.
    std::optional<QPainterPath> fWrittenClip;
};

// The world transform is written once as the unit-to-pixel scale. A transparent background mode
// keeps text from filling its box, and baseline alignment makes drawTextItem's reference point the
// baseline.
TEmfPaintEngine::TEmfPaintEngine(int width, int height)
    : QPaintEngine(AllFeatures), fWidth(width), fHeight(height) {
    WriteWorldTransform(QTransform());
    fRecords.Add(Emr::SetBkMode, {Gdi::Transparent});
    fRecords.Add(Emr::SetTextAlign, {Gdi::TaBaseline});
}

// Only stores state; records are written when a draw call needs them.
void TEmfPaintEngine::updateState(const QPaintEngineState& state) {
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform) {
        fTransform = state.transform();
    }
    if (flags & DirtyPen) {
        fPen = state.pen();
    }
    if (flags & DirtyBrush) {
        fBrush = state.brush();
    }
    if (flags & DirtyCompositionMode) {
        fRop = Rop2OfComposition(state.compositionMode());
    }
    if (flags & (DirtyClipPath | DirtyClipRegion)) {
        QPainterPath area;
        if (flags & DirtyClipPath) {
            // The clip is mapped into device pixels with fTransform as set just above, so later
            // transform changes do not move it.
            area = fTransform.map(state.clipPath());
        } else {
            // A region is made a path first, so both kinds are kept and intersected alike.
            area.addRegion(state.clipRegion());
            area = fTransform.map(area);
        }
        // NoClip only clears the flag; fClip keeps its old path unused, and a later IntersectClip
        // starts from the new area alone.
        switch (state.clipOperation()) {
        case Qt::NoClip:
            fHasClip = false;
            break;
        case Qt::ReplaceClip:
            fClip = area;
            fHasClip = true;
            break;
        case Qt::IntersectClip:
            fClip = fHasClip ? fClip.intersected(area) : area;
            fHasClip = true;
            break;
        }
    }
    // Switching clipping off leaves fClip and fHasClip alone, so switching it back on restores the
    // same clip.
    if (flags & DirtyClipEnabled) {
        fClipEnabled = state.isClipEnabled();
    }
}

// A zero-alpha pen counts as no pen, so invisible strokes write nothing.
bool TEmfPaintEngine::HasPen() const {
    return fPen.style() != Qt::NoPen && fPen.brush().style() != Qt::NoBrush &&
           fPen.color().alpha() > 0;
}

bool TEmfPaintEngine::HasBrush() const {
    // Tests the colour EmfBrushColor gives, the one the file would receive.
    return fBrush.style() != Qt::NoBrush && EmfBrushColor(fBrush).alpha() > 0;
}

// Readers differ in how they take region data, but all of them reset the clip on an
// empty region and intersect it with a rectangle or a path.
void TEmfPaintEngine::SyncClip() {
    // A clip is wanted only when one is set and clipping is switched on.
    const std::optional<QPainterPath> wanted =
        fHasClip && fClipEnabled ? std::optional<QPainterPath>(fClip) : std::nullopt;
    // Comparing paths keeps an unchanged clip from being rewritten before every shape.
    if (wanted == fWrittenClip) {
        return;
    }
    // A null region with RgnCopy resets to no clip, so each change starts from nothing and then
    // intersects.
    fRecords.Add(Emr::ExtSelectClipRgn, {0, Gdi::RgnCopy});
    fWrittenClip = wanted;
    if (!wanted) {
        return;
    }
    QRectF rect;
    // A rectangular clip becomes IntersectClipRect in units, the simplest form; other shapes go
    // through a clip path.
    if (IsRectangle(*wanted, rect)) {
        const QPoint topLeft = ToEmfUnits(rect.topLeft());
        const QPoint bottomRight = ToEmfUnits(rect.bottomRight());
        fRecords.Add(Emr::IntersectClipRect,
                     {topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()});
        return;
    }
    // The path's fill rule decides what counts as inside when SelectClipPath turns it into a
    // region, so the fill mode must be written first.
    SetPolyFillMode(wanted->fillRule());
    fRecords.Add(Emr::BeginPath, {});
    // The identity transform is used because fClip is already in device pixels.
    WriteFigures(*wanted, QTransform());
    fRecords.Add(Emr::EndPath, {});
    fRecords.Add(Emr::SelectClipPath, {Gdi::RgnAnd});
}

bool TEmfPaintEngine::Prepare(bool stroke, bool fill) {
    // The caller's wishes are cut to what the state can draw; drawPolygon in polyline mode passes
    // fill false, so a set brush is never used for it.
    stroke = stroke && HasPen();
    fill = fill && HasBrush();
    if (!stroke && !fill) {
        return false;
    }
    // Clip and raster mode are synced only once something will be drawn, so invisible shapes leave
    // the file untouched.
    SyncClip();
    if (fRop != fWrittenRop) {
        fRecords.Add(Emr::SetRop2, {static_cast<int32_t>(fRop)});
        fWrittenRop = fRop;
    }
    if (stroke) {
        // The transform's length scale goes to the pen body because the painter's transform is
        // applied to points here, not by the file's world transform.
        Select(fPenSelection, Emr::ExtCreatePen, EmfPenBody(fPen, LengthScale(fTransform)));
    } else {
        // The null stock pen keeps a fill-only shape from being outlined by the previously
        // selected pen.
        SelectStock(fPenSelection, Gdi::NullPen);
    }
    if (fill) {
        Select(fBrushSelection, Emr::CreateBrushIndirect, EmfBrushBody(fBrush));
    } else {
        SelectStock(fBrushSelection, Gdi::NullBrush);
    }
    return true;
}

void TEmfPaintEngine::SetPolyFillMode(Qt::FillRule rule) {
    const uint32_t mode = rule == Qt::WindingFill ? Gdi::Winding : Gdi::Alternate;
    if (mode != fFillMode) {
        fRecords.Add(Emr::SetPolyFillMode, {static_cast<int32_t>(mode)});
        fFillMode = mode;
    }
}

void TEmfPaintEngine::Select(TSelection& current, uint32_t createType, const QByteArray& body) {
    // Skipped when the slot holds a created object with the same bytes. Only the last body is
    // remembered: a brush changed red, blue, red writes three brushes.
    if (current.handle != 0 && current.body == body) {
        return;
    }
    const uint32_t handle = fObjects.Acquire();
    fRecords.Begin(createType);
    fRecords.U32(handle);
    fRecords.Append(body);
    fRecords.End();
    fRecords.Add(Emr::SelectObject, {static_cast<int32_t>(handle)});
    // An object may only go once another one has taken its place.
    if (current.handle != 0) {
        fRecords.Add(Emr::DeleteObject, {static_cast<int32_t>(current.handle)});
        fObjects.Release(current.handle);
    }
    current = {handle, body};
}

void TEmfPaintEngine::SelectStock(TSelection& current, uint32_t stockObject) {
    // The stock number as text marks the slot, so switching between two stock objects is still
    // noticed, while a created object's nonzero handle never matches.
    const QByteArray key = QByteArray::number(stockObject);
    if (current.handle == 0 && current.body == key) {
        return;
    }
    // Stock objects are named by their number with the StockObject bit set and need no create
    // record.
    fRecords.Add(Emr::SelectObject, {static_cast<int32_t>(Gdi::StockObject | stockObject)});
    if (current.handle != 0) {
        fRecords.Add(Emr::DeleteObject, {static_cast<int32_t>(current.handle)});
        fObjects.Release(current.handle);
    }
    current = {0, key};
}

void TEmfPaintEngine::WriteWorldTransform(const QTransform& transform) {
    // The unit scale is applied first, so a point is divided into pixels and then moved by
    // transform. The identity gives the fixed scale that every record outside turned text relies
    // on.
    const QTransform t =
        QTransform::fromScale(1.0 / kEmfUnitsPerPixel, 1.0 / kEmfUnitsPerPixel) * transform;
    fRecords.Begin(Emr::SetWorldTransform);
    // Written as 32-bit floats in the order m11, m12, m21, m22, dx, dy.
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) {
        fRecords.F32(v);
    }
    fRecords.End();
}

std::vector<QPoint> TEmfPaintEngine::ToUnits(const QPointF* points, int count) const {
    std::vector<QPoint> units;
    // A negative count reserves nothing and gives an empty list.
    units.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        units.push_back(ToEmfUnits(fTransform.map(points[i])));
    }
    return units;
}

std::optional<QRect> TEmfPaintEngine::UnitBox(const QRectF& rect) const {
    // Only translation and scaling keep a box axis-aligned; rotation, shear or projection return
    // nullopt, and callers fall back to a polygon or path.
    if (fTransform.type() > QTransform::TxScale) {
        return std::nullopt;
    }
    // mapRect gives the bounding box, so a mirroring scale still yields left <= right.
    const QRectF device = fTransform.mapRect(rect.normalized());
    return QRect(ToEmfUnits(device.topLeft()), ToEmfUnits(device.bottomRight()));
}

void TEmfPaintEngine::WritePoly(uint32_t type32, uint32_t type16,
                                const std::vector<QPoint>& points) {
    // The 16-bit record is chosen when every point fits, halving the point data; the bounds are in
    // device pixels, the points in units.
    const bool small = FitsInt16(points);
    fRecords.Begin(small ? type16 : type32);
    fRecords.Rect(DeviceBounds(points));
    fRecords.U32(static_cast<uint32_t>(points.size()));
    for (const QPoint& p : points) {
        if (small) {
            fRecords.I16(p.x());
            fRecords.I16(p.y());
        } else {
            fRecords.I32(p.x());
            fRecords.I32(p.y());
        }
    }
    fRecords.End();
}

void TEmfPaintEngine::WriteFigures(const QPainterPath& path, const QTransform& transform) {
    // Groups consecutive lines into one PolylineTo and consecutive curves into one PolyBezierTo,
    // each continuing from the current position. Move, line, line, curve, line writes MoveToEx, a
    // PolylineTo of 2 points, a PolyBezierTo of 3 and a PolylineTo of 1.
    enum class TRun { None, Lines, Curves };
    TRun run = TRun::None;
    std::vector<QPoint> points;
    QPoint start;
    QPoint last;
    bool drawn = false;
    const auto flush = [&] {
        if (run == TRun::Lines) {
            WritePoly(Emr::PolylineTo, Emr::PolylineTo16, points);
        } else if (run == TRun::Curves) {
            WritePoly(Emr::PolyBezierTo, Emr::PolyBezierTo16, points);
        }
        points.clear();
        run = TRun::None;
    };
    // Figures that end where they started are closed, so their corner joins too.
    const auto endFigure = [&] {
        flush();
        // drawn keeps a bare MoveTo from closing a figure with nothing in it.
        if (drawn && last == start) {
            fRecords.Add(Emr::CloseFigure, {});
        }
        drawn = false;
    };
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const QPoint p = ToEmfUnits(transform.map(QPointF(e.x, e.y)));
        if (e.isMoveTo()) {
            endFigure();
            fRecords.Add(Emr::MoveToEx, {p.x(), p.y()});
            start = last = p;
        } else if (e.isLineTo()) {
            if (run != TRun::Lines) {
                flush();
                run = TRun::Lines;
            }
            points.push_back(p);
            last = p;
            drawn = true;
        } else if (e.isCurveTo() && i + 2 < count) {
            if (run != TRun::Curves) {
                flush();
                run = TRun::Curves;
            }
            points.push_back(p);
            for (int k = 1; k <= 2; ++k) {
                const QPainterPath::Element& c = path.elementAt(i + k);
                points.push_back(ToEmfUnits(transform.map(QPointF(c.x, c.y))));
            }
            last = points.back();
            drawn = true;
            // Skips the two data elements already taken.
            i += 2;
        }
    }
    endFigure();
}

void TEmfPaintEngine::drawPath(const QPainterPath& path) {
    // Read before Prepare to choose the record that ends the path; Prepare selects the null pen or
    // brush for the part that is missing.
    const bool stroke = HasPen();
    const bool fill = HasBrush();
    if (path.isEmpty() || !Prepare(true, true)) {
        return;
    }
    SetPolyFillMode(path.fillRule());
    fRecords.Add(Emr::BeginPath, {});
    WriteFigures(path, fTransform);
    fRecords.Add(Emr::EndPath, {});
    // controlPointRect bounds the control points, which contain the curves, so the record's bounds
    // are never too small.
    const QRectF bounds = fTransform.mapRect(path.controlPointRect());
    const uint32_t type = stroke && fill ? Emr::StrokeAndFillPath
                          : fill         ? Emr::FillPath
                                         : Emr::StrokePath;
    fRecords.Begin(type);
    // toAlignedRect rounds outward, and the -1 makes right and bottom inclusive like DeviceBounds.
    fRecords.Rect(bounds.toAlignedRect().adjusted(0, 0, -1, -1));
    fRecords.End();
}

void TEmfPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    // Fewer than two points draw nothing.
    if (count < 2) {
        return;
    }
    const bool polyline = mode == PolylineMode;
    if (!Prepare(true, !polyline)) {
        return;
    }
    // ConvexMode keeps whatever fill mode the file has, since a convex polygon fills the same
    // under both.
    if (mode == OddEvenMode || mode == WindingMode) {
        SetPolyFillMode(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    const std::vector<QPoint> units = ToUnits(points, count);
    if (polyline) {
        WritePoly(Emr::Polyline, Emr::Polyline16, units);
    } else {
        WritePoly(Emr::Polygon, Emr::Polygon16, units);
    }
}

void TEmfPaintEngine::drawRects(const QRectF* rects, int count) {
    // Each rectangle is a Rectangle record when the transform keeps it axis-aligned, otherwise a
    // four-corner polygon that drawPolygon maps itself.
    for (int i = 0; i < count; ++i) {
        const std::optional<QRect> box = UnitBox(rects[i]);
        if (!box) {
            const QPolygonF corners(rects[i]);
            drawPolygon(corners.constData(), 4, ConvexMode);
        } else if (Prepare(true, true)) {
            fRecords.Add(Emr::Rectangle, {box->left(), box->top(), box->right(), box->bottom()});
        }
    }
}

void TEmfPaintEngine::drawEllipse(const QRectF& rect) {
    // Under rotation or shear the ellipse becomes a path, which carries the transform into its
    // curve points.
    const std::optional<QRect> box = UnitBox(rect);
    if (!box) {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
    } else if (Prepare(true, true)) {
        fRecords.Add(Emr::Ellipse, {box->left(), box->top(), box->right(), box->bottom()});
    }
}

void TEmfPaintEngine::drawLines(const QLineF* lines, int count) {
    // Lines QPainter adds for text decoration are dropped; every other line is a two-point
    // polyline, which uses only the pen.
    for (int i = 0; i < count; ++i) {
        if (IsDecoration(lines[i])) {
            continue;
        }
        const QPointF ends[] = {lines[i].p1(), lines[i].p2()};
        drawPolygon(ends, 2, PolylineMode);
    }
}

// QPainter draws underline, overline and strike-out itself, as lines right after the
// text: the font in the file carries them already. Text laid out by a text document
// gets its lines from whole pixels (both ends rounded down), so the ends may be up to
// a pixel off the item's.
bool TEmfPaintEngine::IsDecoration(const QLineF& line) {
    // Only horizontal lines in the text's pen colour count, starting within a pixel of the item's
    // left and within a pixel of its width; each match uses up one expected line. After
    // underlined, struck-out text lines is 2, so a third matching line is drawn.
    if (fDecorations.lines == 0 || line.dy() != 0 || fPen.color() != fDecorations.color ||
        std::abs(std::min(line.x1(), line.x2()) - fDecorations.left) > 1.0 ||
        std::abs(std::abs(line.dx()) - fDecorations.width) > 1.0) {
        return false;
    }
    --fDecorations.lines;
    return true;
}

void TEmfPaintEngine::drawTextItem(const QPointF& origin, const QTextItem& item) {
    const QTextItem::RenderFlags flags = item.renderFlags();
    // Set before the early return, so decorations of empty or invisible text are still dropped.
    fDecorations = {(flags & QTextItem::Underline ? 1 : 0) + (flags & QTextItem::Overline ? 1 : 0) +
                        (flags & QTextItem::StrikeOut ? 1 : 0),
                    fPen.color(), origin.x(), item.width()};
    const QString text = item.text();
    // Text is drawn in the pen colour, so no pen means nothing to draw.
    if (text.isEmpty() || !HasPen()) {
        return;
    }
    SyncClip();
    const QFont font = item.font();
    const double scale = LengthScale(fTransform);
    const double emPixels = TVectorPaintDevice::EmPixels(font);
    // The em size in pixels is scaled like pen widths, so glyphs grow with the painter's
    // transform.
    Select(fFontSelection, Emr::ExtCreateFontIndirectW, EmfFontBody(font, emPixels * scale));
    const uint32_t color = EmfColorRef(fPen.color());
    if (color != fTextColor) {
        fRecords.Add(Emr::SetTextColor, {static_cast<int32_t>(color)});
        fTextColor = color;
    }
    // Advances per UTF-16 unit; the second half of a surrogate pair advances nothing.
    const QFontMetricsF metrics(font);
    std::vector<int32_t> advances(static_cast<size_t>(text.size()), 0);
    double position = 0;
    int32_t placed = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        // Advances are summed in fractional pixels and rounded only at each end, so rounding
        // errors do not pile up: three glyphs of 10.3 px end at 10.3, 20.6 and 30.9, and each
        // advance is its end in units minus the previous one.
        position += metrics.horizontalAdvance(text.mid(i, n));
        const int32_t end = ToEmfUnits(position * scale);
        advances[static_cast<size_t>(i)] = end - placed;
        placed = end;
        i += n;
    }
    // Screens put baselines on whole pixels, and one a sixteenth off may round to the
    // next pixel when read; along the baseline, glyphs keep their fractional places.
    QPointF baseline = fTransform.map(origin);
    // Upright means no rotation or shear and no horizontal mirror. A quarter turn, with m11 and
    // m22 both 0, rounds x instead, since x then crosses the baseline.
    const bool upright = fTransform.m12() == 0 && fTransform.m21() == 0 && fTransform.m11() > 0;
    if (upright) {
        // floor(y + 0.5) rounds halves up: 12.5 becomes 13 and -0.5 becomes 0.
        baseline.setY(std::floor(baseline.y() + 0.5));
    } else if (fTransform.m11() == 0 && fTransform.m22() == 0) {
        baseline.setX(std::floor(baseline.x() + 0.5));
    }
    // Turned text is written upright at the origin of a turned world: readers turn
    // text with the world more alike than they turn a font's escapement.
    QPoint reference = ToEmfUnits(baseline);
    if (!upright) {
        // The angle comes from the transform's first column: m11 = 0 and m12 = 1 gives atan2(1, 0)
        // = 90 degrees.
        const double angle = qRadiansToDegrees(std::atan2(fTransform.m12(), fTransform.m11()));
        // Units to pixels, then the turn, then the move to the baseline, so text written at (0, 0)
        // lands on the baseline turned; the painter's scale is already in the font size.
        WriteWorldTransform(QTransform().rotate(angle) *
                            QTransform::fromTranslate(baseline.x(), baseline.y()));
        reference = QPoint(0, 0);
    }
    // The item's box in painter coordinates, from the ascent above the baseline down one line
    // height, mapped to device pixels for the record's bounds.
    const QRectF box(origin.x(), origin.y() - metrics.ascent(), item.width(), metrics.height());
    const auto chars = static_cast<uint32_t>(text.size());
    // The fixed fields written below fill the record's first 76 bytes, counted from its start.
    constexpr uint32_t stringOffset = 76;
    // The UTF-16 string is padded to four bytes and the advances follow it: 5 characters take 10
    // bytes, padded to 12, giving an offset of 88.
    const uint32_t dxOffset = stringOffset + (chars * 2 + 3) / 4 * 4;
    fRecords.Begin(Emr::ExtTextOutW);
    fRecords.Rect(fTransform.mapRect(box).toAlignedRect().adjusted(0, 0, -1, -1));
    fRecords.U32(2); // advanced graphics mode: the world transform applies to text
    fRecords.U32(0); // no scale factors
    fRecords.U32(0);
    fRecords.I32(reference.x());
    fRecords.I32(reference.y());
    fRecords.U32(chars);
    fRecords.U32(stringOffset);
    fRecords.U32(item.renderFlags() & QTextItem::RightToLeft ? Gdi::EtoRtlReading : 0);
    // No clip or opaque rectangle is wanted, so an empty one is written.
    fRecords.Rect(QRect(QPoint(0, 0), QPoint(-1, -1)));
    fRecords.U32(dxOffset);
    for (QChar c : text) {
        fRecords.I16(c.unicode());
    }
    // Pads the string to four bytes, matching dxOffset.
    fRecords.Pad();
    for (int32_t a : advances) {
        fRecords.I32(a);
    }
    fRecords.End();
    if (!upright) {
        // Restores the fixed world transform for the records that follow.
        WriteWorldTransform(QTransform());
    }
}

void TEmfPaintEngine::drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                                Qt::ImageConversionFlags) {
    // The source rectangle, rounded outward and cut to the image; an empty result draws nothing.
    const QRect part = source.toAlignedRect().intersected(image.rect());
    if (image.isNull() || part.isEmpty() || rect.isEmpty()) {
        return;
    }
    SyncClip();
    // Readers ignore alpha in plain bitmaps: transparent parts are laid on white.
    QImage bitmap(part.size(), QImage::Format_BGR888);
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        // Painting onto white composites alpha over white and converts any format into 24-bit BGR
        // rows, the bitmap's byte order.
        painter.drawImage(QPoint(0, 0), image, part);
    }
    const int width = bitmap.width();
    const int height = bitmap.height();
    // Each row is padded to four bytes: a width of 5 gives 15 bytes, stored as 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    const QRectF device = fTransform.mapRect(rect);
    const QPoint topLeft = ToEmfUnits(device.topLeft());
    const QPoint bottomRight = ToEmfUnits(device.bottomRight());
    // The bitmap header comes straight after the record's 80 fixed bytes, and the bits straight
    // after the 40-byte header.
    constexpr uint32_t infoOffset = 80;
    constexpr uint32_t infoSize = 40;
    fRecords.Begin(Emr::StretchDIBits);
    fRecords.Rect(device.toAlignedRect().adjusted(0, 0, -1, -1));
    // The destination corner in units, then the source x, y, width and height in bitmap pixels.
    for (int32_t v : {topLeft.x(), topLeft.y(), 0, 0, width, height}) {
        fRecords.I32(v);
    }
    fRecords.U32(infoOffset);
    fRecords.U32(infoSize);
    fRecords.U32(infoOffset + infoSize);
    fRecords.U32(static_cast<uint32_t>(stride * height));
    fRecords.U32(0); // colours are RGB values
    fRecords.U32(Gdi::SrcCopy);
    // The destination size in units, which the world transform scales back to pixels.
    fRecords.I32(bottomRight.x() - topLeft.x());
    fRecords.I32(bottomRight.y() - topLeft.y());
    constexpr int32_t pixelsPerMetre = 3780; // 96 dpi
    // Header size, width and a positive height, which marks the rows as stored bottom-up.
    for (int32_t v : {40, width, height}) {
        fRecords.I32(v);
    }
    fRecords.I16(1);  // planes
    fRecords.I16(24); // bits per pixel
    // No compression, the bits' size, the resolution, and no palette entries.
    for (int32_t v : {0, stride * height, pixelsPerMetre, pixelsPerMetre, 0, 0}) {
        fRecords.I32(v);
    }
    // Rows bottom-up, each padded to four bytes.
    QByteArray bits(static_cast<qsizetype>(stride) * height, '\0');
    for (int y = 0; y < height; ++y) {
        std::memcpy(bits.data() + static_cast<qsizetype>(height - 1 - y) * stride,
                    bitmap.constScanLine(y), static_cast<size_t>(width) * 3);
    }
    fRecords.Append(bits);
    fRecords.End();
}

void TEmfPaintEngine::drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) {
    drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
}

// The engine is sized from Size() as the base class holds it, not from the raw arguments.
TEmfDevice::TEmfDevice(int width, int height)
    : TVectorPaintDevice(QSize(width, height)),
      fEngine(std::make_unique<TEmfPaintEngine>(Size().width(), Size().height())) {}

TEmfDevice::~TEmfDevice() = default;

QPaintEngine* TEmfDevice::paintEngine() const {
    return fEngine.get();
}

QByteArray TEmfDevice::Bytes() const {
    // Builds the bytes anew from the engine's records on each call.
    return fEngine->File();
}

bool IsEmfPaintEngine(const QPaintEngine* engine) {
    // Lets painting code tell whether it draws into a metafile; null gives false.
    return engine != nullptr && engine->type() == kEmfEngineType;
}

} // namespace zov
