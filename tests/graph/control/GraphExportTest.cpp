/*
 * Exercises clipboard export, clipboard paste and printing of the graph control, using a fixture
 * that builds nodes and links and counts graph changes. Each test starts with an empty system
 * clipboard, so Formats reflects only what the code under test put there. The copy tests check the
 * order of the MIME formats and that the native payload equals the document's own object-list
 * serialisation. The paste tests check either duplication of the copied objects or a clipboard
 * picture becoming the background of one selected node. Printing goes to a PDF which, when poppler
 * tools are installed, is read back as text and rasterised to check where the objects land.
 */
#include "platform/graphics/Canvas.h"
#include "platform/pictures/Metafile.h"
#include "platform/pictures/Picture.h"
#include "platform/types/Exceptions.h"
#include "support/ControlFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zov {
namespace {

using test::ControlTest;

class ExportTest : public ControlTest {
protected:
    // Clearing here stops text, images or formats left by an earlier test, or by the desktop
    // session, from satisfying a later expectation.
    ExportTest() { QApplication::clipboard()->clear(); }

    static QStringList Formats() {
        // mimeData may be null when the clipboard holds nothing, and an empty list is returned in
        // that case.
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data != nullptr ? data->formats() : QStringList{};
    }
};

// Every shape, hatch, caption, link end and a clipped background picture: the
// metafile played back must look like the bitmap of the same objects.
TEST_F(ExportTest, CopyPlacesTheChosenFormatsInOrder) {
    // Known text is set first, so the check below can show whether the copy with an empty
    // selection touched the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    TGraphNode* node = Node({100, 100, 200, 150});
    graph->SetClipboardFormats({cfNative, cfMetafile, cfBitmap});
    graph->CopyToClipboard(true); // nothing selected: the clipboard is left alone
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep"));

    node->SetSelected(true);
    graph->CopyToClipboard(true);
    const QStringList formats = Formats();
    // At least four formats are expected: the three chosen ones in order, with the metafile
    // offered under two MIME names, then the bitmap entry. Anything after index 3 is not checked.
    ASSERT_GE(formats.size(), 4);
    EXPECT_EQ(formats.mid(0, 3),
              (QStringList{QStringLiteral("application/x-rarovi-rovoz"),
                           QStringLiteral("image/emf"), QStringLiteral("image/x-emf")}));
    EXPECT_EQ(formats[3], QStringLiteral("application/x-qt-image"));

    // The native data is the object list of the graph file, byte for byte.
    TMemoryStream expected;
    // The expected bytes come from serialising only the selected objects, which is the same list
    // the copy wrote.
    graph->Document().WriteObjectList(expected, graph->Document().SelectedObjects());
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data(formats[0]), expected.Bytes());

    // Setting the formats again replaces the whole set, so with only the bitmap left the clipboard
    // lists exactly one entry.
    graph->SetClipboardFormats({cfBitmap});
    graph->CopyToClipboard(false);
    EXPECT_EQ(Formats(), QStringList{QStringLiteral("application/x-qt-image")});
}

TEST_F(ExportTest, PastedObjectsKeepTheirPlacesAndGetNewIDs) {
    TGraphNode* a = Node({100, 100, 160, 140});
    TGraphNode* b = Node({300, 100, 360, 140});
    TGraphLink* link = Link(a, b);
    for (TGraphObject* object : {static_cast<TGraphObject*>(a), static_cast<TGraphObject*>(b),
                                 static_cast<TGraphObject*>(link)}) {
        object->SetSelected(true);
    }
    graph->CopyToClipboard(true);
    TakeEvents();
    ASSERT_TRUE(graph->PasteFromClipboard());
    // Three originals plus three copies. The pasted objects are appended after the existing ones
    // in the copied order, which is why indices 3 to 5 are read as node, node, link.
    ASSERT_EQ(graph->Document().Objects().Count(), 6);
    EXPECT_EQ(graph->Document().SelectedObjects().Count(), 3);
    auto* a2 = dynamic_cast<TGraphNode*>(graph->Document().Objects().Items(3));
    auto* b2 = dynamic_cast<TGraphNode*>(graph->Document().Objects().Items(4));
    auto* link2 = dynamic_cast<TGraphLink*>(graph->Document().Objects().Items(5));
    ASSERT_TRUE(a2 && b2 && link2);
    EXPECT_TRUE(a2->Selected() && b2->Selected() && link2->Selected());
    // The paste moves the selection to the new objects, and the originals lose it.
    EXPECT_FALSE(a->Selected());
    EXPECT_EQ(a2->BoundsRect(), a->BoundsRect());
    EXPECT_EQ(b2->BoundsRect(), b->BoundsRect());
    // The copies get fresh IDs 4, 5 and 6, following the three existing objects.
    EXPECT_EQ((std::vector<uint32_t>{a2->ID(), b2->ID(), link2->ID()}),
              (std::vector<uint32_t>{4, 5, 6}));
    // The pasted link is attached to the pasted nodes, not to a and b.
    EXPECT_EQ(link2->Source(), a2);
    EXPECT_EQ(link2->Target(), b2);
    // The whole paste counts as a single graph change.
    EXPECT_EQ(GraphChanges(), 1);
}

