/*
 * Connects one of the scroll area's Qt scroll bars to the graph view and turns bar movement into
 * pixel scrolling of the owner. The range comes from the graph's extent plus a margin, scaled by
 * the owner's zoom (ComputeRange, then SetRange). PushScrollInfo then subtracts the visible extent
 * to get fCalcRange, the highest position. SetPosition is the one place the position changes: it
 * clamps, scrolls the owner by the difference and mirrors the value into the Qt bar. In smooth
 * mode, line and page actions are taken over by HandleAction and played as a timed series of small
 * steps.
 */
#include "GraphScrollBar.h"

#include "RaroviRovoz.h"
#include "platform/types/Arithmetic.h"

#include <QScrollBar>
#include <QThread>
#include <algorithm>

namespace zov {

// Both connections use the bar as context, so they drop if the Qt bar goes first. Qt's own value
// changes come back through SetPosition.
TGraphScrollBar::TGraphScrollBar(TRaroviRovoz& owner, TScrollBarKind kind)
    : fOwner(owner), fKind(kind) {
    QScrollBar* bar = Bar();
    bar->setTracking(fTracking);
    bar->setSingleStep(fIncrement);
    fActionConnection = QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                                         [this](int action) { HandleAction(action); });
    fValueConnection = QObject::connect(bar, &QAbstractSlider::valueChanged, bar,
                                        [this](int value) { SetPosition(value); });
}

// Members are destroyed before their owner's base class, so the Qt bar outlives this object; the
// lambdas capture this and must be cut first.
TGraphScrollBar::~TGraphScrollBar() {
    QObject::disconnect(fActionConnection);
    QObject::disconnect(fValueConnection);
}

QScrollBar* TGraphScrollBar::Bar() const {
    return fKind == sbHorizontal ? fOwner.horizontalScrollBar() : fOwner.verticalScrollBar();
}

// The bar of the other direction, whose visibility changes this bar's visible extent.
const TGraphScrollBar& TGraphScrollBar::OtherBar() const {
    return fKind == sbHorizontal ? fOwner.VertScrollBar() : fOwner.HorzScrollBar();
}

// The position is clamped to 0..fCalcRange. The owner moves by old minus new: going from 10 to 30
// gives ScrollBy(-20, 0) for a horizontal bar. Setting the Qt bar's value emits valueChanged,
// which re-enters here with an equal value and stops at the comparison.
void TGraphScrollBar::SetPosition(int32_t value) {
    value = std::clamp(value, 0, fCalcRange);
    if (value != fPosition) {
        const int32_t delta = fPosition - value;
        fPosition = value;
        if (fKind == sbHorizontal) {
            fOwner.ScrollBy(delta, 0);
        } else {
            fOwner.ScrollBy(0, delta);
        }
    }
    QScrollBar* bar = Bar();
    // The maximum check keeps Qt from clamping a value its range does not yet cover. That clamped
    // value would come back through valueChanged and cut fPosition short.
    if (bar->value() != fPosition && bar->maximum() >= fPosition) {
        bar->setValue(fPosition);
    }
}

void TGraphScrollBar::SetIncrement(int32_t value) {
    // The single step is at least 1 pixel.
    fIncrement = std::clamp(value, 1, 32767);
    Bar()->setSingleStep(fIncrement);
}

void TGraphScrollBar::SetMargin(int32_t value) {
    if (value != fMargin) {
        fMargin = std::clamp(value, 0, 65535);
        ComputeRange();
    }
}

void TGraphScrollBar::SetVisible(bool value) {
    fVisible = value;
    const Qt::ScrollBarPolicy policy = value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (fKind == sbHorizontal) {
        fOwner.setHorizontalScrollBarPolicy(policy);
    } else {
        fOwner.setVerticalScrollBarPolicy(policy);
    }
    fOwner.UpdateScrollBars();
}

