// The document window's print preview: one page for the graph, zoom, and saving as
// PDF without the library beside the program.
#include "preview/widgets/PrintPreview.h"

#include "app/PrintPreviewForm.h"
#include "graph/model/GraphNode.h"
#include "graph/model/NodeShapes.h"
#include "platform/graphics/Canvas.h"
#include "platform/pictures/EmfWriter.h"
#include "platform/pictures/Metafile.h"
#include "platform/pictures/Picture.h"
#include "support/DialogSteps.h"
#include "support/EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QToolBar>

namespace zov::test {
namespace {

class PrintPreviewTest : public DocumentTest {
protected:
    // Queues step for the preview form and nested for the windows the step opens, in that order,
    // then triggers PrintPreview and asserts every answer was used.
    void Preview(ModalAnswers::TStep step, std::vector<ModalAnswers::TStep> nested = {}) {
        modals.Then(std::move(step));
        for (ModalAnswers::TStep& answer : nested) {
            modals.Then(std::move(answer));
        }
        Act("PrintPreview")->trigger();
        ASSERT_TRUE(modals.Done());
    }
};

// The form's TPrintPreview is reached through its field named PP1.
TPrintPreview& PreviewOf(QWidget& form) {
    return Field<TPrintPreview>(form, "PP1");
}

QAction& FormAction(QWidget& form, const char* name) {
    return Field<QAction>(form, name);
}

// A node that cannot be drawn anywhere but on the screen.
class TUndrawableNode : public TRectangularNode {
public:
    // Built once on the first call, so every call returns the same object and class checks can
    // compare addresses; TRectangularNode's class is given as its base.
    static const TGraphObjectClass& Class() {
        static const TGraphObjectClass cls{
            QStringLiteral("TUndrawableNode"), false,
            [](TGraphOwner* owner) { return new TUndrawableNode(owner); },
            &TRectangularNode::Class()};
        return cls;
    }
    const TGraphObjectClass& ClassType() const override { return Class(); }
    using TRectangularNode::TRectangularNode;

protected:
    // Draws only on widgets, images and pixmaps; any other paint device, such as the one a preview
    // page is recorded on, makes it throw an Exception.
    void DrawShape(TCanvas& canvas) override {
        const int type = canvas.Painter()->device()->devType();
        if (type != QInternal::Widget && type != QInternal::Image && type != QInternal::Pixmap) {
            throw Exception(QStringLiteral("The node cannot be drawn here."));
        }
        TRectangularNode::DrawShape(canvas);
    }
};

TEST_F(PrintPreviewTest, APageThatCannotBeDrawnIsReportedOnceAndNoPreviewShows) {
    graph->Document().InsertNode({100, 100, 300, 200}, &TUndrawableNode::Class());
    // Pending events run first, so the on-screen drawing, which this node allows, is done before
    // the preview starts.
    QApplication::processEvents();
    // One Ok answers one error box; a second report would find no answer queued.
    modals.Then(ModalAnswers::Click(QMessageBox::Ok));
    // Through the event loop, as a user's click would run it.
    QMetaObject::invokeMethod(Act("PrintPreview"), &QAction::trigger, Qt::QueuedConnection);
    // Waits up to 5000 ms for the error box to be answered.
    ASSERT_TRUE(QTest::qWaitFor([this] { return modals.Done(); }, 5000));
    // A further 100 ms gives a second box or a preview form time to show and be recorded.
    QTest::qWait(100);
    EXPECT_EQ(modals.Seen(), QStringList{QStringLiteral("ErrorBox")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PrintPreviewTest, AGraphLargerThanAPageGivesOnePage) {
    graph->Document().InsertNode({100, 100, 300, 200});
    graph->Document().InsertNode({9000, 7000, 9300, 7200}); // far beyond one page
    Preview([](QWidget& form) {
        EXPECT_EQ(form.objectName(), QStringLiteral("frmPrintPreview"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Druckvorschau"));
        TPrintPreview& preview = PreviewOf(form);
        // The far node adds no page: the whole graph is placed on a single page.
        EXPECT_EQ(preview.TotalPages(), 1);
        EXPECT_EQ(preview.State(), psReady);
        Snapshot(form);
        // Close ends the form, so the modal step returns.
        FormAction(form, "Close").trigger();
    });
}

// An elliptic node's background picture, a green field, is recorded into the page
// and clipped to the ellipse there: the page played back shows green inside the
// ellipse and white in the corners of the node's bounds and around it.
TEST_F(PrintPreviewTest, PicturesOfNodesReachThePage) {
    TGraphNode* node = graph->Document().InsertNode({300, 100, 500, 200}, &TEllipticNode::Class());
    // 200 by 100 matches the node's bounds, 300 to 500 by 100 to 200.
    TEmfDevice device(200, 100);
    QPainter painter(&device);
    // The green (0, 160, 0) passes the later check of green above 120 with red and blue below 60.
    painter.fillRect(QRect(0, 0, 200, 100), QColor(0, 160, 0));
    painter.end();
    TPicture picture;
    picture.SetGraphic(QStringLiteral("TMetafile"), device.Bytes());
    node->SetBackground(picture);
    // The graph's bounds give the scale from graph units to the page.
    const TRect page = graph->Document().GraphConstraints().BoundsRect();
    Preview([&page](QWidget& form) {
        TPrintPreview& preview = PreviewOf(form);
        // Pages, page bytes and paper size are read before form.close(), and the checks after it
        // use only these values.
        const int pages = preview.TotalPages();
        const QByteArray recorded = pages > 0 ? preview.Pages(1) : QByteArray();
        const QSize paper(preview.PaperWidth(), preview.PaperHeight());
        form.close();
        // Asserted after closing, so a failure still leaves no modal form open.
        ASSERT_EQ(pages, 1);
        constexpr int kWidth = 800;
        // Keeps the paper's proportions; a paper of 2100 by 2970 would give 800 * 2970 / 2100 =
        // 1131 rows.
        const int height = kWidth * paper.height() / paper.width();
        QImage image(kWidth, height, QImage::Format_RGB32);
        // White shows wherever the played page paints nothing.
        image.fill(Qt::white);
        {
            QPainter sheet(&image);
            PlayEnhancedMetafile(recorded, sheet, QRectF(0, 0, kWidth, height));
        }
        SaveTestImage(image, QStringLiteral("app-preview-page-picture"));
        // The graph's page is stretched to the paper less half a millimetre.
        const double scaleX = (paper.width() - 50.0) / page.Right * kWidth / paper.width();
        const double scaleY = (paper.height() - 50.0) / page.Bottom * height / paper.height();
        const struct {
            const char* name;
            int x;
            int y;
            bool green;
        } spots[] = {
            {"inside the ellipse, above", 400, 120, true},
            {"inside the ellipse, left", 330, 150, true},
            {"inside the ellipse, below right", 450, 175, true},
            {"top left corner of the bounds", 308, 108, false},
            {"bottom right corner of the bounds", 492, 192, false},
            {"left of the node", 280, 150, false},
            {"below the node", 400, 220, false},
        };
        // Points 308, 108 and 492, 192 lie inside the node's bounds but outside the ellipse, so
        // clipping must leave them white.
        for (const auto& spot : spots) {
            const QRgb pixel = image.pixel(qRound(spot.x * scaleX), qRound(spot.y * scaleY));
            // Loose thresholds accept the green as rendered, not only the exact (0, 160, 0).
            const bool green = qGreen(pixel) > 120 && qRed(pixel) < 60 && qBlue(pixel) < 60;
            EXPECT_EQ(green, spot.green)
                << spot.name << ": #" << QString::number(pixel, 16).toStdString();
        }
    });
}

TEST_F(PrintPreviewTest, ZoomActionsStopAtTheLimits) {
    graph->Document().InsertNode({100, 100, 300, 200});
    Preview([](QWidget& form) {
        TPrintPreview& preview = PreviewOf(form);
        preview.SetZoom(990);
        FormAction(form, "ZoomP").trigger();
        FormAction(form, "ZoomP").trigger();
        // Two steps from 990 stop at the upper limit of 1000; below, two steps from 20 stop at the
        // lower limit of 10.
        EXPECT_EQ(preview.Zoom(), 1000);
        preview.SetZoom(20);
        FormAction(form, "ZoomM").trigger();
        FormAction(form, "ZoomM").trigger();
        EXPECT_EQ(preview.Zoom(), 10);
        EXPECT_EQ(FormAction(form, "ZoomP").shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        EXPECT_EQ(FormAction(form, "ZoomM").shortcut(),
                  QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
        // MaxW and MaxH switch the zoom state to fit the width or the height.
        FormAction(form, "MaxW").trigger();
        EXPECT_EQ(preview.ZoomState(), zsZoomToWidth);
        FormAction(form, "MaxH").trigger();
        EXPECT_EQ(preview.ZoomState(), zsZoomToHeight);
        form.close();
    });
}

TEST_F(PrintPreviewTest, SavingPdfWithoutTheLibraryIsReported) {
    graph->Document().InsertNode({100, 100, 300, 200});
    Preview(
        [](QWidget& form) {
            EXPECT_FALSE(PreviewOf(form).CanSaveAsPDF()); // none beside the test program
            auto& bar = Field<QToolBar>(form, "ToolBar1");
            // The tool bar's own button is clicked, reaching the action as a user's click would.
            QWidget* button = bar.widgetForAction(&FormAction(form, "SavingPDF"));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton); // answered by the message step
            form.close();
        },
        {[](QWidget& modal) {
            // The nested answer expects a message box; any other window fails with its object
            // name.
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr) << modal.objectName().toStdString();
            EXPECT_EQ(box->text(), QStringLiteral("Cannot locate dspdf.dll"));
            // Accepting closes the box, so the click returns and the form can be closed.
            box->accept();
        }});
}

} // namespace
} // namespace zov::test