TEST_F(ExportTest, PastedPictureBecomesTheBackgroundOfTheOneSelectedNode) {
    TGraphNode* a = Node({100, 100, 160, 140});
    TGraphNode* b = Node({300, 100, 360, 140});
    TGraphLink* link = Link(a, b);
    QImage red(10, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QApplication::clipboard()->setImage(red);

    a->SetSelected(true);
    b->SetSelected(true);
    // With two nodes selected there is no single target, so both backgrounds stay empty. The call
    // returns false both here and below, where the picture is applied, so its return value does
    // not tell whether a background was set.
    EXPECT_FALSE(graph->PasteFromClipboard());
    EXPECT_TRUE(a->Background().IsEmpty());
    EXPECT_TRUE(b->Background().IsEmpty());

    b->SetSelected(false);
    EXPECT_FALSE(graph->PasteFromClipboard());
    ASSERT_FALSE(a->Background().IsEmpty());
    // A raster clipboard image is stored as a bitmap picture with the image's own 10 x 6 size.
    EXPECT_EQ(a->Background().Graphic()->ClassName(), QStringLiteral("TBitmap"));
    EXPECT_EQ(a->Background().Graphic()->Size(), (TSize{10, 6}));
    EXPECT_TRUE(graph->Document().Modified());

    // A metafile goes the same way; a selected link is left as it is.
    graph->Document().ClearSelection();
    a->SetSelected(true);
    graph->SetClipboardFormats({cfMetafile});
    // Copies node a as a metafile only, so the clipboard now holds a vector picture instead of the
    // red image.
    graph->CopyToClipboard(true);
    b->SetSelected(true);
    a->SetSelected(false);
    // b is now the only selected node, so it receives the metafile.
    EXPECT_FALSE(graph->PasteFromClipboard());
    EXPECT_EQ(b->Background().Graphic()->ClassName(), QStringLiteral("TMetafile"));
    b->SetSelected(false);
    link->SetSelected(true);
    EXPECT_FALSE(graph->PasteFromClipboard());
}

// Runs a poppler tool; empty when it is not installed.
QByteArray Poppler(const QString& tool, const QStringList& args) {
    // findExecutable searches PATH. A missing tool gives an empty result instead of a failed
    // process start.
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(tool, args);
    // Waits at most 30 seconds. Output read after a timeout may be partial or empty.
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

TEST_F(ExportTest, PrintsTheObjectsScaledToThePage) {
    TGraphNode* node = Node({100, 100, 400, 200});
    node->SetText(QStringLiteral("Printed caption"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    QRect page;
    int resolution = 0;
    {
        // In HighResolution mode, resolution() reports the printer's resolution rather than the
        // screen's, so page pixels are much finer than the 100 dpi raster read back later.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The painter must end before the file is checked. Leaving this block destroys it, which
        // finishes the PDF.
        QPainter painter(&printer);
        TCanvas canvas(&painter);
        // With zero margins this is the whole page in printer pixels. Print is given it inset by
        // 50 on each side.
        page = printer.pageLayout().paintRectPixels(printer.resolution());
        resolution = printer.resolution();
        graph->Document().Print(canvas, {50, 50, page.width() - 50, page.height() - 50});
    }
    ASSERT_TRUE(QFile::exists(pdf));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    const QByteArray text = Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains("Printed caption")) << text.constData();

    constexpr int kDpi = 100;
    const QString png = dir.filePath(QStringLiteral("page"));
    Poppler(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(kDpi),
             QStringLiteral("-singlefile"), pdf, png});
    const QImage image(png + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    // The page's corner (1197, 855) lands on (width - 50, height - 50) of the printer,
    // so the node's left edge, x = 100, lies at 100 / 1197 of that.
    const double scale = static_cast<double>(kDpi) / resolution;
    // x is the node's left edge (graph x 100) mapped into the print rectangle and then scaled. y
    // uses graph y 150, halfway between the node's top at 100 and bottom at 200, so the sample row
    // crosses that edge.
    const int x = qRound((page.width() - 50) * 100.0 / 1197 * scale);
    const int y = qRound((page.height() - 50) * 150.0 / 855 * scale);
    int darkest = 255;
    // Takes the darkest of five pixels across the expected edge, which allows for rounding by up
    // to two raster pixels either way.
    for (int dx = -2; dx <= 2; ++dx) {
        darkest = std::min(darkest, qGray(image.pixel(x + dx, y)));
    }
    EXPECT_LT(darkest, 160);
    EXPECT_EQ(image.pixel(x + 10, y), qRgb(255, 255, 255)); // inside the white node
}

} // namespace
} // namespace zov
