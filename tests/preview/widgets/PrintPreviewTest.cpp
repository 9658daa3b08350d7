// The preview control: recording pages, zoom, the page cache, printing and PDF.
#include "preview/widgets/PrintPreview.h"

#include "platform/graphics/Canvas.h"
#include "platform/pictures/Metafile.h"
#include "support/PdfText.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zov {
namespace {

// Records pages pages, each with its number as text in the middle of the page.
void Record(TPrintPreview& preview, int pages) {
    // BeginDoc starts recording. Canvas() is null outside recording, as the first test checks, so
    // its painter is only used between BeginDoc and EndDoc.
    preview.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        // BeginDoc already opens the first page, so NewPage is called only from the second page
        // on. Fourteen pages make thirteen NewPage calls.
        if (page > 1) {
            preview.NewPage();
        }
        QPainter& painter = *preview.Canvas()->Painter();
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
        // Coordinates are in paper units, hundredths of a millimetre. On A4 portrait the label
        // starts at 7000, 14850, and the frame is inset by 100 units, one millimetre, on each
        // side.
        painter.drawText(QPointF(preview.PaperWidth() / 3.0, preview.PaperHeight() / 2.0),
                         QStringLiteral("PageNumber%1").arg(page));
        painter.drawRect(100, 100, preview.PaperWidth() - 200, preview.PaperHeight() - 200);
    }
    // EndDoc closes the last page and puts the preview in psReady, which the tests check before
    // reading pages.
    preview.EndDoc();
}

TEST(PrintPreview, RecordsPagesOfTheA4SizeInHundredthsOfAMillimetre) {
    TPrintPreview preview;
    EXPECT_EQ(preview.PaperWidth(), 21000);
    EXPECT_EQ(preview.PaperHeight(), 29700);
    EXPECT_EQ(preview.Canvas(), nullptr);
    Record(preview, 2);
    EXPECT_EQ(preview.State(), psReady);
    EXPECT_EQ(preview.TotalPages(), 2);
    EXPECT_EQ(preview.CurrentPage(), 1);
    ASSERT_TRUE(IsEnhancedMetafile(preview.Pages(1)));
    // The 96 dpi size follows from the paper: 210 / 25.4 * 96 is about 793.7, rounded to 794, and
    // 297 / 25.4 * 96 is about 1122.5, rounded to 1123.
    EXPECT_EQ(EnhancedMetafileSize(preview.Pages(1)), (TSize{794, 1123})); // A4 at 96 dpi
    // Landscape swaps width and height. The pages already recorded stay two.
    preview.SetPaper(pA4, poLandscape);
    EXPECT_EQ(preview.PaperWidth(), 29700);
    EXPECT_EQ(preview.PaperHeight(), 21000);
    // Outside recording the operations are ignored.
    preview.NewPage();
    preview.EndDoc();
    EXPECT_EQ(preview.TotalPages(), 2);
}

TEST(PrintPreview, ZoomStaysWithinItsLimits) {
    TPrintPreview preview;
    preview.resize(600, 400);
    Record(preview, 1);
    // Zoom is held between 10 and 1000 per cent: a step past either end leaves the limit. Setting
    // a number switches the state to zsZoomOther.
    preview.SetZoom(1000);
    preview.SetZoom(preview.Zoom() + preview.ZoomStep());
    EXPECT_EQ(preview.Zoom(), 1000);
    EXPECT_EQ(preview.ZoomState(), zsZoomOther);
    preview.SetZoom(10);
    preview.SetZoom(preview.Zoom() - preview.ZoomStep());
    EXPECT_EQ(preview.Zoom(), 10);
    preview.SetZoom(100);
    // At 100 per cent the sheet is the metafile's own pixel size, so zoom is a percentage of the
    // 96 dpi page.
    EXPECT_EQ(preview.SheetRect().size(), QSize(794, 1123));
}

TEST(PrintPreview, FittingFollowsTheViewAndSurvivesAnEmptyOne) {
    TPrintPreview preview;
    preview.resize(600, 400);
    // show() gives the viewport a real size, which the fitting modes measure.
    preview.show();
    Record(preview, 1);
    preview.SetZoomState(zsZoomToHeight);
    const QRect high = preview.SheetRect();
    // The fitted sheet is 23 pixels shorter than the viewport, within a pixel of rounding, and
    // keeps the page's aspect ratio.
    EXPECT_NEAR(high.height(), preview.viewport()->height() - 23, 1);
    EXPECT_NEAR(double(high.width()) / high.height(), 794.0 / 1123, 0.01);
    // The zoom is derived from the fitted height. For example, a sheet 350 pixels high gives
    // lround(350 * 100 / 1123) = lround(31.17) = 31 per cent.
    EXPECT_EQ(preview.Zoom(), static_cast<int>(std::lround(high.height() * 100.0 / 1123)));
    preview.SetZoomState(zsZoomToWidth);
    EXPECT_NEAR(preview.SheetRect().width(), preview.viewport()->width() - 23, 1);
    preview.SetZoomState(zsZoomToFit); // a wide view: fitted to the height
    EXPECT_EQ(preview.SheetRect().height(), high.height());
    // An empty viewport must still fit to a sheet at least one pixel wide with a non-negative
    // zoom.
    preview.resize(0, 0);
    preview.SetZoomState(zsZoomToFit);
    EXPECT_GE(preview.SheetRect().width(), 1);
    EXPECT_GE(preview.Zoom(), 0);
}

