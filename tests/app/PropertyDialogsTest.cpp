/*
 * Checks the editor's Properties command: which dialog a selection opens, and what each dialog
 * writes back to nodes, links and the graph. Each test sets the selection with Select, then
 * Properties queues a scripted answer for the dialog and further answers for the file, margin or
 * message windows that answer opens, triggers EditProperties and asserts every answer was used.
 * Results are read back from the objects or from Dump, showing that Cancel changes nothing, that
 * an untouched dialog copies the first selected object's values, and that the graph dialog trims
 * information lines to what a saved file keeps.
 */
#include "dialogs/DialogFields.h"
#include "graph/model/GraphLink.h"
#include "graph/model/GraphNode.h"
#include "graph/model/NodeShapes.h"
#include "localization/widgets/RadioGroup.h"
#include "support/DialogSteps.h"
#include "support/EditorFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <array>

namespace zov::test {
namespace {

// Fixture whose helpers set the selection, run the Properties command with scripted answers and
// write picture files for the background tests.
class PropertyDialogsTest : public DocumentTest {
protected:
    // Opens the Properties command's dialog and answers it with step, then the windows
    // the step opens with the nested answers.
    void Properties(ModalAnswers::TStep step, std::vector<ModalAnswers::TStep> nested = {}) {
        modals.Then(std::move(step));
        for (ModalAnswers::TStep& answer : nested) {
            modals.Then(std::move(answer));
        }
        Act("EditProperties")->trigger();
        // Fails when any queued answer is left, as when the dialog or a window the step should
        // open never appeared.
        ASSERT_TRUE(modals.Done());
    }
    void Select(std::initializer_list<TGraphObject*> objects) {
        // Cleared first, so only the listed objects are selected; they are selected in list order.
        graph->Document().ClearSelection();
        for (TGraphObject* object : objects) {
            object->SetSelected(true);
        }
    }
    std::string Dumped() { return Dump(graph->Document()); }
    // Writes bytes to a file in the work folder and returns its path, to be given to a file dialog
    // answer.
    QString WritePicture(const char* name, const QByteArray& bytes) const {
        const QString path = WorkPath(QLatin1String(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // An 8 by 6 green image encoded as PNG in memory; a test compares a stored background with a
    // second call, so equal images must encode to equal bytes.
    static QByteArray Png() {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

// ---- Choice of the dialog ---------------------------------------------------------------

TEST_F(PropertyDialogsTest, TheSelectionChoosesTheDialog) {
    TGraphNode* node = graph->Document().InsertNode({10, 10, 90, 60});
    TGraphNode* other = graph->Document().InsertNode({200, 10, 290, 60});
    TGraphLink* link = graph->Document().InsertLink(std::vector<TPoint>{{10, 200}, {100, 200}});
    // Cleared after inserting, so the final check shows that cancelling each dialog marks nothing.
    graph->Document().SetModified(false);
    // No selection opens the graph's dialog, a link alone the link dialog, two nodes the node
    // dialog, and a node with a link the shared dialog in either order.
    const struct {
        std::initializer_list<TGraphObject*> selection;
        const char* dialog;
    } cases[] = {
        {{}, "DesignerProperties"},         {{link}, "LinkProperties"},
        {{link, node}, "ObjectProperties"}, {{node, link}, "ObjectProperties"},
        {{node, other}, "NodeProperties"},
    };
    for (const auto& c : cases) {
        Select(c.selection);
        Properties([](QWidget& dialog) {
            Snapshot(dialog);
            Press(dialog, "btnCancel");
        });
        // The last seen window is the dialog this case opened.
        EXPECT_EQ(modals.Seen().constLast(), QLatin1String(c.dialog));
    }
    EXPECT_FALSE(graph->Document().Modified());
}

TEST_F(PropertyDialogsTest, ADoubleClickOnANodeOpensItsDialogAndLeavesNoDragBehind) {
    TGraphNode* node = graph->Document().InsertNode({100, 100, 200, 160});
    // The middle of the node, (150, 130) in graph units, in viewport coordinates.
    const TPoint client = graph->GraphToClient(150, 130);
    // Cancel answers the node dialog the double click opens.
    modals.Then(ModalAnswers::Cancel());
    // What the window system delivers: a click, then a double click and its release.
    const QPoint at(client.X, client.Y);
    QTest::mouseClick(graph->viewport(), Qt::LeftButton, {}, at);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, graph->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(graph->viewport(), &doubleClick);
    QTest::mouseRelease(graph->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(modals.Seen(), QStringList{QStringLiteral("NodeProperties")});
    // No drag may remain from the press that began the double click.
    EXPECT_EQ(graph->Document().DragSource(), nullptr);
    // A buttonless move after the dialog has closed; the node staying at 100, 100 shows it is not
    // being dragged.
    QMouseEvent move(QEvent::MouseMove, QPointF(client.X + 50, client.Y + 40), QPointF(),
                     Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(graph->viewport(), &move);
    EXPECT_EQ(node->Left(), 100);
    EXPECT_EQ(node->Top(), 100);
}

TEST_F(PropertyDialogsTest, ADialogThatTookTheReleaseLeavesNoStepOpen) {
    TGraphNode* node = graph->Document().InsertNode({100, 100, 200, 160});
    graph->Document().SetModified(false);
    const TPoint client = graph->GraphToClient(150, 130);
    const QPoint at(client.X, client.Y);
    // The user lets go of the button over the dialog: the graph never sees the release.
    modals.Then([](QWidget& dialog) { Press(dialog, "btnOK"); });
    QTest::mouseClick(graph->viewport(), Qt::LeftButton, {}, at);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, graph->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(graph->viewport(), &doubleClick);
    EXPECT_EQ(modals.Seen(), QStringList{QStringLiteral("NodeProperties")});
    // The press left no history step recording once the dialog had taken the release.
    EXPECT_FALSE(graph->History().Recording());
    // A later change is a step of its own that Undo offers, not part of a "Move".
    child->ActionListUpdate();
    Act("FormatBold")->trigger();
    child->ActionListUpdate();
    EXPECT_TRUE(Act("EditUndo")->isEnabled());
    EXPECT_TRUE(Act("EditUndo")->text().contains(QStringLiteral("Bold")))
        << Act("EditUndo")->text().toStdString();
    // The press and the double click did not move the node.
    EXPECT_EQ(node->Left(), 100);
}

TEST_F(PropertyDialogsTest, TheFontChooserKeepsAFamilyTheMachineLacks) {
    TFont font;
    font.SetName(QStringLiteral("No Such Family Here"));
    font.SetSize(12);
    // Accepting untouched must keep the family the machine lacks, not whatever family the dialog
    // shows in its place.
    modals.Then([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
    ASSERT_TRUE(ChooseFont(child, font));
    EXPECT_EQ(font.Name(), QStringLiteral("No Such Family Here"));
    EXPECT_EQ(font.Size(), 12);
    // A family the user picks is taken.
    modals.Then([](QWidget& dialog) {
        auto& chooser = static_cast<QFontDialog&>(dialog);
        // Picking a family the machine has replaces the stored name.
        chooser.setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 12));
        chooser.accept();
    });
    ASSERT_TRUE(ChooseFont(child, font));
    EXPECT_EQ(font.Name(), QStringLiteral("Liberation Serif"));
}

// ---- Nodes ------------------------------------------------------------------------------

TEST_F(PropertyDialogsTest, AnUntouchedNodeDialogGivesEveryNodeTheFirstNodesValues) {
    TGraphNode* first = graph->Document().InsertNode({10, 10, 110, 70});
    TGraphNode* second = graph->Document().InsertNode({200, 10, 260, 50}, &TEllipticNode::Class());
    first->SetText(QStringLiteral("Alpha\r\nBeta"));
    first->Brush().SetColor(clRed);
    first->Brush().SetStyle(bsCross);
    first->Pen().SetColor(clBlue);
    first->Pen().SetStyle(psDash);
    first->Font().SetName(QStringLiteral("Courier New"));
    first->Font().SetSize(14);
    first->SetMargin(150); // beyond the field's range, as the tool bar allows
    first->SetAlignment(taLeftJustify);
    first->SetLayout(tlBottom);
    first->SetOptions({goLinkable, goSelectable});
    first->SetNodeOptions({gnoMovable});
    first->SetBackgroundMargins({1, 2, 3, 4});
    // The first node's values fill the dialog, which is then accepted untouched.
    Select({first, second});
    Properties([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Node Propertys"));
        // With two nodes no shape button is chosen, so OK leaves each node's class.
        EXPECT_EQ(Field<TRadioGroup>(dialog, "NodeShape").ItemIndex(), -1);
        Snapshot(dialog);
        Press(dialog, "btnOK");
    });
    EXPECT_EQ(&second->ClassType(), &TEllipticNode::Class()); // no shape chosen
    for (const TGraphNode* node : {first, second}) {
        EXPECT_EQ(node->Text(), QStringLiteral("Alpha\r\nBeta"));
        EXPECT_EQ(node->Brush().Color(), clRed);
        EXPECT_EQ(node->Brush().Style(), bsCross);
        EXPECT_EQ(node->Pen().Color(), clBlue);
        EXPECT_EQ(node->Pen().Style(), psDash);
        // SameAs compares the whole font, so the second node took name and size from the first.
        EXPECT_TRUE(node->Font().SameAs(first->Font()));
        EXPECT_EQ(node->Font().Size(), 14);
        EXPECT_EQ(node->Margin(), 150);
        EXPECT_EQ(node->Alignment(), taLeftJustify);
        EXPECT_EQ(node->Layout(), tlBottom);
        EXPECT_EQ(node->Options(), (TGraphObjectOptions{goLinkable, goSelectable}));
        EXPECT_EQ(node->NodeOptions(), TGraphNodeOptions{gnoMovable});
        EXPECT_EQ(node->BackgroundMargins(), (TRect{1, 2, 3, 4}));
    }
    EXPECT_EQ(second->Left(), 200); // the bounds are no property of the dialog
}

TEST_F(PropertyDialogsTest, OneNodeShowsItsShapeAndCanBecomeATextNode) {
    TGraphNode* node = graph->Document().InsertNode({10, 10, 110, 70}, &TEllipticNode::Class());
    // The converted object is looked up again by this ID rather than through node.
    const uint32_t id = node->ID();
    Select({node});
    Properties([](QWidget& dialog) {
        auto& shapes = Field<TRadioGroup>(dialog, "NodeShape");
        EXPECT_EQ(shapes.Items(), QStringList({"Rectangular", "Round Rectangular", "Elliptic",
                                               "Triangular", "Rhomboidal", "Pentagonal",
                                               "Hexagonal", "Data", "Text", "Parallelogram"}));
        // Elliptic is index 2 of the list, Text index 8.
        EXPECT_EQ(shapes.ItemIndex(), 2);
        shapes.SetItemIndex(8);
        Press(dialog, "btnOK");
    });
    TGraphObject* converted = graph->Document().FindObjectByID(id);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(&converted->ClassType(), &TTextNode::Class());
    EXPECT_TRUE(converted->Selected());
    // Still one object: the node was converted, not joined by a new one.
    EXPECT_EQ(graph->Document().ObjectsCount(), 1);
}

TEST_F(PropertyDialogsTest, CancelLeavesTheNodesAlone) {
    TGraphNode* node = graph->Document().InsertNode({10, 10, 110, 70});
    node->SetText(QStringLiteral("Kept"));
    // Cleared so the check after Cancel shows the dialog marked nothing.
    graph->Document().SetModified(false);
    Select({node});
    const std::string before = Dumped();
    Properties([](QWidget& dialog) {
        Field<QPlainTextEdit>(dialog, "NodeText").setPlainText(QStringLiteral("Changed"));
        // The combo's index is taken as the brush style, so its items follow the style order.
        Field<QComboBox>(dialog, "FillStyle").setCurrentIndex(bsClear);
        // Clearing the background inside the dialog is discarded with Cancel too.
        Press(dialog, "btnClearBackground");
        Press(dialog, "btnCancel");
    });
    // Equal dumps show that none of the three changes reached the node.
    EXPECT_EQ(Dumped(), before);
    EXPECT_FALSE(graph->Document().Modified());
}

TEST_F(PropertyDialogsTest, TheLastOfChangeAndClearDecidesTheBackground) {
    const QString picture = WritePicture("picture.png", Png());
    TGraphNode* node = graph->Document().InsertNode({10, 10, 110, 70});
    Select({node});

    Properties(
        [](QWidget& dialog) {
            // Clear, then Change: the chosen picture wins.
            Press(dialog, "btnClearBackground");
            Press(dialog, "btnChangBkgnd");
            Press(dialog, "btnOK");
        },
        {ModalAnswers::ChooseFile(picture)});
    ASSERT_FALSE(node->Background().IsEmpty());
    // A PNG file is stored as a TPngImage holding the file's bytes unchanged.
    EXPECT_EQ(node->Background().Graphic()->ClassName(), QStringLiteral("TPngImage"));
    EXPECT_EQ(node->Background().Graphic()->Bytes(), Png());

    Properties(
        [](QWidget& dialog) {
            // Change, then Clear: the background ends empty though a picture was chosen.
            Press(dialog, "btnChangBkgnd");
            Press(dialog, "btnClearBackground");
            Press(dialog, "btnOK");
        },
        {ModalAnswers::ChooseFile(picture)});
    EXPECT_TRUE(node->Background().IsEmpty());
}

TEST_F(PropertyDialogsTest, APictureThatCannotBeReadIsReportedAndChangesNothing) {
    // Bytes that are no image, under a .png name.
    const QString junk = WritePicture("junk.png", "no picture here");
    TGraphNode* node = graph->Document().InsertNode({10, 10, 110, 70});
    node->SetText(QStringLiteral("Before"));
    Select({node});
    Properties(
        [](QWidget& dialog) {
            Press(dialog, "btnChangBkgnd");
            Field<QPlainTextEdit>(dialog, "NodeText").setPlainText(QStringLiteral("After"));
            Press(dialog, "btnOK");
        },
        {ModalAnswers::ChooseFile(junk), [](QWidget& box) {
             EXPECT_EQ(box.objectName(), QStringLiteral("PictureError"));
             auto& message = static_cast<QMessageBox&>(box);
             EXPECT_TRUE(message.text().contains(QStringLiteral("junk.png")));
             message.button(QMessageBox::Ok)->click();
         }});
    // The unreadable picture sets no background.
    EXPECT_TRUE(node->Background().IsEmpty());
    EXPECT_EQ(node->Text(), QStringLiteral("After")); // the dialog's other fields still count
}

TEST_F(PropertyDialogsTest, MarginsReachTheNodesOnlyWithTheNodeDialogsOk) {
    TGraphNode* node = graph->Document().InsertNode({10, 10, 110, 70});
    node->SetBackgroundMargins({5, 5, 5, 5});
    Select({node});
    // Builds the MarginDialog answer: each spin box must first show the node's 5, then gets its
    // new value.
    const auto margins = [](std::array<int, 4> values) {
        return [values](QWidget& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("MarginDialog"));
            const char* names[] = {"mLeft", "mTop", "mRight", "mBottom"};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(Field<QSpinBox>(dialog, names[i]).value(), 5);
                Field<QSpinBox>(dialog, names[i]).setValue(values[static_cast<size_t>(i)]);
            }
            Snapshot(dialog);
            Press(dialog, "btnOK");
        };
    };
    // First the node dialog is cancelled after the margin dialog's OK, then accepted; only the
    // second pass may change the node.
    for (const char* button : {"btnCancel", "btnOK"}) {
        Properties(
            [button](QWidget& dialog) {
                Press(dialog, "btnBackgroundMargins");
                Press(dialog, button);
            },
            {margins({10, 20, 30, 40})});
        // After the cancelled pass the margins are still 5 on every side.
        if (QLatin1String(button) == QLatin1String("btnCancel")) {
            EXPECT_EQ(node->BackgroundMargins(), (TRect{5, 5, 5, 5}));
            node->SetBackgroundMargins({5, 5, 5, 5});
        }
    }
    EXPECT_EQ(node->BackgroundMargins(), (TRect{10, 20, 30, 40}));
}

// ---- Links and mixed selections ---------------------------------------------------------------

TEST_F(PropertyDialogsTest, AnUntouchedLinkDialogKeepsLabelStyleAndWidth) {
    TGraphLink* first = graph->Document().InsertLink(std::vector<TPoint>{{10, 10}, {100, 10}});
    TGraphLink* second = graph->Document().InsertLink(std::vector<TPoint>{{10, 100}, {100, 100}});
    first->SetText(QStringLiteral("Label"));
    first->Pen().SetStyle(psDashDot);
    first->Pen().SetWidth(60);
    first->SetTextPosition(-1);
    first->SetEndStyle(lsDiamond);
    first->SetEndSize(7);
    first->SetLinkOptions({gloFixedEndPoint});
    Select({first, second});
    // OK is pressed twice on the untouched dialog, so values that changed with each OK would show.
    for (int time = 0; time < 2; ++time) {
        Properties([](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Link Propertys"));
            // With these two links none of the three line style buttons is checked.
            for (const char* radio : {"StyleSolid", "StyleDash", "StyleDot"}) {
                EXPECT_FALSE(Field<QRadioButton>(dialog, radio).isChecked()) << radio;
            }
            Snapshot(dialog);
            Press(dialog, "btnOK");
        });
    }
    for (const TGraphLink* link : {first, second}) {
        EXPECT_EQ(link->Text(), QStringLiteral("Label")); // no blanks added on each OK
        EXPECT_EQ(link->Pen().Width(), 60);
        EXPECT_EQ(link->EndStyle(), lsDiamond);
        EXPECT_EQ(link->EndSize(), 7);
        EXPECT_EQ(link->LinkOptions(), TGraphLinkOptions{gloFixedEndPoint});
    }
    // No line style chosen: each link keeps its own.
    EXPECT_EQ(first->Pen().Style(), psDashDot);
    // The second link keeps its own solid pen.
    EXPECT_EQ(second->Pen().Style(), psSolid);

    Properties([](QWidget& dialog) {
        Field<QRadioButton>(dialog, "StyleDot").setChecked(true);
        // The combo's index is taken as the end style, so lsCircle selects the circle.
        Field<QComboBox>(dialog, "LineBeginStyle").setCurrentIndex(lsCircle);
        Field<QSpinBox>(dialog, "LineBeginSize").setValue(5);
        Field<QLineEdit>(dialog, "LinkLabel").setText(QStringLiteral("New"));
        Press(dialog, "btnOK");
    });
    // The chosen line style, begin style and size, and label now reach both links.
    for (const TGraphLink* link : {first, second}) {
        EXPECT_EQ(link->Pen().Style(), psDot);
        EXPECT_EQ(link->BeginStyle(), lsCircle);
        EXPECT_EQ(link->BeginSize(), 5);
        EXPECT_EQ(link->Text(), QStringLiteral("New"));
    }
}

TEST_F(PropertyDialogsTest, TheSharedDialogWritesCaptionColoursAndOptionsToAll) {
    TGraphNode* node = graph->Document().InsertNode({10, 10, 110, 70});
    TGraphLink* link = graph->Document().InsertLink(std::vector<TPoint>{{10, 200}, {100, 200}});
    node->Pen().SetColor(clGreen);
    Select({node, link});
    Properties([](QWidget& dialog) {
        // A plain \n break is stored as \r\n, as the check below shows.
        Field<QPlainTextEdit>(dialog, "ObjectText").setPlainText(QStringLiteral("One\nTwo"));
        // The first option unchecked clears goLinkable on both objects; goSelectable stays.
        Field<QListWidget>(dialog, "PublicOptions").item(0)->setCheckState(Qt::Unchecked);
        Press(dialog, "btnOK");
    });
    for (const TGraphObject* object : std::initializer_list<TGraphObject*>{node, link}) {
        EXPECT_EQ(object->Text(), QStringLiteral("One\r\nTwo"));
        // The link's pen takes the node's green: the dialog shows the first selected object's
        // colour and OK writes it to all.
        EXPECT_EQ(object->Pen().Color(), clGreen);
        EXPECT_FALSE(object->Options().Contains(goLinkable));
        EXPECT_TRUE(object->Options().Contains(goSelectable));
    }
}

// ---- The graph ----------------------------------------------------------------------------

TEST_F(PropertyDialogsTest, GridAndColoursLeaveTheGraphUnmodifiedInformationLinesMarkIt) {
    graph->Document().SetModified(false);
    Properties([](QWidget& dialog) {
        // The grid size field accepts 4 to 128.
        EXPECT_EQ(Field<QSpinBox>(dialog, "GridSize").minimum(), 4);
        EXPECT_EQ(Field<QSpinBox>(dialog, "GridSize").maximum(), 128);
        Field<QSpinBox>(dialog, "GridSize").setValue(16);
        Field<QCheckBox>(dialog, "ShowGrid").setChecked(true);
        Snapshot(dialog);
        Press(dialog, "btnOK");
    });
    EXPECT_EQ(graph->Document().GridSize(), 16);
    EXPECT_TRUE(graph->ShowGrid());
    // Grid size and grid display do not mark the document modified.
    EXPECT_FALSE(graph->Document().Modified());

    // 60 characters, two of them outside windows-1252.
    const QString line = QStringLiteral("Projekt \u20AC \u03A9 ") + QString(48, QLatin1Char('x'));
    Properties([&line](QWidget& dialog) {
        auto& edit = Field<QLineEdit>(dialog, "edInfo2");
        edit.setText(line);
        // The edit cuts the 60 characters to 49.
        EXPECT_EQ(edit.text().size(), 49) << "no more than the file keeps";
        Press(dialog, "btnOK");
    });
    // Of the first 49 characters the euro sign stays, being in windows-1252, and the omega becomes
    // a question mark: 12 characters, then 37 x.
    const QString kept = QStringLiteral("Projekt \u20AC ? ") + QString(37, QLatin1Char('x'));
    EXPECT_EQ(graph->Document().Info(1), kept);
    // An information line, unlike the grid, marks the document modified.
    EXPECT_TRUE(graph->Document().Modified());
    const QString file = WorkPath(QStringLiteral("info.zov"));
    graph->Document().SaveToFile(file);
    TGraphDocument reread;
    reread.LoadFromFile(file);
    // Saving and loading keep the trimmed line as it was.
    EXPECT_EQ(reread.Info(1), kept);
}

} // namespace
} // namespace zov::test
