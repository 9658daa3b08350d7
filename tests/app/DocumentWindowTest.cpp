// The document window's commands on its graph: drawing with the tool-bar actions and
// the mouse, formatting of new objects, the update rules, view-only, the status bar.
#include "graph/model/GraphLink.h"
#include "graph/model/NodeShapes.h"
#include "support/EditorFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStatusTipEvent>

namespace zov::test {
namespace {

// Update refreshes the window's actions and status panels, which the state checks below read.
class DocumentWindowTest : public DocumentTest {
protected:
    void Update() const { child->ActionListUpdate(); }
};

// Two nodes are drawn, then a link is dragged between them. The link is the third object and joins
// the first node as source to the second as target.
TEST_F(DocumentWindowTest, DrawsNodesAndALinkWithTheToolBarAndTheMouse) {
    TGraphNode* first = DrawNode(*child, "ObjectsRectangle", {40, 40, 140, 100});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->ClassType(), &TRectangularNode::Class());
    TGraphNode* second = DrawNode(*child, "ObjectsEllipse", {300, 40, 400, 100});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&second->ClassType(), &TEllipticNode::Class());

    Act("ObjectsLink")->trigger();
    EXPECT_EQ(child->PanelText(spCommandMode), QStringLiteral("Inserting Link/Line"));
    // The drag starts at 90,70, inside the rectangle spanning 40 to 140, and ends at 350,70,
    // inside the ellipse spanning 300 to 400, so both ends land on nodes.
    Drag(*child, {90, 70}, {350, 70});
    ASSERT_EQ(child->Document().ObjectsCount(), 3);
    auto* link = dynamic_cast<TGraphLink*>(child->Document().Objects().Items(2));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Source(), first);
    EXPECT_EQ(link->Target(), second);
    EXPECT_TRUE(child->Document().Modified());
    Update();
    EXPECT_EQ(child->PanelText(spModified), QStringLiteral("Modified"));
}

// Formatting set on the tool bar before drawing is carried into the new node, while the line-size
// box is given text that is no number.
TEST_F(DocumentWindowTest, NewObjectsTakeTheToolBarsFormatting) {
    child->findChild<QComboBox*>(QStringLiteral("cbxFontSize"))->setEditText(QStringLiteral("14"));
    child->findChild<QComboBox*>(QStringLiteral("LineSize"))->setEditText(QStringLiteral("abc"));
    Act("FormatBold")->trigger();
    Act("FormatAlignRight")->trigger();
    Act("FormatAlignTop")->trigger();
    TGraphNode* node = DrawNode(*child, "ObjectsRoundRect", {40, 40, 140, 100});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Font().Size(), 14);
    EXPECT_TRUE(node->Font().Style().Contains(fsBold));
    EXPECT_EQ(node->Alignment(), taRightJustify);
    EXPECT_EQ(node->Layout(), tlTop);
    // No background colour is chosen here, so the node's brush is expected to be clCream.
    EXPECT_EQ(node->Brush().Color(), clCream);
    EXPECT_EQ(node->Pen().Width(), 1) << "a line size that is no number gives 1";
}

TEST_F(DocumentWindowTest, UpdateRulesFollowTheGraph) {
    // On an empty graph Save, Copy and Export are all off.
    Update();
    EXPECT_FALSE(Act("FileSave")->isEnabled());
    EXPECT_FALSE(Act("EditCopy")->isEnabled());
    EXPECT_FALSE(Act("FileExport")->isEnabled());
    child->Document().InsertNode({10, 10, 60, 60});
    Update();
    EXPECT_TRUE(Act("FileSave")->isEnabled());
    EXPECT_TRUE(Act("FileExport")->isEnabled());
    EXPECT_TRUE(Act("EditSelectAll")->isEnabled());

    // Plain text on the clipboard does not enable Paste; only copying graph objects does.
    QApplication::clipboard()->setText(QStringLiteral("text"));
    Update();
    EXPECT_FALSE(Act("EditPaste")->isEnabled());
    Act("EditSelectAll")->trigger();
    Update();
    Act("EditCopy")->trigger();
    Update();
    EXPECT_TRUE(Act("EditPaste")->isEnabled());
    // Once every object is selected, Select All has nothing left to do and is disabled.
    EXPECT_FALSE(Act("EditSelectAll")->isEnabled());

    // From 30 percent, one Zoom Out step reaches 20, and at 20 Zoom Out turns off.
    child->Graph().SetZoom(30);
    Update();
    EXPECT_TRUE(Act("ViewZoomOut")->isEnabled());
    Act("ViewZoomOut")->trigger();
    Update();
    EXPECT_EQ(child->Graph().Zoom(), 20);
    EXPECT_FALSE(Act("ViewZoomOut")->isEnabled());
    EXPECT_TRUE(Act("ViewNoZoom")->isEnabled());
    EXPECT_EQ(child->PanelText(spZoom), QStringLiteral("20%"));
    EXPECT_EQ(child->PanelText(spPaper), QStringLiteral("A4/L 1"));
}

