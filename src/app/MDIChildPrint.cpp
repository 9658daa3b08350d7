// The document window's printing and printer setup.
#include "app/AppConstants.h"
#include "app/MDIChild.h"
#include "app/PrintPreviewForm.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/PaperDetection.h"
#include "platform/types/Cleanup.h"
#include "platform/types/Exceptions.h"
#include "preview/widgets/PrintPreview.h"

#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace zov {

QPrinter& TMDIChild::Printer() {
    if (!fPrinter) {
        fPrinter = std::make_unique<QPrinter>();
    }
    return *fPrinter;
}

void TMDIChild::InitPrinter() {
    // Without an installed printer the printer is a PDF file: it is named after the
    // graph, beside it, unless the user has chosen one.
    if (Printer().outputFormat() == QPrinter::PdfFormat &&
        (Printer().outputFileName().isEmpty() || QFileInfo(Printer().outputFileName()).isDir())) {
        Printer().setOutputFileName(DocumentBasePath() + QStringLiteral(".pdf"));
    }
    Printer().setPageOrientation(RaroviRovoz->Document().Lage() == TPageOrientation::Landscape
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait);
    // The graph's paper too, so the printer set-up starts from it and a cancelled
    // set-up, which reads the printer back, changes nothing.
    const QPageSize paper = PageSizeOf(RaroviRovoz->Document().PaperType());
    if (paper.isValid()) {
        Printer().setPageSize(paper);
    }
}

void TMDIChild::FilePrint() {
    InitPrinter();
    QPrintDialog dialog(&Printer(), this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    Printer().setDocName(ApplicationTitle());
    const QRect page = Printer().pageLayout().paintRectPixels(Printer().resolution());
    const TRect rect{50, 50, page.width() - 50, page.height() - 50};
    QPainter painter;
    if (!painter.begin(&Printer())) {
        throw Exception(QStringLiteral("The printer could not start the job."));
    }
    // A job that failed part way is withdrawn, never finished as if complete.
    UndoOnFailure(
        [&] {
            TCanvas canvas(&painter);
            RaroviRovoz->Document().Print(canvas, rect);
        },
        [this] { Printer().abort(); });
    painter.end();
}

// The graph on one page of the preview, half a millimetre inside the paper's edges.
// The page is the printer's, known only once recording began, so the rectangle is
// measured after BeginDoc.
void TMDIChild::PrintPreviewExecute() {
    InitPrinter();
    TfrmPrintPreview form(Printer(), this);
    TPrintPreview& preview = form.Preview();
    preview.SetPrintJobTitle(ApplicationTitle());
    preview.BeginDoc();
    const TRect rect{50, 50, preview.PaperWidth() - 50, preview.PaperHeight() - 50};
    Finally([&] { RaroviRovoz->Document().Print(*preview.Canvas(), rect); },
            [&preview] { preview.EndDoc(); });
    form.exec();
}

void TMDIChild::FilePrintExecute() {
    FilePrint();
}

void TMDIChild::PrinterSetupExecute() {
    InitPrinter();
    QPageSetupDialog dialog(&Printer(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog.exec();
    // The graph follows the printer whatever the answer; after Cancel the printer
    // still holds what InitPrinter gave it.
    TakePageFromPrinter();
}

void TMDIChild::TakePageFromPrinter() {
    const TPageOrientation lage = Printer().pageLayout().orientation() == QPageLayout::Landscape
                                      ? TPageOrientation::Landscape
                                      : TPageOrientation::Portrait;
    const std::optional<TPaperType> paper = PaperTypeOfPage(Printer().pageLayout().pageSize());
    TGraphHistory& history = RaroviRovoz->History();
    history.Record(QStringLiteral("Page Setup"), [&] {
        history.CapturePageInfo();
        bool changed = false;
        if (RaroviRovoz->Document().Lage() != lage) {
            RaroviRovoz->Document().SetLage(lage);
            changed = true;
        }
        if (paper && RaroviRovoz->Document().PaperType() != *paper) {
            RaroviRovoz->Document().SetPaperType(*paper);
            changed = true;
        }
        // Orientation and paper are saved with the graph.
        if (changed) {
            RaroviRovoz->Document().SetModified(true);
        }
    });
}

} // namespace zov
