// Undo and redo in the document window: every kind of change made through the window
// is one step that undo takes back and redo makes again, exactly; the history follows
// saving, loading and New.
#include "dialogs/ColorBox.h"
#include "graph/model/GraphLink.h"
#include "graph/model/NodeShapes.h"
#include "localization/widgets/RadioGroup.h"
#include "support/DialogSteps.h"
#include "support/EditorFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <random>

namespace zov::test {
namespace {

// Fixture for the undo tests: it builds a small graph in SetUp and exposes public helpers, because
// the table's lambdas get only a reference to the fixture and must drive the window through it.
class UndoTest : public DocumentTest {
protected:
    // Nodes a and b with a link from a to b, and a text node; nothing to undo yet.
    void SetUp() override {
        DocumentTest::SetUp();
        a = graph->Document().InsertNode({100, 100, 180, 160});
        b = graph->Document().InsertNode({300, 100, 380, 160}, &TEllipticNode::Class());
        link = graph->Document().InsertLink(a, b);
        // Node b is elliptic and this one is a text node, so the table can reach a text editor and
        // the shape-specific handling with the same graph.
        text = graph->Document().InsertNode({100, 300, 260, 380}, &TTextNode::Class());
        // This link is built from two points instead of two nodes; the table rotates and grows it,
        // leaving the node-to-node link for Reverse.
        line = graph->Document().InsertLink(std::vector<TPoint>{{500, 100}, {600, 150}});
        a->SetText(QStringLiteral("first"));
        // Clearing the flag and the history after building makes this graph the saved state, so a
        // case that undoes back to it can expect Modified() false and an empty stack.
        graph->Document().SetModified(false);
        graph->History().Clear();
    }

public: // the table's steps drive the window through these
    // Replaces the selection with exactly the given objects; an empty list leaves nothing
    // selected, which is how the GraphProperties case gets the graph's own properties.
    void Select(std::initializer_list<TGraphObject*> objects) {
        graph->Document().ClearSelection();
        for (TGraphObject* object : objects) {
            object->SetSelected(true);
        }
    }
    // Runs a command through its action as the user would: only when it is enabled.
    bool Trigger(const char* name) {
        // Enabled states are refreshed on demand, so they are updated first; without this a
        // command could be judged by the state left from before the last change.
        child->ActionListUpdate();
        QAction* action = Act(name);
        if (!action->isEnabled()) {
            return false;
        }
        action->trigger();
        return true;
    }
    // Queues the answer for the next modal window; it must be queued before the action that opens
    // the window, since that call only returns once the window is answered.
    void Modal(ModalAnswers::TStep step) { modals.Then(std::move(step)); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(graph, key, modifiers);
    }
    // Serialized text of the whole document; comparing two dumps is how these tests judge that
    // undo and redo restore the graph exactly.
    std::string Dumped() { return Dump(graph->Document()); }
    TMDIChild& Window() { return *child; }
    // Bounds and points are in graph coordinates; the fixture maps them to viewport positions.
    void Draw(const char* action, const TRect& bounds) { DrawNode(*child, action, bounds); }
    void DragFrom(TPoint from, TPoint to) { Drag(*child, from, to); }

