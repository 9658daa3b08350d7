// A graph document's pictures of itself: metafile, bitmap, SVG and PDF files, and
// printing on any canvas.
#include "graph/document/support/DocumentFixture.h"
#include "platform/graphics/Canvas.h"
#include "platform/pictures/Metafile.h"
#include "platform/pictures/Picture.h"
#include "platform/types/Exceptions.h"
#include "support/PdfText.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace zov {
namespace {

using test::DocumentTest;

// The graph bounds 40,50..140,90 give 101 x 41 pixels, because sizes count both edge pixels: width
// 100 + 1 and height 40 + 1. Graph point (40, 70) maps to pixel (0, 20).
TEST_F(DocumentTest, MetafileAndBitmapCoverTheObjectsFromTheirTopLeftCorner) {
    Node({40, 50, 100, 90});
    Node({90, 60, 140, 80});
    ASSERT_EQ(graph->GraphBounds(), (TRect{40, 50, 140, 90}));

    const TMetafile metafile = graph->GetMetafile();
    EXPECT_EQ(metafile.Size(), (TSize{101, 41}));
    const QImage bitmap = graph->RenderBitmap(graph->Objects());
    EXPECT_EQ(bitmap.size(), QSize(101, 41));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB888);
    EXPECT_EQ(bitmap.pixel(0, 20), qRgb(0, 0, 0));         // the first node's left edge
    EXPECT_EQ(bitmap.pixel(100, 40), qRgb(255, 255, 255)); // nothing but white around

    // The metafile played back at its size shows the same picture.
    QImage played(bitmap.size(), QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter painter(&played);
        metafile.Play(painter, QRectF(0, 0, 101, 41));
    }
    EXPECT_EQ(played.pixel(0, 20), qRgb(0, 0, 0));
    EXPECT_EQ(played.pixel(20, 20), bitmap.pixel(20, 20));
    EXPECT_EQ(played.pixel(99, 20), bitmap.pixel(99, 20));

    TPicture picture;
    // true asks for a vector picture, false for a bitmap of the same 101 x 41 size.
    graph->CopyToGraphic(picture, true);
    EXPECT_EQ(picture.Graphic()->ClassName(), QStringLiteral("TMetafile"));
    graph->CopyToGraphic(picture, false);
    EXPECT_EQ(picture.Graphic()->ClassName(), QStringLiteral("TBitmap"));
    EXPECT_EQ(picture.Graphic()->Size(), (TSize{101, 41}));
}

TEST_F(DocumentTest, MetafileOfEveryKindOfObjectPlaysBackLikeTheBitmap) {
    const TBrushStyle hatches[] = {bsSolid,     bsHorizontal, bsVertical, bsFDiagonal,
                                   bsBDiagonal, bsCross,      bsDiagCross};
    std::vector<TGraphNode*> nodes;
    // Places one node of each class in rows of four, 170 units apart across and 120 down, each 120
    // x 70. The hatch cycles through the seven styles and the colour changes with the index. At
    // least six classes are needed, since nodes[5] gets a link.
    for (int32_t i = 0; i < TGraphDocument::NodeClassCount(); ++i) {
        const int32_t x = 40 + (i % 4) * 170;
        const int32_t y = 40 + (i / 4) * 120;
        TGraphNode* node =
            graph->InsertNode({x, y, x + 120, y + 70}, &TGraphDocument::NodeClasses(i));
        node->SetText(QStringLiteral("Node %1").arg(i));
        node->Brush().SetStyle(hatches[i % 7]);
        node->Brush().SetColor(static_cast<TColor>(0x30A0F0 - i * 0x101010));
        nodes.push_back(node);
    }
    // A 30 x 20 solid yellow PNG, set below as the background of node 2.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    nodes[2]->Background().SetGraphic(QStringLiteral("TPngImage"), png); // the ellipse
    Link(nodes[0], nodes[1])->SetText(QStringLiteral("caption"));
    TGraphLink* ends = Link(nodes[1], nodes[5]);
    ends->SetBeginStyle(lsCircle);
    ends->SetEndStyle(lsDiamond);

    // Both images are in RGB32, so pixel values compare directly.
    const QImage bitmap =
        graph->RenderBitmap(graph->Objects()).convertToFormat(QImage::Format_RGB32);
    const TMetafile metafile = graph->GetMetafile();
    ASSERT_EQ(metafile.Size(), (TSize{bitmap.width(), bitmap.height()}));
    QImage played(bitmap.size(), QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter painter(&played);
        metafile.Play(painter, QRectF(QPointF(0, 0), QSizeF(bitmap.size())));
    }
    // A pixel counts as differing when any channel is off by more than 96, and fewer than one
    // pixel in a hundred may differ.
    int differing = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb a = bitmap.pixel(x, y);
            const QRgb b = played.pixel(x, y);
            differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))}) > 96;
        }
    }
    EXPECT_LT(differing, bitmap.width() * bitmap.height() / 100) << differing;
    // The picture stays inside the ellipse: its corner would be yellow otherwise.
    const TRect ellipse = nodes[2]->BoundsRect();
    const TRect all = graph->GraphBounds();
    // Four units in from the ellipse's top-left bound corner lies outside the ellipse. Coordinates
    // are shifted by the graph's top-left, which is pixel (0, 0).
    EXPECT_NE(played.pixel(ellipse.Left - all.Left + 4, ellipse.Top - all.Top + 4),
              qRgb(255, 255, 0));
}

TEST_F(DocumentTest, SvgAndPdfFilesHoldTheObjectsAtTheirSize) {
    TGraphNode* a = Node({100, 100, 300, 180});
    a->SetText(QStringLiteral("First caption"));
    TGraphNode* b = Node({400, 100, 520, 180});
    b->SetText(QStringLiteral("Second caption"));
    Link(a, b);
    // The SVG size is checked against the bounds of all objects, the link included, plus one pixel
    // each way as for bitmaps.
    const TRect bounds = graph->BoundsOfObjects(graph->Objects());
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("graph.svg"));
    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    graph->SaveAsSvg(svg);
    graph->SaveAsPdf(pdf);

    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), QSize(bounds.Width() + 1, bounds.Height() + 1));
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // The first node's left edge lies on the picture's left edge.
    EXPECT_LT(qGray(image.pixel(0, 40)), 128);

    // PdfText gives a null string when it cannot extract text, and the check is then skipped
    // rather than failed.
    const QString text = test::PdfText(pdf);
    if (text.isNull()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    EXPECT_TRUE(text.contains(QStringLiteral("First caption"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Second caption"))) << text.toStdString();
}

TEST_F(DocumentTest, AFailedVectorExportLeavesNoFile) {
    Node({100, 100, 300, 180});
    QTemporaryDir dir;
    // The folder does not exist, so neither file can be created: both exports throw EFCreateError
    // and nothing is left at the SVG path.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/graph.svg"));
    EXPECT_THROW(graph->SaveAsSvg(missing), EFCreateError);
    EXPECT_THROW(graph->SaveAsPdf(missing + QStringLiteral(".pdf")), EFCreateError);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(DocumentTest, PrintingAnEmptyGraphDrawsNothing) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    // QImage copies share data until written, so painting detaches image and blank keeps the white
    // fill for comparison.
    const QImage blank = image;
    {
        QPainter painter(&image);
        TCanvas canvas(&painter);
        // This fixture's graph has no objects, so printing into the full 200 x 200 rectangle must
        // leave every pixel white.
        graph->Print(canvas, {0, 0, 200, 200});
    }
    EXPECT_EQ(image, blank);
}

} // namespace
} // namespace zov
