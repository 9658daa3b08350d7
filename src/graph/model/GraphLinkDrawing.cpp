// A link on a canvas: its caption, end decorations, line and handles.
#include "Geometry.h"
#include "GraphLink.h"
#include "platform/graphics/Canvas.h"
#include "platform/types/Arithmetic.h"

#include <cmath>

namespace zov {

// ---- Caption ------------------------------------------------------------------------------

TGraphRegion TGraphLink::BuildCaptionRegion() {
    // Cleared first so that every early return leaves no stale caption text.
    fTextToShow.clear();
    const int32_t n = PointCount();
    // An empty region means no caption to LayoutCaption and DrawCaption.
    if (Text().isEmpty() || n <= 1) {
        return {};
    }
    fTextLine = fTextPosition;
    // A position of -1, or one past the last segment n - 2, falls back to the longest segment;
    // e.g. position 5 on 4 points does.
    if (fTextLine < 0 || fTextLine > n - 2) {
        fTextLine = LongestSegmentIndex();
    }
    int32_t m = 0;
    // Only the first or last segment loses room to a decoration; with two points the single
    // segment is index 0, so only the begin mark counts.
    if (fTextLine == 0) {
        m = EndMarkLength(fBeginStyle, fBeginSize);
    } else if (fTextLine == n - 2) {
        m = EndMarkLength(fEndStyle, fEndSize);
    }
    const TPoint a = fPoints[static_cast<size_t>(fTextLine)];
    const TPoint b = fPoints[static_cast<size_t>(fTextLine + 1)];
    fTextCenter = MeanPoint({a, b});
    fTextAngle = DirectionAngle(a, b);
    // The room is segment length minus pen width minus the decoration, computed in 64 bits so the
    // subtraction cannot overflow. E.g. length 100, pen 2, arrow size 6: m = 2 * (6 + 2) = 16, w =
    // 82.
    const int64_t w = int64_t{ClampToInt32(PointDistance(a, b))} - Pen().Width() - m;
    if (w <= 0) {
        return {};
    }
    // The width is clamped to int32; the height starts at 0 for the measure to fill in.
    TRect r{0, 0, static_cast<int32_t>(std::min<int64_t>(w, 2147483647)), 0};
    unsigned flags = DrawTextFlag::CalcRect | DrawTextFlag::NoPrefix | DrawTextFlag::EditControl |
                     DrawTextFlag::EndEllipsis | DrawTextFlag::ModifyString |
                     DrawTextFlag::SingleLine;
    if (Owner() != nullptr && Owner()->UseRightToLeftReading()) {
        flags |= DrawTextFlag::RtlReading;
    }
    // One line: a line break shows as a space.
    QString shown = Text().trimmed();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    shown.replace(u'\r', u' ').replace(u'\n', u' ');
    // EndEllipsis with ModifyString lets the measure shorten the text to fit the width, and the
    // shortened text is what gets kept and drawn.
    CalcTextRect(TFontMeasure::Shared(Font()), shown, r, flags);
    fTextToShow = shown;

    // The gap from the line is the spacing plus half the pen, rounded up: spacing 2, pen 3 gives
    // 4.
    const int32_t d = fTextSpacing + (Pen().Width() + 1) / 2;
    // A segment pointing more than 90 degrees away from the x axis would show its text upside
    // down, so its caption is turned a further half circle here and in DrawCaption.
    const bool leftwards = std::abs(fTextAngle) > Pi / 2;
    // The sign of the gap follows leftwards because such captions are turned by an extra Pi below.
    const int32_t g = leftwards ? r.Top + d : r.Top - d;
    fTextCenter = StepAgainst(fTextCenter, fTextAngle - Pi / 2, g);
    // Shifts the centre along the segment by half the decoration length m, which is 0 on a middle
    // segment.
    fTextCenter = StepAgainst(fTextCenter, fTextAngle, m / 2);

    // The box's horizontal middle and its bottom edge sit at the centre, as the Center and Bottom
    // alignment in DrawCaption expects.
    const int32_t ox = fTextCenter.X - r.Right / 2;
    const int32_t oy = fTextCenter.Y - r.Bottom;
    TPoints corners{{r.Left + ox, r.Top + oy},
                    {r.Right + ox, r.Top + oy},
                    {r.Right + ox, r.Bottom + oy},
                    {r.Left + ox, r.Bottom + oy}};
    // Uses the same upright angle that DrawCaption draws with, so the region covers the drawn
    // text.
    TurnPoints(corners, fTextCenter, leftwards ? fTextAngle - Pi : fTextAngle);
    return TGraphRegion::Polygon(corners, pfAlternate);
}

bool TGraphLink::LayoutCaption(bool recalc, int32_t dX, int32_t dY) {
    // Without recalc the region and centre are only shifted by the move, not measured again; false
    // when there is no caption to shift.
    if (recalc) {
        fTextRegion = BuildCaptionRegion();
        return true;
    }
    if (fTextRegion.IsEmpty()) {
        return false;
    }
    fTextRegion.Offset(dX, dY);
    fTextCenter = {fTextCenter.X + dX, fTextCenter.Y + dY};
    return true;
}

void TGraphLink::DrawCaption(TCanvas& canvas) {
    if (fTextRegion.IsEmpty()) {
        return;
    }
    // Same upright angle as BuildCaptionRegion's turn.
    const double upright = std::abs(fTextAngle) <= Pi / 2 ? fTextAngle : fTextAngle - Pi;
    // SaveDC and RestoreDC keep the font, background mode and alignment from carrying into later
    // drawing.
    canvas.SaveDC();
    // Converts radians to tenths of a degree with the sign flipped: upright Pi/4 gives -450.
    canvas.Font().SetOrientation(Round(-1800 * upright / Pi));
    canvas.Font().SetQuality(fqProof);
    canvas.SetBkMode(TBkMode::Transparent);
    unsigned align = TextAlign::Center | TextAlign::Bottom;
    if (Owner() != nullptr && Owner()->UseRightToLeftReading()) {
        align |= TextAlign::RtlReading;
    }
    canvas.SetTextAlign(align);
    canvas.TextOut(fTextCenter.X, fTextCenter.Y, fTextToShow);
    canvas.RestoreDC();
}

void TGraphLink::SmearCaption(TCanvas& canvas) {
    canvas.SmearText(fTextRegion);
}

// ---- Decorations ------------------------------------------------------------------------

int32_t TGraphLink::EndMarkLength(TLinkBeginEndStyle style, uint8_t size) const {
    switch (style) {
    // E.g. size 6 and pen 1 give 14 for an arrow, and (6 + 1 + 1) / 2 = 4 as the half size of a
    // circle or diamond.
    case lsArrow:
    case lsArrowSimple:
        return 2 * (size + Pen().Width());
    case lsCircle:
    case lsDiamond:
        return (size + Pen().Width() + 1) / 2;
    case lsNone:
        break;
    }
    return 0;
}

TRect TGraphLink::EndMarkRect(const TPoint& pt, TLinkBeginEndStyle style, uint8_t size,
                              double angle) const {
    const int32_t s = EndMarkLength(style, size);
    TRect r;
    // The arrows' wings spread Pi/9 (20 degrees) and Pi/6 (30 degrees) from the line, as
    // DrawEndMark draws them.
    switch (style) {
    case lsArrow:
        r = PointsExtent(
            {pt, StepAgainst(pt, angle + Pi / 9, s), StepAgainst(pt, angle - Pi / 9, s)});
        break;
    case lsArrowSimple:
        r = PointsExtent(
            {StepAgainst(pt, angle + Pi / 6, s), StepAgainst(pt, angle - Pi / 6, s), pt});
        break;
    case lsCircle:
    case lsDiamond:
        r = SquareAround(pt, s);
        break;
    case lsNone:
        r = SquareAround(pt, 0);
        break;
    }
    // The outline of a pen that is not psInsideFrame reaches outside the mark's points by about
    // half the pen width.
    if (Pen().Style() != psInsideFrame) {
        const int32_t grow = Pen().Width() / 2 + 1;
        r = {r.Left - grow, r.Top - grow, r.Right + grow, r.Bottom + grow};
    }
    return r;
}

TPoint TGraphLink::DrawEndMark(TCanvas& canvas, const TPoint& pt, uint8_t size,
                               TLinkBeginEndStyle style, double angle) const {
    const int32_t s = EndMarkLength(style, size);
    switch (style) {
    case lsArrow: {
        // The line stops at the notch, 60% of s back from the tip, so it does not show through the
        // filled arrow head; s = 14 gives 8.
        const TPoint notch = StepAgainst(pt, angle, MulDiv(s, 6, 10));
        canvas.Polygon(
            {pt, StepAgainst(pt, angle + Pi / 9, s), notch, StepAgainst(pt, angle - Pi / 9, s)});
        return notch;
    }
    case lsArrowSimple:
        canvas.Polyline(
            {StepAgainst(pt, angle + Pi / 6, s), pt, StepAgainst(pt, angle - Pi / 6, s)});
        // An open arrow lets the line run to the tip.
        return pt;
    case lsCircle:
        canvas.Ellipse({pt.X - s, pt.Y - s, pt.X + s, pt.Y + s});
        // Circle and diamond end the line at their far side, s back from pt.
        return StepAgainst(pt, angle, s);
    case lsDiamond: {
        const TPoint back = StepAgainst(pt, angle, s);
        canvas.Polygon({back, StepAgainst(pt, angle + Pi / 2, s), StepAgainst(pt, angle, -s),
                        StepAgainst(pt, angle - Pi / 2, s)});
        return back;
    }
    case lsNone:
        break;
    }
    return pt;
}

// ---- Drawing ------------------------------------------------------------------------------

void TGraphLink::DrawShape(TCanvas& canvas) {
    const int32_t n = PointCount();
    // A single point is drawn as a dot as wide as the pen, using concentric ellipses that shrink
    // one unit per side until the rectangle is empty. Past this test, n < 2 means no points.
    if (n == 1) {
        TRect r = SquareAround(fPoints[0], Pen().Width() / 2);
        while (!r.IsEmpty()) {
            canvas.Ellipse(r);
            r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        }
        return;
    }
    if (n < 2) {
        return;
    }
    TPoints line = fPoints;
    // Decorations are drawn with a solid pen so that a dashed style does not break them up; the
    // line then ends where each decoration says.
    if (fBeginStyle != lsNone || fEndStyle != lsNone) {
        const TPenStyle style = canvas.Pen().Style();
        canvas.Pen().SetStyle(psSolid);
        // The begin angle runs from point 1 toward point 0, so the mark points away from the line
        // at its start.
        line.front() = DrawEndMark(canvas, fPoints[0], fBeginSize, fBeginStyle,
                                   DirectionAngle(fPoints[1], fPoints[0]));
        line.back() =
            DrawEndMark(canvas, fPoints.back(), fEndSize, fEndStyle,
                        DirectionAngle(fPoints[static_cast<size_t>(n - 2)], fPoints.back()));
        canvas.Pen().SetStyle(style);
    }
    const TBrushStyle brush = canvas.Brush().Style();
    // The brush style is cleared for the polyline and restored afterwards.
    canvas.Brush().SetStyle(bsClear);
    canvas.Polyline(line);
    canvas.Brush().SetStyle(brush);
}

void TGraphLink::DrawDragOutline(TCanvas& canvas) {
    const int32_t n = PointCount();
    if (n == 1) {
        canvas.Ellipse(SquareAround(fPoints[0], canvas.Pen().Width()));
        return;
    }
    if (n < 2) {
        return;
    }
    // While one point is dragged, only the segments next to it are drawn, e.g. point 3 of 5 draws
    // points 2 to 4 and point 0 draws 0 to 1.
    if (fMovingPoint >= 0 && fMovingPoint < n) {
        const auto from = static_cast<size_t>(std::max(fMovingPoint - 1, 0));
        const auto to = static_cast<size_t>(std::min(fMovingPoint + 1, n - 1));
        canvas.Polyline(TPoints(fPoints.begin() + static_cast<ptrdiff_t>(from),
                                fPoints.begin() + static_cast<ptrdiff_t>(to) + 1));
    } else {
        canvas.Polyline(fPoints);
    }
}

void TGraphLink::DrawHandles(TCanvas& canvas) {
    const int32_t n = PointCount();
    if (n == 0) {
        return;
    }
    // With links locked, every handle is drawn as not movable; otherwise the start, middle and end
    // handles each follow their own fixed option.
    const bool locked = Owner() != nullptr && Owner()->LockLinks();
    DrawHandle(canvas, fPoints[0], !locked && !fLinkOptions.Contains(gloFixedStartPoint));
    for (int32_t i = 1; i < n - 1; ++i) {
        DrawHandle(canvas, fPoints[static_cast<size_t>(i)],
                   !locked && !fLinkOptions.Contains(gloFixedBreakPoints));
    }
    DrawHandle(canvas, fPoints.back(), !locked && !fLinkOptions.Contains(gloFixedEndPoint));
}

TRect TGraphLink::BoundsRect() const {
    return PointsExtent(fPoints);
}

void TGraphLink::ComputeVisualRect(TRect& rect) const {
    rect = BoundsRect();
    // Half the pen width of a thick line lies outside its points.
    const int32_t grow = Pen().Width() / 2;
    rect = {rect.Left - grow, rect.Top - grow, rect.Right + grow, rect.Bottom + grow};
    const int32_t n = PointCount();
    if (n >= 2) {
        GrowRectToInclude(rect, EndMarkRect(fPoints[0], fBeginStyle, fBeginSize,
                                            DirectionAngle(fPoints[1], fPoints[0])));
        GrowRectToInclude(
            rect, EndMarkRect(fPoints.back(), fEndStyle, fEndSize,
                              DirectionAngle(fPoints[static_cast<size_t>(n - 2)], fPoints.back())));
    }
    // The caption region is counted only while captions are shown.
    if (!fTextRegion.IsEmpty() && Options().Contains(goShowCaption)) {
        GrowRectToInclude(rect, fTextRegion.Bounds());
    }
}

} // namespace zov
