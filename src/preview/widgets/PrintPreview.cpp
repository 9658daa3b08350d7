/*
 * Records pages drawn by a client as metafiles and shows, prints or exports them. Between BeginDoc
 * and EndDoc, each NewPage opens an EMF device with a painter and canvas scaled from fUnits to
 * screen pixels. ClosePage adds the finished bytes to fPageList, and changes to that list redraw
 * the view. The view derives fSheet from fDeviceExt and the zoom state, centres or scrolls it
 * inside the viewport, and pans it by dragging. fState gates recording, printing and PDF saving so
 * they never overlap.
 */
#include "PrintPreview.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Paper.h"
#include "platform/graphics/PaperDetection.h"
#include "platform/pictures/EmfWriter.h"
#include "platform/pictures/Metafile.h"
#include "platform/types/Cleanup.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <cmath>

namespace zov {
namespace {

// Pixels per inch of the screen the sheet is sized for; the printer's own resolution is used only
// when printing.
constexpr double kScreenDpi = 96;
constexpr int kMargin = 10; // around the sheet in the view
constexpr int kBorderWidth = 1;
constexpr int kShadowWidth = 3;

// mmPixel follows the dpi given; every other unit has a fixed count per inch, so the dpi cancels
// out for it.
double UnitsPerInch(TUnits units, double dpi) {
    switch (units) {
    case mmPixel:
        return dpi;
    case mmLoMetric:
        return 254;
    case mmHiMetric:
        return 2540;
    case mmLoEnglish:
        return 100;
    case mmHiEnglish:
        return 1000;
    case mmTWIPS:
        return 1440;
    case mmPoints:
        return 72;
    }
    return dpi;
}

// The portrait size of a paper in hundredths of a millimetre.
QSize HiMetricSize(TPaperType paper) {
    // Paper tables give lengths in one of three units; each case converts to hundredths of a
    // millimetre, and an unknown unit falls back to 21000 by 29700.
    const TPaperInfo& info = PaperInfo(paper);
    switch (info.Unit) {
    case puTenthMillimetre:
        return {info.Width * 10, info.Height * 10};
    case puThousandthInch:
        // One thousandth of an inch is 2.54 hundredths of a millimetre, so 8500 becomes 21590.
        return {static_cast<int>(std::lround(info.Width * 2.54)),
                static_cast<int>(std::lround(info.Height * 2.54))};
    case puPixel:
        return {PixelsToUnits(info.Width, mmHiMetric, kScreenDpi),
                PixelsToUnits(info.Height, mmHiMetric, kScreenDpi)};
    }
    return {21000, 29700};
}

} // namespace

int UnitsToPixels(double value, TUnits units, double dpi) {
    // Through inches: 21000 hundredths of a millimetre at 96 dpi is 21000 * 96 / 2540 = 793.7,
    // rounded to 794 pixels; 29700 gives 1122.5, rounded to 1123.
    return static_cast<int>(std::lround(value * dpi / UnitsPerInch(units, dpi)));
}

int PixelsToUnits(double pixels, TUnits units, double dpi) {
    return static_cast<int>(std::lround(pixels * UnitsPerInch(units, dpi) / dpi));
}

TPrintPreview::TPrintPreview(QWidget* parent) : QAbstractScrollArea(parent) {
    setFont(QFont(QStringLiteral("Arial"), 8));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    SetPaper(pA4, poPortrait);
    // Any change to the recorded pages recomputes the sheet and repaints.
    fPageList.OnSingleChange = [this](int) {
        UpdateView();
    };
    fPageList.OnMultipleChange = [this] {
        UpdateView();
    };
    viewport()->setMouseTracking(true); // the open hand shows where a drag would pan
}

TPrintPreview::~TPrintPreview() = default;

void TPrintPreview::SetPaper(TPaperType paper, TPrinterOrientation orientation) {
    SetPage(paper, orientation, HiMetricSize(paper));
}

void TPrintPreview::SetPage(TPaperType paper, TPrinterOrientation orientation, QSize portrait) {
    fPaperType = paper;
    fOrientation = orientation;
    // Paper sizes are kept in portrait; landscape swaps width and height before both extents are
    // derived.
    if (orientation == poLandscape) {
        portrait.transpose();
    }
    fPageExt = portrait;
    fDeviceExt = {UnitsToPixels(portrait.width(), fUnits, kScreenDpi),
                  UnitsToPixels(portrait.height(), fUnits, kScreenDpi)};
    UpdateView();
}

void TPrintPreview::BeginDoc() {
    if (fState != psReady) {
        return;
    }
    fPageList.Clear();
    fCurrentPage = 0;
    fState = psCreating;
    // Only with printer options on and a printer set does the printer's paper replace the current
    // one; otherwise the page set earlier stays.
    if (fUsePrinterOptions && fPrinter != nullptr) {
        const QPageLayout layout = fPrinter->pageLayout();
        const TPrinterOrientation orientation =
            layout.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
        if (const auto paper = PaperTypeOfPage(layout.pageSize())) {
            SetPaper(*paper, orientation);
        } else {
            // No standard paper: the printer's page as it is.
            const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
            // Millimetres times 100 gives hundredths of a millimetre, for example 210 mm becomes
            // 21000.
            SetPage(pCustom, orientation,
                    QSize(static_cast<int>(std::lround(mm.width() * 100)),
                          static_cast<int>(std::lround(mm.height() * 100))));
        }
    }
    // Recording always starts with an open first page, so Canvas() is usable right after BeginDoc.
    NewPage();
}

void TPrintPreview::NewPage() {
    if (fState != psCreating) {
        return;
    }
    // A page still open is finished and stored before the next one starts.
    ClosePage();
    fPageDevice = std::make_unique<TEmfDevice>(fDeviceExt.width(), fDeviceExt.height());
    fPagePainter = std::make_unique<QPainter>(fPageDevice.get());
    // The client draws in fUnits over the whole page. A world transform rather than
    // window and viewport, like every painter of this program: the metafile player
    // takes the world transform as the way to the device and ignores the view.
    fPagePainter->setWorldTransform(
        QTransform::fromScale(double(fDeviceExt.width()) / std::max(fPageExt.width(), 1),
                              double(fDeviceExt.height()) / std::max(fPageExt.height(), 1)));
    fPagePainter->setFont(font());
    fPagePainter->setBackground(Qt::white);
    fPagePainter->setBackgroundMode(Qt::TransparentMode);
    fCanvas = std::make_unique<TCanvas>(fPagePainter.get());
}

void TPrintPreview::EndDoc() {
    if (fState != psCreating) {
        return;
    }
    ClosePage();
    fState = psReady;
    // After a first recording the view jumps to page 1; a page already chosen is kept.
    if (fPageList.Count() > 0 && fCurrentPage == 0) {
        fCurrentPage = 1;
    }
    UpdateView();
}

void TPrintPreview::ClosePage() {
    if (!fPagePainter) {
        return;
    }
    // The canvas wraps the painter, so it goes first; the painter ends before the device's bytes
    // are taken so the recording is complete.
    fCanvas.reset();
    fPagePainter->end();
    fPagePainter.reset();
    fPageList.Add(fPageDevice->Bytes());
    fPageDevice.reset();
}

const QByteArray& TPrintPreview::Pages(int page) {
    // Pages are counted from 1 outside and from 0 in the list.
    return fPageList.Metafile(page - 1);
}

void TPrintPreview::SetZoom(int percent) {
    // Out-of-range values are pulled to the limits, for example 5 becomes 10 and 5000 becomes
    // 1000.
    fZoom = std::clamp(percent, fZoomMin, fZoomMax);
    fZoomState = zsZoomOther;
    UpdateView();
}

void TPrintPreview::SetZoomState(TZoomState state) {
    fZoomState = state;
    UpdateView();
}

QSize TPrintPreview::SheetSize() const {
    const QSize page = fDeviceExt.expandedTo(QSize(1, 1));
    // A fixed zoom scales the page: 794 by 1123 at 200 percent gives 1588 by 2246; 64-bit products
    // keep large zooms from overflowing.
    if (fZoomState == zsZoomOther) {
        return {static_cast<int>(int64_t{page.width()} * fZoom / 100),
                static_cast<int>(int64_t{page.height()} * fZoom / 100)};
    }
    // A minimised or not yet shown view has nothing to fit into: at least a pixel.
    const int width = std::max(viewport()->width() - 2 * kMargin - kShadowWidth, 1);
    const int height = std::max(viewport()->height() - 2 * kMargin - kShadowWidth, 1);
    bool toWidth = fZoomState == zsZoomToWidth;
    if (fZoomState == zsZoomToFit) {
        // Fitting is limited by whichever side is tighter. In an 800 by 600 viewport there are 777
        // by 577 pixels, and 577/777 = 0.74 is below the page's 1123/794 = 1.41, so the height
        // limits and the sheet is 407 by 577.
        toWidth = double(height) / width > double(page.height()) / page.width();
    }
    if (toWidth) {
        return {width,
                std::max(static_cast<int>(int64_t{width} * page.height() / page.width()), 1)};
    }
    return {std::max(static_cast<int>(int64_t{height} * page.width() / page.height()), 1), height};
}

void TPrintPreview::UpdateView() {
    fSheet = SheetSize();
    if (fZoomState != zsZoomOther) {
        // The fit modes report the zoom they produce, so 577 of 1123 pixels reads as 51 percent.
        fZoom = static_cast<int>(
            std::lround(fSheet.height() * 100.0 / std::max(fDeviceExt.height(), 1)));
    }
    // The scrolled area is the sheet plus the margins and the shadow; a range of 0 disables
    // scrolling on that axis.
    const QSize total = fSheet + QSize(2 * kMargin + kShadowWidth, 2 * kMargin + kShadowWidth);
    horizontalScrollBar()->setRange(0, std::max(total.width() - viewport()->width(), 0));
    verticalScrollBar()->setRange(0, std::max(total.height() - viewport()->height(), 0));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

QRect TPrintPreview::SheetRect() const {
    // Centred when it fits, else scrolled.
    const int x = fSheet.width() + 2 * kMargin < viewport()->width()
                      ? (viewport()->width() - fSheet.width()) / 2
                      : kMargin - horizontalScrollBar()->value();
    const int y = fSheet.height() + 2 * kMargin < viewport()->height()
                      ? (viewport()->height() - fSheet.height()) / 2
                      : kMargin - verticalScrollBar()->value();
    return {QPoint(x, y), fSheet};
}

void TPrintPreview::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect sheet = SheetRect();
    const QColor shadow = palette().color(QPalette::Shadow);
    // The shadow lies right of and below the sheet, offset by its own width so the top-right and
    // bottom-left corners stay clear.
    painter.fillRect(sheet.right() + 1, sheet.top() + kShadowWidth, kShadowWidth, sheet.height(),
                     shadow);
    painter.fillRect(sheet.left() + kShadowWidth, sheet.bottom() + 1, sheet.width(), kShadowWidth,
                     shadow);
    painter.fillRect(sheet, Qt::white);
    // Outside 1..TotalPages, for example while nothing is recorded, an empty white sheet is shown.
    if (fCurrentPage >= 1 && fCurrentPage <= TotalPages()) {
        PlayEnhancedMetafile(Pages(fCurrentPage), painter, QRectF(sheet));
    }
    painter.setPen(QPen(Qt::black, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    // The rectangle shrinks by a pixel so the one-pixel border lands on the sheet's last column
    // and row rather than beyond them.
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
}

void TPrintPreview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The fit modes and scroll ranges depend on the viewport size, so both are recomputed.
    UpdateView();
}

void TPrintPreview::scrollContentsBy(int, int) {
    // paintEvent places the sheet from the scroll values, so a repaint is all a scroll needs.
    viewport()->update();
}

bool TPrintPreview::CanPanAt(const QPoint& at) const {
    // Panning is offered only when the sheet plus margins exceeds the viewport on some axis, and
    // only over the sheet.
    const bool fits = fSheet.width() + 2 * kMargin <= viewport()->width() &&
                      fSheet.height() + 2 * kMargin <= viewport()->height();
    return !fits && SheetRect().contains(at);
}

void TPrintPreview::ShowHandAt(const QPoint& at) {
    if (CanPanAt(at)) {
        viewport()->setCursor(Qt::OpenHandCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void TPrintPreview::mousePressEvent(QMouseEvent* event) {
    if (CanPanAt(event->position().toPoint())) {
        setFocus();
        viewport()->setCursor(Qt::ClosedHandCursor);
        // The grab point is the reference for the next move's distance.
        fGrab = event->position().toPoint();
        fPanning = true;
    }
}

void TPrintPreview::mouseMoveEvent(QMouseEvent* event) {
    if (fPanning && (event->buttons() & Qt::LeftButton)) {
        const QPoint at = event->position().toPoint();
        const QPoint moved = at - fGrab;
        fGrab = at;
        // Scroll values go against the motion so the sheet follows the hand. A drag 5 pixels right
        // lowers the horizontal value by 5, and values beyond the range are clamped by the scroll
        // bar.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
    } else if (!fPanning) {
        // Without a drag, the cursor only tells whether a press here would start one.
        ShowHandAt(event->position().toPoint());
    }
}

void TPrintPreview::mouseReleaseEvent(QMouseEvent* event) {
    if (fPanning) {
        fPanning = false;
        // The cursor goes back to the open hand or the default, depending on where the button was
        // let go.
        ShowHandAt(event->position().toPoint());
    }
}

void TPrintPreview::PrintPages(int first, int last) {
    first = std::max(first, 1);
    last = std::min(last, TotalPages());
    if (fState != psReady || fPrinter == nullptr || last < first) {
        return;
    }
    // With native output and no printer installed, the call returns without a job and without an
    // error.
    if (fPrinter->outputFormat() == QPrinter::NativeFormat &&
        QPrinterInfo::availablePrinters().isEmpty()) {
        return; // no printer installed
    }
    fState = psPrinting;
    fPrinter->setDocName(fPrintJobTitle);
    QPainter painter;
    // If the job cannot start, the state returns to psReady before the exception so the control
    // stays usable.
    if (!painter.begin(fPrinter)) {
        fState = psReady;
        throw Exception(QStringLiteral("The printer could not start the job."));
    }
    UndoOnFailure(
        [&] {
            for (int page = first; page <= last; ++page) {
                if (page > first) {
                    fPrinter->newPage();
                }
                // The painter's origin is the printable area's corner. Shifting the full page by
                // that corner places the page's origin at the paper's edge, so the recorded layout
                // keeps its position and only the unprintable margins are cut off.
                const QRectF target =
                    QRectF(fPrinter->pageLayout().fullRectPixels(fPrinter->resolution()))
                        .translated(-fPrinter->pageLayout()
                                         .paintRectPixels(fPrinter->resolution())
                                         .topLeft());
                PlayEnhancedMetafile(Pages(page), painter, target);
            }
        },
        [this] {
            fPrinter->abort();
            fState = psReady;
        });
    painter.end();
    fState = psReady;
}

const TPdfLibrary& TPrintPreview::PdfLibrary() const {
    // Without a library set, the program's own library from the application folder is used.
    return fPdfLibrary != nullptr ? *fPdfLibrary
                                  : TPdfLibrary::Program(QCoreApplication::applicationDirPath());
}

bool TPrintPreview::CanSaveAsPDF() const {
    return PdfLibrary().Loaded();
}

void TPrintPreview::SaveAsPDF(const QString& fileName) {
    const TPdfFunctions& library = PdfLibrary().Functions();
    if (fState != psReady) {
        throw EGraphInvalidOperation(
            QStringLiteral("The pages cannot be saved while they are recorded or printed."));
    }
    // The state is psSavingPDF only while WritePdf runs, and it returns to psReady when the scope
    // ends, including when WritePdf throws.
    const QScopedValueRollback saving(fState, psSavingPDF);
    WritePdf(
        library, fileName, TotalPages(), [this](int page) { return Pages(page); },
        PdfPage(fPaperType, fOrientation, fPageExt.width(), fPageExt.height()));
}

} // namespace zov