    TGraphNode* a = nullptr;
    TGraphNode* b = nullptr;
    TGraphLink* link = nullptr;
    TGraphNode* text = nullptr;
    TGraphLink* line = nullptr; // hooked to nothing
};

struct TStepCase {
    const char* Name;
    const char* Caption; // of the Undo action afterwards
    // May queue modal answers before it triggers the command that opens the dialog.
    std::function<void(UndoTest&)> Perform;
};

class UndoEveryStep : public UndoTest, public ::testing::WithParamInterface<TStepCase> {};

TEST_P(UndoEveryStep, UndoGivesTheGraphBeforeAndRedoTheGraphAfter) {
    const std::string before = Dumped();
    GetParam().Perform(*this);
    // Each queued answer must have been used, or the step stopped before doing what it meant to
    // do.
    ASSERT_TRUE(modals.Done());
    const std::string after = Dumped();
    ASSERT_NE(after, before) << "the step changed nothing";
    // Exactly one entry: a whole gesture, such as three Right presses and one Down, must merge
    // into a single undo step.
    EXPECT_EQ(graph->History().Stack().count(), 1);
    child->ActionListUpdate();
    EXPECT_EQ(Act("EditUndo")->text(), QString::fromUtf8(GetParam().Caption));
    EXPECT_TRUE(graph->Document().Modified());

    ASSERT_TRUE(Trigger("EditUndo"));
    EXPECT_EQ(Dumped(), before);
    // Modified follows the history's saved point: undoing to the state SetUp marked as saved
    // clears it again.
    EXPECT_FALSE(graph->Document().Modified()) << "back at the saved state";
    child->ActionListUpdate();
    // The Redo caption is the Undo caption with the word swapped, e.g. "Undo Move" becomes "Redo
    // Move".
    EXPECT_EQ(Act("EditRedo")->text(),
              QString::fromUtf8(GetParam().Caption)
                  .replace(QStringLiteral("Undo"), QStringLiteral("Redo")));
    ASSERT_TRUE(Trigger("EditRedo"));
    EXPECT_EQ(Dumped(), after);
    EXPECT_TRUE(graph->Document().Modified());
}

const TStepCase kStepCases[] = {
    {"DrawNode", "Undo Insert Node",
     [](UndoTest& t) {
         t.Draw("ObjectsHexagon", {500, 300, 560, 360});
     }},
    {"DrawLink", "Undo Insert Link",
     [](UndoTest& t) {
         t.Trigger("ObjectsLink");
         // (140,130) is the centre of a (100..180, 100..160) and (180,340) lies inside the text
         // node (100..260, 300..380), so the drawn link joins those two nodes.
         t.DragFrom({140, 130}, {180, 340});
     }},
    {"DragMove", "Undo Move",
     [](UndoTest& t) {
         // With no drawing tool chosen, dragging from a's centre moves a by (40,80).
         t.DragFrom({140, 130}, {180, 210});
     }},
    {"DragResize", "Undo Resize",
     [](UndoTest& t) {
         t.Select({t.b});
         // (380,160) is the bottom-right corner of b, so dragging it with b selected resizes b
         // instead of moving it.
         t.DragFrom({380, 160}, {420, 200});
     }},
    {"ArrowKeys", "Undo Move",
     [](UndoTest& t) {
         t.Select({t.a, t.b});
         // Four key presses, yet the test expects only one stack entry.
         for (int i = 0; i < 3; ++i) {
             t.Key(Qt::Key_Right);
         }
         t.Key(Qt::Key_Down);
     }},
    {"ShiftArrowKeys", "Undo Resize",
     [](UndoTest& t) {
         t.Select({t.a});
         t.Key(Qt::Key_Right, Qt::ShiftModifier);
         t.Key(Qt::Key_Right, Qt::ShiftModifier);
     }},
    {"Delete", "Undo Delete",
     [](UndoTest& t) {
         t.Select({t.a});
         t.Trigger("EditDelete");
     }},
    {"Cut", "Undo Cut",
     [](UndoTest& t) {
         t.Select({t.b, t.text});
         t.Trigger("EditCut");
     }},
    {"Paste", "Undo Paste",
     [](UndoTest& t) {
         // Copy adds no step, so the single entry and the caption come from Paste.
         t.Select({t.a, t.b, t.link});
         t.Trigger("EditCopy");
         t.Trigger("EditPaste");
     }},
    {"BringToFront", "Undo Bring To Front",
     [](UndoTest& t) {
         t.Select({t.a});
         t.Trigger("EditBringToFront");
     }},
    {"SendToBack", "Undo Send To Back",
     [](UndoTest& t) {
         t.Select({t.text, t.link});
         t.Trigger("EditSendToBack");
     }},
    {"Align", "Undo Edit Align",
     [](UndoTest& t) {
         t.Select({t.b, t.text});
         // The Align dialog is modal, so its answer is queued before the command that opens it.
         t.Modal([](QWidget& dialog) {
             Field<TRadioGroup>(dialog, "Horz").SetItemIndex(1);
             Press(dialog, "btnOK");
         });
         t.Trigger("EditAlign");
     }},
    {"Size", "Undo EditSize",
     [](UndoTest& t) {
         t.Select({t.a, t.text});
         t.Modal([](QWidget& dialog) {
             Field<TRadioGroup>(dialog, "Horz").SetItemIndex(2);
             Press(dialog, "btnOK");
         });
         t.Trigger("EditSize");
     }},
    {"LinkReverse", "Undo Reverse Direction",
     [](UndoTest& t) {
         t.Select({t.link});
         t.Trigger("LinkReverse");
     }},
    {"LinkRotate", "Undo Rotate +90°",
     [](UndoTest& t) {
         t.Select({t.line});
         t.Trigger("LinkRotateCW");
     }},
    {"LinkGrow", "Undo Grow (25%)",
     [](UndoTest& t) {
         t.Select({t.line});
         t.Trigger("LinkGrow");
     }},
    {"NodeProperties", "Undo Properties",
     [](UndoTest& t) {
         t.Select({t.a});
         t.Modal([](QWidget& dialog) {
             Field<QPlainTextEdit>(dialog, "NodeText").setPlainText(QStringLiteral("Changed"));
             Press(dialog, "btnOK");
         });
         t.Trigger("EditProperties");
     }},
    {"MultiEdit", "Undo multi Edit",
     [](UndoTest& t) {
         t.Select({t.a, t.b});
         t.Modal([](QWidget& dialog) {
             Press(dialog, "StyleDashDot");
             Press(dialog, "btnOK");
         });
         t.Trigger("MultiEdit");
     }},
    {"TextEditor", "Undo Properties",
     [](UndoTest& t) {
         t.Select({t.text});
         t.Modal([](QWidget& editor) {
             // The text node opens its own editor with a rich text field instead of the plain text
             // box node a gets.
             Field<QTextEdit>(editor, "RRE").insertPlainText(QStringLiteral("typed"));
             Press(editor, "btnOK");
         });
         t.Trigger("EditProperties");
     }},
    {"GraphProperties", "Undo Properties",
     [](UndoTest& t) {
         t.Select({});
         t.Modal([](QWidget& dialog) {
             Field<QLineEdit>(dialog, "edInfo2").setText(QStringLiteral("Second line"));
             Press(dialog, "btnOK");
         });
         t.Trigger("EditProperties");
     }},
    {"Bold", "Undo Bold",
     [](UndoTest& t) {
         // A node and a link made bold together must still be one step.
         t.Select({t.a, t.link});
         t.Trigger("FormatBold");
     }},
    {"AlignText", "Undo Align Right",
     [](UndoTest& t) {
         t.Select({t.a});
         t.Trigger("FormatAlignRight");
     }},
    {"FontSize", "Undo Font Size",
     [](UndoTest& t) {
         t.Select({t.a, t.b});
         // The signal is emitted directly, standing in for the user picking "24" from the combo
         // box.
         emit t.Window()
             .findChild<QComboBox*>(QStringLiteral("cbxFontSize"))
             ->textActivated(QStringLiteral("24"));
     }},
    {"LineSize", "Undo Line Size",
     [](UndoTest& t) {
         t.Select({t.link});
         emit t.Window()
             .findChild<QComboBox*>(QStringLiteral("LineSize"))
             ->textActivated(QStringLiteral("5"));
     }},
    {"FillColor", "Undo Background Color",
     [](UndoTest& t) {
         t.Select({t.b});
         auto* box = t.Window().findChild<TColorBox*>(QStringLiteral("NodeBackgroundColor"));
         // The colour box's signal is emitted by the test after setting red, as the window's
         // handler listens to ColorChanged.
         box->SetSelected(clRed);
         emit box->ColorChanged();
     }},
};

// Each case's Name becomes the test's suffix, e.g.
// Steps/UndoEveryStep.UndoGivesTheGraphBeforeAndRedoTheGraphAfter/DrawNode.
INSTANTIATE_TEST_SUITE_P(Steps, UndoEveryStep, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UndoTest, ACancelledDialogIsNoStep) {
    Select({a});
    Modal([](QWidget& dialog) {
        Field<QPlainTextEdit>(dialog, "NodeText").setPlainText(QStringLiteral("Changed"));
        Press(dialog, "btnCancel");
    });
    Trigger("EditProperties");
    // The text was changed inside the dialog, but Cancel must leave no stack entry, so Undo stays
    // disabled.
    EXPECT_EQ(graph->History().Stack().count(), 0);
    EXPECT_FALSE(Trigger("EditUndo"));
}

TEST_F(UndoTest, SavingMarksTheSavedStateAndLoadingOrNewForgetsTheHistory) {
    Select({a});
    Trigger("EditDelete");
    const QString file = WorkPath(QStringLiteral("saved.zov"));
    // The save dialog's answer is queued before FileSave opens it.
    modals.Then(ModalAnswers::ChooseFile(file));
    Trigger("FileSave");
    ASSERT_FALSE(graph->Document().Modified());
    ASSERT_TRUE(Trigger("EditUndo"));
    // Undoing away from the saved point marks the document modified; redoing back to it clears the
    // flag again.
    EXPECT_TRUE(graph->Document().Modified()) << "the saved graph had no node a";
    ASSERT_TRUE(Trigger("EditRedo"));
    EXPECT_FALSE(graph->Document().Modified());

    ASSERT_TRUE(Trigger("EditUndo"));
    // Opening the saved file replaces the graph, and the document is unmodified because it now
    // equals the file.
    child->OpenFile(file);
    EXPECT_FALSE(Trigger("EditUndo"));
    EXPECT_FALSE(graph->Document().Modified());

    Select({graph->Document().Objects().Items(0)}); // read anew from the file
    Trigger("EditDelete");
    // The deletion leaves the graph modified, so FileNew opens a message box; answering No lets it
    // go on without saving.
    modals.Then(ModalAnswers::Click(QMessageBox::No));
    Trigger("FileNew");
    EXPECT_FALSE(Trigger("EditUndo"));
    EXPECT_FALSE(Trigger("EditRedo"));
}

TEST_F(UndoTest, UndoWaitsWhileADrawnLinkIsUnfinished) {
    Trigger("ObjectsLink");
    const TPoint start = graph->GraphToClient(500, 500);
    QTest::mousePress(graph->viewport(), Qt::LeftButton, {}, QPoint(start.X, start.Y));
    // A drag source means a link is being drawn from the pressed point.
    ASSERT_NE(graph->Document().DragSource(), nullptr);
    // While the link is unfinished, Undo is unavailable, so the half-drawn link and the history
    // cannot get out of step.
    EXPECT_FALSE(graph->History().CanUndo());
    Key(Qt::Key_Escape);
    QTest::mouseRelease(graph->viewport(), Qt::LeftButton, {}, QPoint(start.X, start.Y));
    // Escape plus the release must leave no open recording behind.
    EXPECT_FALSE(graph->History().Recording());
}

// A long random session of the window's commands, drags and keys: undone to the start
// it gives the graph it began with, redone the graph it ended with.
TEST_F(UndoTest, TwoHundredRandomStepsUndoToTheStartAndRedoToTheEnd) {
    // A fixed seed makes a failing run repeat the same steps.
    std::mt19937 random(20261211);
    // pick(n) is uniform over 0..n-1, e.g. pick(3) gives 0, 1 or 2.
    auto pick = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    auto objectAt = [&](int index) {
        return graph->Document().Objects().Items(index);
    };
    auto selectSome = [&] {
        graph->Document().ClearSelection();
        const int32_t count = graph->Document().ObjectsCount();
        // One to three random picks; the same object may be picked twice, and an empty graph
        // selects nothing.
        for (int i = 0, n = 1 + pick(3); i < n && count > 0; ++i) {
            objectAt(pick(count))->SetSelected(true);
        }
    };
    auto somewhere = [&] {
        // Points on a 20-unit grid: X from 40 to 40+20*49 = 1020, Y from 40 to 40+20*34 = 720.
        return TPoint{40 + 20 * pick(50), 40 + 20 * pick(35)};
    };
    auto nodeCentre = [&]() -> std::optional<TPoint> {
        // Up to ten random tries to hit a node instead of a link; nullopt when the graph is empty
        // or only links were hit.
        for (int tries = 0; tries < 10 && graph->Document().ObjectsCount() > 0; ++tries) {
            if (auto* node =
                    dynamic_cast<TGraphNode*>(objectAt(pick(graph->Document().ObjectsCount())))) {
                const TRect r = node->BoundsRect();
                return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
            }
        }
        return std::nullopt;
    };
    const char* const commands[] = {"EditDelete",  "EditBringToFront", "EditSendToBack",
                                    "FormatBold",  "FormatAlignLeft",  "FormatAlignTop",
                                    "LinkReverse", "LinkRotateCCW",    "LinkShrink",
                                    "EditCut",     "FormatItalic",     "FormatAlignBottom"};
    const char* const shapes[] = {"ObjectsRectangle", "ObjectsEllipse", "ObjectsTriangle",
                                  "ObjectsRhomboid", "ObjectsData"};
    // The graph after each step, by the stack's index, so that a step undone wrongly
    // is named.
    std::vector<std::string> graphs{Dumped()};
    int steps = 0;
    // Only actions that moved the stack index count as steps, since many commands are disabled for
    // the random selection or change nothing.
    while (steps < 200) {
        const int before = graph->History().Stack().index();
        selectSome();
        // Cases 0 to 4 get one eighth each; the default takes the remaining three eighths for the
        // command list.
        switch (pick(8)) {
        case 0: {
            const TPoint at = somewhere();
            DrawNode(*child, shapes[pick(5)],
                     {at.X, at.Y, at.X + 40 + pick(60), at.Y + 30 + pick(40)});
            break;
        }
        case 1:
            if (auto from = nodeCentre(), to = nodeCentre(); from && to) {
                Trigger("ObjectsLink");
                Drag(*child, *from, *to);
                // Back to no drawing tool, so later drags move objects instead of drawing links.
                Trigger("ObjectsNone");
            }
            break;
        case 2:
            if (auto from = nodeCentre()) {
                Drag(*child, *from, somewhere());
            }
            break;
        case 3:
            Key(pick(2) == 0 ? Qt::Key_Left : Qt::Key_Down,
                pick(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 4:
            Trigger("EditCopy");
            Trigger("EditPaste");
            break;
        default:
            Trigger(commands[pick(std::size(commands))]);
            break;
        }
        ASSERT_TRUE(modals.Done());
        if (graph->History().Stack().index() != before) {
            ++steps;
        }
        ASSERT_TRUE(graph->History().CanUndo() || graph->History().Stack().count() == 0)
            << "the history was dropped at step " << steps;
        const int index = graph->History().Stack().index();
        // After a new step nothing is left to redo: the stack ends at its index.
        ASSERT_EQ(graph->History().Stack().count(), index);
        // graphs[i] holds the graph after i steps; when the index did not move, the last entry is
        // overwritten with the current dump.
        graphs.resize(static_cast<size_t>(index) + 1);
        graphs.back() = Dumped();
    }
    const std::string end = Dumped();
    ASSERT_NE(end, graphs.front());
    int undone = 0;
    // Undo runs until it is disabled, each time comparing with the graph recorded for the index it
    // reaches.
    while (Trigger("EditUndo")) {
        ++undone;
        const int index = graph->History().Stack().index();
        ASSERT_EQ(Dumped(), graphs[static_cast<size_t>(index)])
            << "undoing step " << index + 1 << ", "
            << graph->History().Stack().command(index)->text().toStdString();
    }
    EXPECT_EQ(Dumped(), graphs.front());
    // The starting graph was the saved state, so undoing all the way clears Modified.
    EXPECT_FALSE(graph->Document().Modified());
    // Redo must run exactly as many times as undo did.
    while (Trigger("EditRedo")) {
        --undone;
    }
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(Dumped(), end);
}

} // namespace
} // namespace zov::test