void TGraphScrollBar::SetTracking(bool value) {
    fTracking = value;
    Bar()->setTracking(value);
}

void TGraphScrollBar::SetButtonSize(int32_t value) {
    if (value != fButtonSize) {
        fButtonSize = value;
        fOwner.UpdateScrollBars();
    }
}

void TGraphScrollBar::SetSize(int32_t value) {
    if (value != fSize) {
        fSize = value;
        fOwner.UpdateScrollBars();
    }
}

void TGraphScrollBar::SetThumbSize(int32_t value) {
    fThumbSize = value;
    fOwner.UpdateScrollBars();
}

void TGraphScrollBar::SetStyle(TScrollBarStyle value) {
    fStyle = value;
    fOwner.UpdateScrollBars();
}

void TGraphScrollBar::SetColor(TColor value) {
    fColor = value;
    fParentColor = false;
    fOwner.UpdateScrollBars();
}

void TGraphScrollBar::SetParentColor(bool value) {
    // A true flag resets the colour. SetColor clears the flag, so Assign calls it after SetColor
    // to keep the source's flag.
    fParentColor = value;
    if (value) {
        fColor = clBtnHighlight;
    }
}

void TGraphScrollBar::Assign(const TGraphScrollBar& source) {
    SetVisible(source.fVisible);
    SetPosition(source.fPosition);
    SetButtonSize(source.fButtonSize);
    SetColor(source.fColor);
    SetParentColor(source.fParentColor);
    SetIncrement(source.fIncrement);
    SetMargin(source.fMargin);
    SetSmooth(source.fSmooth);
    SetSize(source.fSize);
    SetStyle(source.fStyle);
    SetThumbSize(source.fThumbSize);
    SetTracking(source.fTracking);
}

bool TGraphScrollBar::IsScrollBarVisible() const {
    const QScrollBar* bar = Bar();
    // A bar counts as shown only when it is enabled and Qt gives it a non-empty range.
    return fVisible && bar->maximum() > bar->minimum();
}

void TGraphScrollBar::ChangeBiDiPosition() {
    if (fKind == sbHorizontal && IsScrollBarVisible()) {
        // Right-to-left asks for fRange; SetPosition clamps that to fCalcRange, the rightmost
        // scroll position.
        SetPosition(fOwner.layoutDirection() == Qt::RightToLeft ? fRange : 0);
    }
}

// With fixed bars the extent is the page's limit. Otherwise it is the farthest right or bottom
// edge of the marked area and the graph bounds, at least 1. The margin is added in 64 bits and
// clamped, so a large edge cannot overflow.
void TGraphScrollBar::ComputeRange() {
    const bool horizontal = fKind == sbHorizontal;
    int32_t extent;
    if (fOwner.FixedScrollBars()) {
        TGraphConstraints& constraints = fOwner.Document().GraphConstraints();
        extent = horizontal ? constraints.MaxRight() : constraints.MaxBottom();
    } else {
        extent = 1;
        if (fOwner.ValidMarkedArea()) {
            const TRect& marked = fOwner.MarkedArea();
            extent = std::max(extent, horizontal ? marked.Right : marked.Bottom);
        }
        const TRect bounds = fOwner.Document().GraphBounds();
        extent = std::max(extent, horizontal ? bounds.Right : bounds.Bottom);
    }
    SetRange(ClampToInt32(static_cast<int64_t>(extent) + fMargin));
}

void TGraphScrollBar::SetRange(int32_t extent) {
    // The extent is in graph units and the range in pixels, scaled by the zoom percent: 800 at
    // zoom 150 gives 1200. An extent of 0 or less gives 0.
    const int32_t range = extent > 0 ? MulDiv(extent, fOwner.Zoom(), 100) : 0;
    if (range != fRange) {
        fRange = range;
        fOwner.UpdateScrollBars();
    }
}