TEST_F(DocumentWindowTest, InsertActionsShowTheModeAndTheClass) {
    Act("ObjectsTriangle")->trigger();
    Update();
    EXPECT_TRUE(Act("ObjectsTriangle")->isChecked());
    EXPECT_FALSE(Act("ObjectsRectangle")->isChecked());
    EXPECT_FALSE(Act("ObjectsNone")->isChecked());
    EXPECT_EQ(child->PanelText(spCommandMode), QStringLiteral("Inserting Node"));
    Act("ObjectsNone")->trigger();
    Update();
    EXPECT_TRUE(Act("ObjectsNone")->isChecked());
    EXPECT_FALSE(Act("ObjectsTriangle")->isChecked());
}

// a is raised above b and then sent behind it. Inverting the selection then selects only b, which
// Delete removes, so a is left at index 0.
TEST_F(DocumentWindowTest, DeleteAndZOrderWorkOnTheSelection) {
    TGraphNode* a = child->Document().InsertNode({10, 10, 60, 60});
    TGraphNode* b = child->Document().InsertNode({20, 20, 70, 70});
    a->SetSelected(true);
    Act("EditBringToFront")->trigger();
    EXPECT_GT(a->ZOrder(), b->ZOrder());
    Act("EditSendToBack")->trigger();
    EXPECT_LT(a->ZOrder(), b->ZOrder());
    Act("EditInvertSelection")->trigger();
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    Act("EditDelete")->trigger();
    EXPECT_EQ(child->Document().ObjectsCount(), 1);
    EXPECT_EQ(child->Document().Objects().Items(0), a);
}

TEST_F(DocumentWindowTest, LinkCommandsActOnTheSelectedLink) {
    TGraphLink* link = child->Document().InsertLink(std::vector<TPoint>{{100, 100}, {200, 100}});
    ASSERT_NE(link, nullptr);
    link->SetSelected(true);
    Act("LinkReverse")->trigger();
    // Reverse swaps the two points, so the first point becomes 200,100.
    EXPECT_EQ(link->Points(0), (TPoint{200, 100}));
    Act("LinkRotateCW")->trigger();
    // Quarter turn about the centroid (150, 100).
    EXPECT_EQ(link->Points(0).X, 150);
    // A quarter turn makes the horizontal segment vertical through the centroid, so both points
    // share x = 150.
    EXPECT_EQ(link->Points(1).X, 150);
}

// Status tips and application hints end up in the hint panel. A hint containing a bar shows only
// the part after the bar.
TEST_F(DocumentWindowTest, TheHintOfAnActionGoesToPanel7) {
    QStatusTipEvent tip(QStringLiteral("Save the graph"));
    QApplication::sendEvent(child, &tip);
    EXPECT_EQ(child->PanelText(spHint), QStringLiteral("Save the graph"));
    TMDIChild::ShowApplicationHint(QStringLiteral("Short|The long part"));
    EXPECT_EQ(child->PanelText(spHint), QStringLiteral("The long part"));
    // The line-size box tells of lines, not of fonts.
    EXPECT_EQ(child->findChild<QComboBox*>(QStringLiteral("LineSize"))->toolTip(),
              QStringLiteral("Line Size"));

    // A newer window takes the hints over; when it closes they come back.
    TMDIChild* second = frame->OpenDocumentWindow(QStringLiteral("NONAME2.ZOV"));
    TMDIChild::ShowApplicationHint(QStringLiteral("Short|To the newer"));
    EXPECT_EQ(second->PanelText(spHint), QStringLiteral("To the newer"));
    frame->MdiArea().activeSubWindow()->close();
    // Deferred deletions are flushed so the closed window is really gone before the next hint is
    // sent.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame->Children().size(), 1);
    TMDIChild::ShowApplicationHint(QStringLiteral("Short|Back again"));
    EXPECT_EQ(child->PanelText(spHint), QStringLiteral("Back again"));
}

} // namespace
} // namespace zov::test
