#include "graph/model/NodeShapes.h"
#include "platform/graphics/Canvas.h"
#include "support/ImageCompare.h"
#include "support/TestGraph.h"
#include "support/TestImages.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace zov {
namespace {

using test::TRecordingGraph;

QByteArray GradientPng() {
    QImage image(64, 48, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 64, 48);
    g.setColorAt(0, QColor(255, 200, 0));
    g.setColorAt(1, QColor(0, 120, 255));
    p.fillRect(image.rect(), g);
    p.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A spot of a node's picture, from its bounds' top left corner, and what it shows:
// '.' white, 'f' the node's fill, 's' the silver lid of the data node, 'i' ink within
// a pixel (an outline), 'p' the background picture (neither white nor the black
// outline).
struct TSpot {
    int dx;
    int dy;
    char look;
};

// All ten shapes with captions, one with a PNG background, drawn through the canvas.
// Each shape is probed where its outline and fill must be and where a wrong shape
// would draw, away from the centred caption and the selection handles.
TEST(NodePictureTest, DrawsAllShapes) {
    TRecordingGraph graph;
    const struct {
        const TGraphObjectClass* cls;
        const char* caption;
        TColor fill;
        std::vector<TSpot> spots;
    } shapes[] = {
        {&TRectangularNode::Class(),
         "Rectangle",
         clWhite,
         {{1, 1, 'i'}, {60, 100, 'i'}, {15, 15, 'p'}, {5, 50, '.'}, {-3, 50, '.'}}},
        {&TRoundRectangularNode::Class(),
         "Round rectangle",
         clCream,
         {{2, 2, '.'}, {118, 98, '.'}, {6, 50, 'f'}, {60, 0, 'i'}, {0, 50, 'i'}}},
        {&TEllipticNode::Class(),
         "Ellipse",
         clSkyBlue,
         {{8, 8, '.'}, {112, 92, '.'}, {60, 15, 'f'}, {102, 15, 'i'}, {18, 85, 'i'}}},
        {&TTriangularNode::Class(),
         "Triangle",
         clMoneyGreen,
         {{3, 3, '.'}, {20, 30, '.'}, {60, 60, 'f'}, {30, 50, 'i'}, {60, 100, 'i'}}},
        {&TRhomboidalNode::Class(),
         "Decision?",
         clYellow,
         {{15, 15, '.'}, {105, 85, '.'}, {60, 15, 'f'}, {30, 25, 'i'}, {90, 75, 'i'}}},
        {&TPentagonalNode::Class(),
         "Pentagon",
         clAqua,
         {{15, 15, '.'}, {10, 95, '.'}, {60, 15, 'f'}, {60, 100, 'i'}, {15, 75, 'i'}}},
        {&THexagonalNode::Class(),
         "Hexagon with a longer caption",
         clSilver,
         {{8, 8, '.'}, {8, 92, '.'}, {15, 50, 'f'}, {35, 0, 'i'}, {15, 25, 'i'}}},
        {&TDataNode::Class(),
         "Data",
         clWhite,
         {{2, 2, '.'}, {2, 98, '.'}, {60, 12, 's'}, {0, 50, 'i'}, {60, 100, 'i'}}},
        {&TTextNode::Class(),
         "Text",
         clWhite,
         {{5, 5, 'p'}, {115, 95, 'p'}, {1, 50, 'p'}, {-3, 50, '.'}}},
        {&TParallelogramNode::Class(),
         "Parallelogram",
         clFuchsia,
         {{5, 5, '.'}, {115, 95, '.'}, {110, 5, 'f'}, {15, 50, 'i'}, {105, 50, 'i'}}},
    };
    TBitmapCanvas bitmap(700, 300);
    int i = 0;
    std::vector<TGraphNode*> nodes;
    for (const auto& s : shapes) {
        const int32_t x = 20 + (i % 5) * 135;
        const int32_t y = 20 + (i / 5) * 140;
        auto* node = TGraphNode::CreateNew(*s.cls, &graph, {x, y, x + 120, y + 100});
        node->SetText(QString::fromUtf8(s.caption));
        node->Brush().SetColor(s.fill);
        node->Pen().SetWidth(2);
        nodes.push_back(node);
        ++i;
    }
    nodes[0]->Background().SetGraphic(QStringLiteral("TPngImage"), GradientPng());
    nodes[0]->SetBackgroundMargins({10, 10, 10, 10});
    nodes[8]->Background().SetGraphic(QStringLiteral("TPngImage"), GradientPng());
    nodes[2]->SetSelected(true);

    for (TGraphNode* node : nodes) {
        node->Draw(bitmap.Canvas());
    }
    for (TGraphNode* node : nodes) {
        node->DrawMarks(bitmap.Canvas());
    }
    test::SaveTestImage(bitmap.Image(), QStringLiteral("node-shapes"));

    const QImage& image = bitmap.Image();
    // The picture fills the first node's inset rectangle; the triangle's corner is empty.
    const TRect inset = nodes[0]->BackgroundRect();
    EXPECT_NE(image.pixel(inset.Left + 5, inset.Top + 5) & 0xFFFFFF, 0xFFFFFFu);
    const TRect triangle = nodes[3]->BoundsRect();
    EXPECT_EQ(image.pixel(triangle.Left + 3, triangle.Top + 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(triangle.Left + 60, triangle.Top + 60) & 0xFFFFFF, 0xC0DCC0u);

    for (size_t n = 0; n < nodes.size(); ++n) {
        const TRect bounds = nodes[n]->BoundsRect();
        for (const TSpot& spot : shapes[n].spots) {
            const int x = bounds.Left + spot.dx;
            const int y = bounds.Top + spot.dy;
            SCOPED_TRACE(testing::Message()
                         << shapes[n].cls->Name.toStdString() << ", '" << spot.look << "' at ("
                         << spot.dx << ", " << spot.dy << ")");
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            switch (spot.look) {
            case 'f':
                EXPECT_EQ(pixel, ToQColor(shapes[n].fill).rgb() & 0xFFFFFF);
                break;
            case 's':
                EXPECT_EQ(pixel, ToQColor(clSilver).rgb() & 0xFFFFFF);
                break;
            case 'i':
                EXPECT_TRUE(test::InkNear(image, x, y));
                break;
            case 'p':
                EXPECT_TRUE(test::IsInk(image, x, y) && qGray(pixel) > 60);
                break;
            default:
                EXPECT_EQ(pixel, 0xFFFFFFu);
                break;
            }
        }
    }
}

} // namespace
} // namespace zov