// Client extent without this bar's own correction when withOwnBar is set. Otherwise it is
// corrected for the other bar. A client width of 500 with a 17-pixel vertical bar shown gives 517
// when withOtherBar is false.
int32_t TGraphScrollBar::VisibleExtent(bool withOwnBar, bool withOtherBar) const {
    const TSize client = fOwner.ClientSize();
    int32_t extent = fKind == sbHorizontal ? client.cx : client.cy;
    if (withOwnBar) {
        return extent;
    }
    const int32_t otherSize = fKind == sbHorizontal
                                  ? fOwner.verticalScrollBar()->sizeHint().width()
                                  : fOwner.horizontalScrollBar()->sizeHint().height();
    const bool otherShown = OtherBar().IsScrollBarVisible();
    if (withOtherBar && !otherShown) {
        extent -= otherSize;
    } else if (!withOtherBar && otherShown) {
        extent += otherSize;
    }
    return extent;
}

void TGraphScrollBar::PushScrollInfo(bool withOwnBar, bool withOtherBar) {
    const int32_t visible = VisibleExtent(withOwnBar, withOtherBar);
    // The highest position is range minus the visible part: 1200 and 500 give 700. A hidden bar
    // gets 0, so the next SetPosition scrolls back to the origin.
    fCalcRange = fVisible ? std::max(0, fRange - visible) : 0;
    // The bar's own value follows through SetPosition, which clamps to fCalcRange.
    QScrollBar* bar = Bar();
    bar->setRange(0, fCalcRange);
    bar->setPageStep(std::max(1, visible));
    // Re-applies the position so it is clamped into the new fCalcRange.
    SetPosition(fPosition);
    // A page is 90% of the client extent: 500 pixels give 450. Smooth mode then makes the line
    // step a tenth of that, 45.
    fPageIncrement = std::clamp(VisibleExtent(true, false) * 9 / 10, 0, 65535);
    if (fSmooth) {
        fIncrement = std::max(1, fPageIncrement / 10);
        bar->setSingleStep(fIncrement);
    }
    bar->setPageStep(std::max(1, VisibleExtent(true, false)));
}

void TGraphScrollBar::HandleAction(int action) {
    // Outside smooth mode the bar moves itself, and the value reaches the view through
    // valueChanged.
    if (!fVisible || !fSmooth) {
        return;
    }
    int32_t delta = 0;
    int32_t divisions = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        delta = -fIncrement;
        divisions = fLineDiv;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        delta = fIncrement;
        divisions = fLineDiv;
        break;
    case QAbstractSlider::SliderPageStepSub:
        delta = -fPageIncrement;
        divisions = fPageDiv;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        delta = fPageIncrement;
        divisions = fPageDiv;
        break;
    default:
        return;
    }
    // The bar has already moved its slider; the animation takes over from the
    // current position instead.
    Bar()->setSliderPosition(fPosition);
    SmoothStep(delta, divisions);
}

void TGraphScrollBar::SmoothStep(int32_t delta, int32_t divisions) {
    // The delta is split into equal steps with the remainder applied last. For 45 in 4 divisions,
    // that is four steps of 11 and then 1. A negative delta truncates the same way: -11 four
    // times, then -1.
    const int32_t step = delta / divisions;
    const int32_t rest = delta % divisions;
    for (int32_t i = 0; i < divisions; ++i) {
        // The timer survives between calls, so consecutive steps, even from separate actions, are
        // at least fDelay milliseconds apart. The thread sleeps for the difference.
        if (fStepTimer.isValid()) {
            const qint64 wait = fDelay - fStepTimer.elapsed();
            if (wait > 0) {
                QThread::msleep(static_cast<unsigned long>(wait));
            }
        }
        fStepTimer.start();
        SetPosition(fPosition + step);
        // A synchronous repaint shows each intermediate position; a deferred update would merge
        // them.
        fOwner.viewport()->repaint();
    }
    if (rest != 0) {
        SetPosition(fPosition + rest);
    }
}

} // namespace zov