TEST(PrintPreview, AnOversizedSheetIsPannedWithTheGrabCursor) {
    TPrintPreview preview;
    preview.resize(400, 300);
    preview.show();
    Record(preview, 1);
    // At 300 per cent the sheet is about 2382 x 3369 pixels, far beyond the 400 x 300 view, so
    // both scroll bars have room to pan.
    preview.SetZoom(300);
    QWidget* view = preview.viewport();
    const QPoint start(200, 150);
    QTest::mouseMove(view, start);
    EXPECT_EQ(view->cursor().shape(), Qt::OpenHandCursor); // it can be grabbed
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    EXPECT_EQ(view->cursor().shape(), Qt::ClosedHandCursor);
    // The move event is built by hand so that it carries the held left button.
    QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(50, 80)), QPointF(), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(view, &move);
    // Dragging the hand 50 left and 80 up moves the scroll values from 0 to 50 and 80, so the
    // content follows the hand.
    EXPECT_EQ(preview.horizontalScrollBar()->value(), 50);
    EXPECT_EQ(preview.verticalScrollBar()->value(), 80);
    QTest::mouseRelease(view, Qt::LeftButton, {}, start - QPoint(50, 80));
    EXPECT_EQ(view->cursor().shape(), Qt::OpenHandCursor);
    // A sheet that fits has nothing to pan: no hand.
    preview.SetZoomState(zsZoomToFit);
    QTest::mouseMove(view, preview.SheetRect().center());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST(PrintPreview, MoreThanTenPagesKeepTenInMemory) {
    TPrintPreview preview;
    // Fourteen pages exceed the ten kept in memory, so the page list also uses a storage file,
    // whose existence is checked next.
    Record(preview, 14);
    EXPECT_EQ(preview.TotalPages(), 14);
    EXPECT_EQ(preview.PageList().CachedCount(), 10);
    EXPECT_TRUE(QFile::exists(preview.PageList().StorageFileName()));
    for (int page = 1; page <= 14; ++page) {
        // Every page comes back whole, including pages held only in the storage file. The label is
        // searched as UTF-16 bytes, two per character.
        const QByteArray metafile = preview.Pages(page);
        const QString label = QStringLiteral("PageNumber%1").arg(page);
        EXPECT_TRUE(metafile.contains(
            QByteArray(reinterpret_cast<const char*>(label.utf16()), label.size() * 2)))
            << page;
    }
    // Reading all fourteen pages back does not grow the cache past ten.
    EXPECT_EQ(preview.PageList().CachedCount(), 10);
}

TEST(PrintPreview, SavesEveryPageAsPdfThroughTheLibrary) {
    // The macro names the folder the PDF library is loaded from.
    const TPdfLibrary library(QStringLiteral(ZOV_DSPDF_FOLDER));
    TPrintPreview preview;
    preview.SetPdfLibrary(&library);
    ASSERT_TRUE(preview.CanSaveAsPDF());
    Record(preview, 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Export.PDF"));
    preview.SaveAsPDF(pdf);
    EXPECT_EQ(preview.State(), psReady);
    const QString text = test::PdfText(pdf);
    // PdfText gives a null string when pdftotext cannot run, and the test is then skipped rather
    // than failed.
    if (text.isNull()) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    for (int page = 1; page <= 3; ++page) {
        EXPECT_TRUE(text.contains(QStringLiteral("PageNumber%1").arg(page))) << text.toStdString();
    }
    // pdftotext ends each page with a form feed, so three form feeds mean three pages.
    EXPECT_EQ(text.count(QChar(u'\f')), 3);
}

TEST(PrintPreview, WithoutTheLibraryOrWhileRecordingNothingIsSaved) {
    const TPdfLibrary missing(QStringLiteral("/nonexistent"));
    TPrintPreview preview;
    preview.SetPdfLibrary(&missing);
    Record(preview, 1);
    // A folder without the library makes CanSaveAsPDF false, and SaveAsPDF then throws
    // EMissingPDFLibrary.
    EXPECT_FALSE(preview.CanSaveAsPDF());
    QTemporaryDir dir;
    // try/catch is used instead of EXPECT_THROW so the message can be compared. ADD_FAILURE runs
    // only if nothing was thrown.
    try {
        preview.SaveAsPDF(dir.filePath("out.pdf"));
        ADD_FAILURE() << "no exception";
    } catch (const EMissingPDFLibrary& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot locate dspdf.dll"));
    }
    const TPdfLibrary library(QStringLiteral(ZOV_DSPDF_FOLDER));
    preview.SetPdfLibrary(&library);
    // Even with a working library, saving while recording throws EGraphInvalidOperation. Neither
    // attempt leaves out.pdf behind.
    preview.BeginDoc();
    EXPECT_THROW(preview.SaveAsPDF(dir.filePath("out.pdf")), EGraphInvalidOperation);
    preview.EndDoc();
    EXPECT_FALSE(QFile::exists(dir.filePath("out.pdf")));
}

TEST(PrintPreview, PrintsThePagesToThePrinter) {
    QTemporaryDir dir;
    QPrinter printer;
    // Printing to a PDF file lets the printed pages be read back as text.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    TPrintPreview preview;
    preview.SetPrinter(&printer);
    Record(preview, 3);
    preview.PrintPages(2, 9); // the range ends at the last page
    EXPECT_EQ(preview.State(), psReady);
    const QString text = test::PdfText(printer.outputFileName());
    if (text.isNull()) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    // Pages 2 to 9 of three pages print only pages 2 and 3, so PageNumber1 must be absent.
    EXPECT_FALSE(text.contains(QLatin1String("PageNumber1")));
    EXPECT_TRUE(text.contains(QLatin1String("PageNumber2")));
    EXPECT_TRUE(text.contains(QLatin1String("PageNumber3")));
}

} // namespace
} // namespace zov
