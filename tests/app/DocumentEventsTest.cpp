// The document window's reactions to its graph and to its tool-bar boxes: the status
// panels, the selection's formatting, confirmations, hover texts, wheel zoom, the
// logo, printer setup and printing.
#include "app/AppConstants.h"
#include "dialogs/ClassDisplayName.h"
#include "dialogs/ColorBox.h"
#include "graph/model/GraphLink.h"
#include "graph/model/NodeShapes.h"
#include "platform/graphics/PaperDetection.h"
#include "settings/MetafileResource.h"
#include "support/DialogSteps.h"
#include "support/EditorFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

namespace zov::test {
namespace {

// The table pins the rules down by example: the leading T goes, words split at capitals, one
// "Node" is dropped ("TNodeNode" gives "Node"), and "T" alone gives an empty name.
TEST(ClassDisplayNameTest, SplitsWordsAndDropsNode) {
    const std::pair<const char*, const char*> cases[] = {
        {"TRoundRectangularNode", "Round Rectangular"},
        {"TTextNode", "Text"},
        {"TDataNode", "Data"},
        {"TGraphLink", "Graph Link"},
        {"T", ""},
        {"TNodeNode", "Node"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(ClassDisplayName(QLatin1String(name)), QLatin1String(expected)) << name;
    }
}

TEST(PaperDetectionTest, FindsMetricAndInchPapersInEitherOrientation) {
    struct Case {
        QPageSize page;
        std::optional<TPaperType> expected;
    };
    // The 297 x 210 mm row shows that a landscape A4 is still found as A4; a size with no match
    // and a default QPageSize both give no type.
    const Case cases[] = {
        {QPageSize(QPageSize::A4), pA4},
        {QPageSize(QSizeF(297, 210), QPageSize::Millimeter), pA4},
        {QPageSize(QPageSize::Letter), pLetter},
        {QPageSize(QPageSize::Legal), pLegal},
        {QPageSize(QPageSize::A3), pA3},
        {QPageSize(QSizeF(123, 45), QPageSize::Millimeter), std::nullopt},
        {QPageSize(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaperTypeOfPage(c.page), c.expected) << c.page.name().toStdString();
    }
    // Round trip: the page size made for each of these types must be recognised as that same type
    // again.
    for (const TPaperType type : {pA4, pLetter, pA5, pLegal}) {
        EXPECT_EQ(PaperTypeOfPage(PageSizeOf(type)), type) << PaperInfo(type).Name;
    }
}

// Adds to the document fixture a lookup of the window's tool-bar boxes by object name and a helper
// that selects objects.
class DocumentEventsTest : public DocumentTest {
protected:
    template <class T> T* Box(const char* name) const {
        return child->findChild<T*>(QLatin1String(name));
    }
    // Selects the objects alone, as a click would.
    void Select(std::initializer_list<TGraphObject*> objects) {
        // Clearing first makes the given objects the whole selection, not an addition to it.
        graph->Document().ClearSelection();
        for (TGraphObject* object : objects) {
            object->SetSelected(true);
        }
    }
};

TEST_F(DocumentEventsTest, ASingleNodeShowsItsPlaceSizeAndFirstLine) {
    // The rectangle is left, top, right, bottom: {40, 50, 140, 110} gives position (40, 50) and
    // size 100 x 60.
    TGraphNode* node = graph->Document().InsertNode({40, 50, 140, 110});
    // The text panel shows only the first line, whether lines break with CR LF ("A") or with LF
    // alone ("first").
    node->SetText(QStringLiteral("A\r\nB"));
    Select({node});
    EXPECT_EQ(child->PanelText(spPosition), QStringLiteral("(40, 50)"));
    EXPECT_EQ(child->PanelText(spSize), QStringLiteral("100 x 60"));
    EXPECT_EQ(child->PanelText(spText), QStringLiteral("A"));
    // Changing the selected node's text updates the panel without selecting it again.
    node->SetText(QStringLiteral("first\nsecond"));
    EXPECT_EQ(child->PanelText(spText), QStringLiteral("first"));

    // With two objects selected there is no single place or text, so both panels are empty.
    TGraphNode* other = graph->Document().InsertNode({200, 50, 260, 110});
    Select({node, other});
    EXPECT_TRUE(child->PanelText(spPosition).isEmpty());
    EXPECT_TRUE(child->PanelText(spText).isEmpty());

    // Commands that select inside an update bracket: the panels follow once it ends.
    const auto panels = [this] {
        // ActionListUpdate runs first because these commands change the selection inside an update
        // bracket, and the panels only catch up once it ends.
        child->ActionListUpdate();
        return QStringList{child->PanelText(spPosition), child->PanelText(spSize),
                           child->PanelText(spText)};
    };
    Select({node});
    // Inverting a selection of the first node selects only the other one: (200, 50), 60 x 60, and
    // no text.
    Act("EditInvertSelection")->trigger();
    EXPECT_EQ(panels(),
              (QStringList{QStringLiteral("(200, 50)"), QStringLiteral("60 x 60"), QString()}));
    Act("EditSelectAll")->trigger();
    EXPECT_EQ(panels(), (QStringList{QString(), QString(), QString()}));
    Select({node});
    Act("EditDelete")->trigger();
    EXPECT_EQ(panels(), (QStringList{QString(), QString(), QString()}));
    Act("EditUndo")->trigger();
    // The panel must match whatever selection Undo leaves: (40, 50) when exactly one object is
    // selected, empty otherwise.
    EXPECT_EQ(panels()[0], graph->Document().SelectedObjectsCount() == 1
                               ? QStringLiteral("(40, 50)")
                               : QString());
}

// Only the short panels are checked; the text panel is left out, since a long caption is not
// expected to fit.
TEST_F(DocumentEventsTest, ShortPanelsStayWholeInASmallFrame) {
    // The frame's own start size, the document window maximized in it.
    frame->resize(TMainForm().size());
    // A large node, a chosen drawing command and a zoom of 1000 give these panels long values, the
    // hardest case for a small frame.
    TGraphNode* node = graph->Document().InsertNode({299, 197, 1099, 797});
    node->SetText(QStringLiteral("A caption much longer than its panel could ever show"));
    Select({node});
    Act("ObjectsLink")->trigger();
    graph->SetZoom(1000);
    child->ActionListUpdate();
    QApplication::processEvents();
    for (const TStatusPanel panel :
         {spCommandMode, spPosition, spSize, spModified, spZoom, spPaper}) {
        // Each panel label is found by the name "Panel" followed by the panel's enum number.
        const auto* label = child->findChild<QLabel*>(QStringLiteral("Panel%1").arg(panel));
        ASSERT_NE(label, nullptr);
        ASSERT_FALSE(label->text().isEmpty()) << panel;
        EXPECT_GE(label->contentsRect().width(),
                  label->fontMetrics().horizontalAdvance(label->text()))
            << label->text().toStdString();
    }
    SaveTestImage(child->statusBar()->grab().toImage(), QStringLiteral("app-status-bar-small"));
}

TEST_F(DocumentEventsTest, AChangedSingleLinkShowsItsPointsAndWholeText) {
    TGraphLink* link =
        graph->Document().InsertLink(std::vector<TPoint>{{10, 10}, {60, 10}, {60, 80}});
    ASSERT_NE(link, nullptr);
    Select({link});
    // Unlike a node, a single link shows its whole text, line break included, and "%2" stays as
    // typed; its size panel counts its points.
    link->SetText(QStringLiteral("yes\r\nno %2"));
    EXPECT_EQ(child->PanelText(spSize), QStringLiteral("3 point(s)"));
    EXPECT_EQ(child->PanelText(spText), QStringLiteral("yes\r\nno %2"));
}

TEST_F(DocumentEventsTest, TheSelectionShowsItsFormattingWithoutChangingIt) {
    TGraphNode* node = graph->Document().InsertNode({40, 50, 140, 110});
    // Each format is set away from what a new node gets, so the tool bar can only show it by
    // reading the selection.
    node->Font().SetSize(14);
    node->Font().SetStyle(TFontStyles{fsItalic});
    node->Brush().SetColor(clYellow);
    node->Pen().SetColor(clRed);
    node->Pen().SetWidth(3);
    node->SetAlignment(taLeftJustify);
    Select({node});
    EXPECT_EQ(Box<QComboBox>("cbxFontSize")->currentText(), QStringLiteral("14"));
    EXPECT_EQ(Box<QComboBox>("LineSize")->currentText(), QStringLiteral("3"));
    EXPECT_EQ(Box<TColorBox>("NodeBackgroundColor")->Selected(), clYellow);
    EXPECT_EQ(Box<TColorBox>("LineColor")->Selected(), clRed);
    EXPECT_TRUE(Act("FormatItalic")->isChecked());
    EXPECT_FALSE(Act("FormatBold")->isChecked());
    EXPECT_TRUE(Act("FormatAlignLeft")->isChecked());

    // A second node selected with it keeps its own colours.
    TGraphNode* second = graph->Document().InsertNode({200, 50, 260, 110});
    second->Brush().SetColor(clAqua);
    second->SetSelected(true);
    EXPECT_EQ(second->Brush().Color(), clAqua);
}

TEST_F(DocumentEventsTest, TheUsersToolBarChoicesApplyToTheSelection) {
    TGraphNode* a = graph->Document().InsertNode({40, 50, 140, 110});
    TGraphNode* b = graph->Document().InsertNode({200, 50, 260, 110});
    Select({a, b});
    auto* lineSize = Box<QComboBox>("LineSize");
    // Emitting textActivated is what a user's pick in the box does. For the line size, text that
    // is no number in range ("abc", or "101" after 7) gives width 1; the font size below ignores
    // such text and keeps 18.
    emit lineSize->textActivated(QStringLiteral("abc"));
    EXPECT_EQ(a->Pen().Width(), 1);
    EXPECT_EQ(b->Pen().Width(), 1);
    emit lineSize->textActivated(QStringLiteral("7"));
    EXPECT_EQ(b->Pen().Width(), 7);
    emit lineSize->textActivated(QStringLiteral("101"));
    EXPECT_EQ(b->Pen().Width(), 1) << "a line size beyond 100 counts as no number";

    auto* fontSize = Box<QComboBox>("cbxFontSize");
    emit fontSize->textActivated(QStringLiteral("18"));
    EXPECT_EQ(a->Font().Size(), 18);
    emit fontSize->textActivated(QStringLiteral("abc"));
    emit fontSize->textActivated(QStringLiteral("1000"));
    EXPECT_EQ(a->Font().Size(), 18);

    auto* color = Box<TColorBox>("NodeBackgroundColor");
    // Setting the colour and then emitting activated with the current index acts like a user's
    // pick; it applies to both selected nodes.
    color->SetSelected(clLime);
    emit color->activated(color->currentIndex());
    EXPECT_EQ(a->Brush().Color(), clLime);
    EXPECT_EQ(b->Brush().Color(), clLime);
}

TEST_F(DocumentEventsTest, TypedSizesApplyAndTheKeysGoBackToTheGraph) {
    // The frame must be the active window, or the key clicks below would not reach the focused
    // box.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    TGraphNode* node = graph->Document().InsertNode({40, 50, 140, 110});
    Select({node});
    // Selecting all the box's text first makes the typed text replace it; Return commits the
    // entry.
    const auto type = [](QComboBox* box, const QString& text) {
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    };
    auto* fontSize = Box<QComboBox>("cbxFontSize");
    auto* lineSize = Box<QComboBox>("LineSize");
    type(fontSize, QStringLiteral("11"));
    EXPECT_EQ(node->Font().Size(), 11) << "11 is no entry of the list";
    EXPECT_TRUE(graph->hasFocus()) << "Ctrl+Z and Delete act on the graph again";
    type(lineSize, QStringLiteral("25"));
    EXPECT_EQ(node->Pen().Width(), 25);
    EXPECT_TRUE(graph->hasFocus());
    // Letters cannot be typed: the size stays.
    type(lineSize, QStringLiteral("abc"));
    EXPECT_EQ(node->Pen().Width(), 25);
    // The box shows no 'a', so the letters never reached its text.
    EXPECT_FALSE(lineSize->currentText().contains(QLatin1Char('a')));

    // Undo puts the width back, and the box shows it.
    Select({node});
    // The panels and actions are brought up to date before Undo is triggered.
    child->ActionListUpdate();
    Act("EditUndo")->trigger();
    // Undo puts back an object of the earlier state in the node's place.
    EXPECT_EQ(graph->Document().Objects().Items(0)->Pen().Width(), 1);
    // The line size box follows the restored width back to 1.
    EXPECT_EQ(lineSize->currentText(), QStringLiteral("1"));
}

// The node's font size 9 is saved in the file before the tool bar changes.
TEST_F(DocumentEventsTest, PastedObjectsTakeTheToolBarsOpenedFilesKeepTheirs) {
    TGraphNode* node = graph->Document().InsertNode({40, 50, 140, 110});
    node->Font().SetSize(9);
    const QString file = WorkPath(QStringLiteral("kept.zov"));
    graph->Document().SaveToFile(file);
    Select({node});
    graph->CopyToClipboard(true);

    // Pasted objects take the tool bar's current font size 20 and underline.
    Box<QComboBox>("cbxFontSize")->setEditText(QStringLiteral("20"));
    Act("FormatUnderline")->setChecked(true);
    graph->PasteFromClipboard();
    ASSERT_EQ(graph->Document().ObjectsCount(), 2);
    EXPECT_EQ(graph->Document().Objects().Items(1)->Font().Size(), 20);
    EXPECT_TRUE(graph->Document().Objects().Items(1)->Font().Style().Contains(fsUnderline));

    // Opening the saved file brings back the node with its own size 9, untouched by the tool bar.
    child->OpenFile(file);
    ASSERT_EQ(graph->Document().ObjectsCount(), 1);
    EXPECT_EQ(graph->Document().Objects().Items(0)->Font().Size(), 9);
}

TEST_F(DocumentEventsTest, TheLogoGoesOnTheNextRectangularNodeEvenATextNode) {
    // The logo is armed first, then the text tool; one click at (40, 40) makes the node.
    Act("QuorixLogo")->trigger();
    Act("ObjectsText")->trigger();
    Click(*child, {40, 40});
    ASSERT_EQ(graph->Document().ObjectsCount(), 1);
    auto* node = dynamic_cast<TGraphNode*>(graph->Document().Objects().Items(0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(&node->ClassType(), &TTextNode::Class());
    EXPECT_FALSE(node->Background().IsEmpty());
    EXPECT_EQ(node->Pen().Style(), psClear);
    // The node takes the logo metafile's own size, with a clear pen and the logo as its
    // background.
    const TSize logo = LoadMetafileResource(QStringLiteral("QUORIXLOGO")).Size();
    EXPECT_EQ(node->Width(), logo.cx);
    EXPECT_EQ(node->Height(), logo.cy);
    EXPECT_EQ(node->Left(), 40);
    // The next rectangle has no background: the logo goes on one node only.
    TGraphNode* next = DrawNode(*child, "ObjectsRectangle", {200, 40, 260, 90});
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->Background().IsEmpty());
}

TEST_F(DocumentEventsTest, HookConfirmationsNameTheEndsAndNONAME) {
    TGraphNode* node = graph->Document().InsertNode({40, 50, 140, 110});
    node->SetText(QStringLiteral("Box %2"));
    TGraphLink* link = graph->Document().InsertLink(std::vector<TPoint>{{300, 300}, {400, 300}});
    // Confirmations are switched on so each hook asks a question first.
    Act("OptionsConfirmHookLink")->setChecked(true);
    QStringList asked;
    // answer builds a handler that records the question's text and clicks the given button;
    // modals.Then queues it for the next modal box.
    const auto answer = [&asked](QMessageBox::StandardButton button) {
        return [&asked, button](QWidget& modal) {
            auto& box = static_cast<QMessageBox&>(modal);
            asked.append(box.text());
            box.button(button)->click();
        };
    };
    bool can = true;
    modals.Then(answer(QMessageBox::Yes));
    // Hook point 0 asks about the startpoint and 1 about the endpoint, as the expected texts show;
    // a Yes keeps can true and a No sets it false.
    emit graph->Document().OnCanHookLink(node, link, 0, can);
    EXPECT_TRUE(can);
    modals.Then(answer(QMessageBox::No));
    emit graph->Document().OnCanHookLink(node, link, 1, can);
    EXPECT_FALSE(can);
    // can is set back to true because the No above left it false.
    can = true;
    modals.Then(answer(QMessageBox::No));
    // A link with no text and the missing second object are both named 'NONAME'; the node's "%2"
    // is quoted as typed.
    emit graph->Document().OnCanLinkObjects(link, node, nullptr, can);
    EXPECT_FALSE(can);
    EXPECT_EQ(
        asked,
        (QStringList{
            QStringLiteral("Are you sure to hook startpoint of 'NONAME' link to 'Box %2' object?"),
            QStringLiteral("Are you sure to hook endpoint of 'NONAME' link to 'Box %2' object?"),
            QStringLiteral(
                "Are you sure to connect 'Box %2' and 'NONAME' objects using 'NONAME' link?")}));
    // Unchecked, or already refused: no question.
    Act("OptionsConfirmHookLink")->setChecked(false);
    // No modal is queued here, so the check passes only if no question is asked.
    can = true;
    emit graph->Document().OnCanHookLink(node, link, 0, can);
    EXPECT_TRUE(can);
}

TEST_F(DocumentEventsTest, HoverTextsOfAnUnhookedLinkAndANode) {
    TGraphLink* link =
        graph->Document().InsertLink(std::vector<TPoint>{{10, 20}, {50, 60}, {100, 20}});
    // Three points give one breakpoint; the link has no text, so nothing follows "Link: ".
    EXPECT_EQ(TMDIChild::HoverText(*link),
              QStringLiteral("Link: \r\nStartpoint at: (10, 20) \r\nEndpoint at: (100, 20) "
                             "\r\nBreakpoints Count: 1"));
    graph->Document().SetDefaultNodeClass(&TRoundRectangularNode::Class());
    TGraphNode* node =
        graph->Document().InsertNode({40, 50, 140, 110}, &TRoundRectangularNode::Class());
    node->SetText(QStringLiteral("Start %1"));
    // The node's title is its class's display name followed by " Node: " and its text, then its
    // origin and its size, 100 x 60 for this rectangle.
    EXPECT_EQ(TMDIChild::HoverText(*node),
              QStringLiteral("Round Rectangular Node: Start %1\r\nOrigin: 40, 50; Size: 100 x 60"));
}

TEST_F(DocumentEventsTest, WheelZoomsByFiveKeepingThePointUnderTheCursor) {
    // The graph is larger than the window, so the view can scroll both ways.
    graph->Document().InsertNode({1000, 700, 1100, 800});
    frame->resize(700, 500);
    QApplication::processEvents();
    ASSERT_TRUE(graph->HorzScrollBar().IsScrollBarVisible());
    QWidget* view = graph->viewport();
    const QPoint at(300, 200);
    // The event position and the cursor are both put on the same view point, whose graph position
    // is taken before zooming.
    QCursor::setPos(view->mapToGlobal(at));
    const TPoint before = graph->ClientToGraph(at.x(), at.y());
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    // One notch of 120 raises the zoom by 5, from 100 to 105; the graph point under the cursor
    // moves by at most 1.
    wheel(120);
    EXPECT_EQ(graph->Zoom(), 105);
    const TPoint after = graph->ClientToGraph(at.x(), at.y());
    EXPECT_NEAR(after.X, before.X, 1);
    EXPECT_NEAR(after.Y, before.Y, 1);
    // Two notches down from 105 give 95.
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(graph->Zoom(), 95);

    // Scrolled away from the top left, zooming out keeps the point too.
    graph->HorzScrollBar().SetPosition(300);
    graph->VertScrollBar().SetPosition(250);
    const TPoint scrolled = graph->ClientToGraph(at.x(), at.y());
    wheel(-120);
    EXPECT_EQ(graph->Zoom(), 90);
    const TPoint kept = graph->ClientToGraph(at.x(), at.y());
    // Each of the notch's five steps scrolls to a whole pixel: a pixel or two of drift,
    // not the hundreds of a zoom about the top left.
    EXPECT_NEAR(kept.X, scrolled.X, 2);
    EXPECT_NEAR(kept.Y, scrolled.Y, 2);

    // Zoom Out stops at 20, the wheel goes further.
    graph->SetZoom(20);
    child->ActionListUpdate();
    EXPECT_FALSE(Act("ViewZoomOut")->isEnabled());
    wheel(-120);
    EXPECT_EQ(graph->Zoom(), 15);
}

TEST_F(DocumentEventsTest, PrinterSetupReadsPaperAndOrientationBack) {
    // Printing into a file offers every paper, so the steps below hold whichever
    // printer is installed here, or none.
    child->Printer().setOutputFormat(QPrinter::PdfFormat);
    graph->Document().InsertNode({10, 10, 60, 60});
    // Neither is a printer's usual default, so the set-up can only show them when it
    // starts from the graph's page.
    graph->Document().SetPaperType(pA3);
    graph->Document().SetLage(TPageOrientation::Landscape);
    // Clearing the modified flag lets the checks below see whether the set-up changed the graph.
    graph->Document().SetModified(false);
    child->ActionListUpdate();
    ASSERT_TRUE(Act("PrinterSetup")->isEnabled()) << "also without an installed printer";
    // The set-up opens on the graph's page; Cancel leaves the graph as it was.
    QString shownPaper;
    bool shownLandscape = false;
    // The handler reads the paper and orientation the dialog shows, then cancels it.
    modals.Then([&](QWidget& dialog) {
        shownPaper = Field<QComboBox>(dialog, "pageSizeCombo").currentText();
        shownLandscape = Field<QRadioButton>(dialog, "landscape").isChecked();
        ModalAnswers::Cancel()(dialog);
    });
    Act("PrinterSetup")->trigger();
    // Exactly one modal appears, the printer set-up dialog.
    EXPECT_EQ(modals.Seen(), QStringList{QStringLiteral("PrinterSetupDialog")});
    EXPECT_TRUE(shownPaper.startsWith(QStringLiteral("A3"))) << shownPaper.toStdString();
    EXPECT_TRUE(shownLandscape);
    EXPECT_EQ(graph->Document().PaperType(), pA3);
    EXPECT_EQ(graph->Document().Lage(), TPageOrientation::Landscape);
    EXPECT_FALSE(graph->Document().Modified());

    // The user's choice in the real dialog comes back into the graph, as one step.
    modals.Then([](QWidget& dialog) {
        auto& sizes = Field<QComboBox>(dialog, "pageSizeCombo");
        const int a5 = sizes.findText(QStringLiteral("A5"), Qt::MatchStartsWith);
        EXPECT_GE(a5, 0) << "the set-up offers no A5";
        sizes.setCurrentIndex(a5);
        Field<QRadioButton>(dialog, "portrait").click();
        static_cast<QDialog&>(dialog).accept();
    });
    Act("PrinterSetup")->trigger();
    EXPECT_EQ(graph->Document().PaperType(), pA5);
    EXPECT_EQ(graph->Document().Lage(), TPageOrientation::Portrait);
    EXPECT_TRUE(graph->Document().Modified());
    graph->History().Undo();
    EXPECT_EQ(graph->Document().PaperType(), pA3);
    EXPECT_EQ(graph->Document().Lage(), TPageOrientation::Landscape);
    graph->Document().SetModified(false);

    // Each row sets the printer's page directly and reads it back with TakePageFromPrinter.
    struct Case {
        QPageSize page;
        QPageLayout::Orientation orientation;
        TPaperType paper;
        TPageOrientation lage;
    };
    // The rows run in order, so the 100 x 100 mm paper, which no type matches, keeps the Letter of
    // the row before it while its orientation turns to Landscape.
    const Case cases[] = {
        {QPageSize(QPageSize::A4), QPageLayout::Landscape, pA4, TPageOrientation::Landscape},
        {QPageSize(QPageSize::Letter), QPageLayout::Portrait, pLetter, TPageOrientation::Portrait},
        // A paper the table lacks keeps the type; the orientation still follows.
        {QPageSize(QSizeF(100, 100), QPageSize::Millimeter), QPageLayout::Landscape, pLetter,
         TPageOrientation::Landscape},
    };
    for (const Case& c : cases) {
        child->Printer().setPageSize(c.page);
        child->Printer().setPageOrientation(c.orientation);
        child->TakePageFromPrinter();
        EXPECT_EQ(graph->Document().PaperType(), c.paper) << c.page.name().toStdString();
        EXPECT_EQ(graph->Document().Lage(), c.lage) << c.page.name().toStdString();
        EXPECT_TRUE(graph->Document().Modified())
            << "paper and orientation are saved with the graph";
        // The flag is cleared before each row so every row must set it on its own.
        graph->Document().SetModified(false);
    }
}

TEST_F(DocumentEventsTest, PrintsThroughThePrintDialogIntoAPdf) {
    TGraphNode* start = graph->Document().InsertNode({100, 100, 300, 180});
    start->SetText(QStringLiteral("Start"));
    TGraphNode* end = graph->Document().InsertNode({100, 400, 300, 480}, &TEllipticNode::Class());
    end->SetText(QStringLiteral("Finish"));
    graph->Document().InsertLink(start, end);
    // No printer installed: the frame's Print Graphic prints into a PDF named after
    // the graph.
    const QString file = WorkPath(QStringLiteral("printed.zov"));
    // Saving under printed.zov gives the graph the name that the PDF, printed.pdf, is named after.
    modals.Then(ModalAnswers::ChooseFile(file));
    ASSERT_TRUE(child->FileSaveAs());
    child->ActionListUpdate();
    ASSERT_TRUE(Act("FilePrint")->isEnabled());
    const QString pdf = WorkPath(QStringLiteral("printed.pdf"));
    // An installed printer is switched to PDF output with an explicit file name, so the same file
    // is checked either way.
    if (child->Printer().outputFormat() != QPrinter::PdfFormat) {
        // A printer is installed here: print into a file all the same.
        child->Printer().setOutputFormat(QPrinter::PdfFormat);
        child->Printer().setOutputFileName(pdf);
    }
    // The queued handler accepts the print dialog, and printing goes ahead.
    modals.Then([](QWidget& modal) { static_cast<QDialog&>(modal).accept(); });
    frame->Action(QStringLiteral("PrintFile"))->trigger();
    EXPECT_EQ(modals.Seen().last(), QStringLiteral("PrintDialog1"));
    ASSERT_TRUE(QFile::exists(pdf));

    // The print job's document name is the application's title.
    EXPECT_EQ(child->Printer().docName(), ApplicationTitle());

    QProcess text;
    // pdftotext writes the PDF's text to standard output ("-"); the test waits up to 20 seconds
    // for it and then looks for both node captions.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(words.contains(QStringLiteral("Start"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Finish"))) << words.toStdString();
    // A picture of the page for a person to look at.
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                       QStringLiteral("-singlefile"), pdf,
                       QStringLiteral(ZOV_TEST_OUTPUT "/app-printed-page")});
}

} // namespace
} // namespace zov::test
