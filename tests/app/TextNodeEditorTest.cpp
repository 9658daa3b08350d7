// The text-node editor through the real window: opening, OK and Cancel, the tools,
// the table picker, and a node with a table, a list and a picture saved, reopened
// and exported.
#include "dialogs/ColorBox.h"
#include "dialogs/IndentRuler.h"
#include "dialogs/TableSelect.h"
#include "graph/document/GraphDocument.h"
#include "graph/model/NodeShapes.h"
#include "platform/pictures/Metafile.h"
#include "platform/pictures/Picture.h"
#include "richtext/RtfReader.h"
#include "support/DialogSteps.h"
#include "support/EditorFixture.h"
#include "support/PdfText.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>

namespace zov::test {
namespace {

// Drives the text-node editor through the real window and checks what it writes back into a text
// node: the RTF payload, the background metafile and the caption. Content and TextOf read a node's
// payload and turn it into plain text, so checks do not depend on how the RTF is spelled. The
// fixture inserts text nodes with optional RTF and opens the editor for a selection with the
// Properties command. It queues the modal answers so that the first one runs inside the editor and
// the rest answer the windows that step opens, such as the file chooser and the table picker.
// Separate tests drive TWPTableSelect on its own, and the last test takes a node through saving,
// reopening and PDF export.
QByteArray Content(const TTextNode& node) {
    return node.Payload().Bytes();
}

// Parses with the project's RTF reader into a fresh document, so a payload of {\rtf1 old text\par}
// compares as the plain string "old text".
QString TextOf(const QByteArray& rtf) {
    QTextDocument document;
    ReadRtf(rtf, document);
    return document.toPlainText();
}

QAction& EditorAction(QWidget& editor, const char* name) {
    return Field<QAction>(editor, name);
}

// The QTextEdit named "RRE" is the editing area that every test types into and reads from.
QTextEdit& Text(QWidget& editor) {
    return Field<QTextEdit>(editor, "RRE");
}

class TextNodeEditorTest : public DocumentTest {
protected:
    // The static_cast relies on InsertNode creating the class it is passed. With empty rtf the
    // payload is not touched, so "" and the default argument give the same node.
    TTextNode* InsertTextNode(const TRect& bounds, const QByteArray& rtf = {}) {
        auto* node =
            static_cast<TTextNode*>(graph->Document().InsertNode(bounds, &TTextNode::Class()));
        if (!rtf.isEmpty()) {
            node->Payload().Write(rtf.constData(), rtf.size());
        }
        return node;
    }
    // Opens the editor for the selection with the Properties command and answers it
    // with step, then the windows the step opens with the nested answers.
    void Edit(std::initializer_list<TGraphObject*> selection, ModalAnswers::TStep step,
              std::vector<ModalAnswers::TStep> nested = {}) {
        // Clearing first makes the selection exactly the listed objects, whatever earlier
        // insertions left selected.
        graph->Document().ClearSelection();
        for (TGraphObject* object : selection) {
            object->SetSelected(true);
        }
        // The editor's step is queued before the nested ones because the windows open in that
        // order: the editor first, then whatever the step triggers inside it.
        modals.Then(std::move(step));
        for (ModalAnswers::TStep& answer : nested) {
            modals.Then(std::move(answer));
        }
        // The trigger returns only after the queued answers have closed the windows; Done then
        // fails the test if any answer was left unused.
        Act("EditProperties")->trigger();
        ASSERT_TRUE(modals.Done());
    }
};

// ---- Opening and closing -------------------------------------------------------------

TEST_F(TextNodeEditorTest, AnEmptyNodeOpensEmptyAndStoresAnEmptyDocumentAndPicture) {
    TTextNode* node = InsertTextNode({100, 100, 300, 180});
    // A caption is set so that the check below shows it is cleared by OK.
    node->SetText(QStringLiteral("caption"));
    Edit({node}, [](QWidget& editor) {
        EXPECT_EQ(editor.objectName(), QStringLiteral("TextNodeP"));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Text"));
        EXPECT_TRUE(Text(editor).document()->isEmpty());
        EXPECT_EQ(Field<QAbstractButton>(editor, "btnCancel").text(), QStringLiteral("&Abbruch"));
        Snapshot(editor);
        Press(editor, "btnOK");
    });
    EXPECT_TRUE(node->Text().isEmpty());
    // Even an empty text is stored as a full RTF header, not as an empty payload.
    EXPECT_TRUE(Content(*node).startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    EXPECT_TRUE(TextOf(Content(*node)).isEmpty());
    // The payload is left rewound to 0, so a later reader starts at the beginning of the RTF.
    EXPECT_EQ(node->Payload().Position(), 0);
    ASSERT_FALSE(node->Background().IsEmpty());
    EXPECT_TRUE(node->Background().Graphic()->IsMetafile());
    // The metafile takes the node's size: bounds 100..300 by 100..180 give 200 by 80.
    EXPECT_EQ(node->Background().Graphic()->Size(), (TSize{node->Width(), node->Height()}));
    EXPECT_TRUE(graph->Document().Modified());
}

TEST_F(TextNodeEditorTest, CancelKeepsContentAndPictureButClearsTheCaption) {
    TTextNode* node = InsertTextNode({100, 100, 300, 180}, "{\\rtf1 old text\\par}");
    node->SetText(QStringLiteral("caption"));
    Edit({node}, [](QWidget& editor) {
        EXPECT_EQ(Text(editor).toPlainText(), QStringLiteral("old text"));
        Text(editor).selectAll();
        Text(editor).insertPlainText(QStringLiteral("changed"));
        Press(editor, "btnCancel");
    });
    // Cancel leaves the payload byte for byte, makes no background picture, and still clears the
    // caption.
    EXPECT_EQ(Content(*node), "{\\rtf1 old text\\par}");
    EXPECT_TRUE(node->Background().IsEmpty());
    EXPECT_TRUE(node->Text().isEmpty());
}

TEST_F(TextNodeEditorTest, AShorterTextLeavesNoTraceOfTheOldOne) {
    TTextNode* node =
        InsertTextNode({100, 100, 300, 180}, "{\\rtf1 a long text that is replaced entirely\\par}");
    Edit({node}, [](QWidget& editor) {
        Text(editor).selectAll();
        Text(editor).insertPlainText(QStringLiteral("short"));
        Press(editor, "btnOK");
    });
    EXPECT_EQ(TextOf(Content(*node)), QStringLiteral("short"));
    // If the shorter RTF only overwrote the start of the old bytes, the tail of the longer text
    // would still be in the payload.
    EXPECT_FALSE(Content(*node).contains("replaced"));
}

TEST_F(TextNodeEditorTest, OnlyTheFirstTextNodeIsEdited) {
    TTextNode* first = InsertTextNode({100, 100, 300, 180}, "{\\rtf1 first\\par}");
    TTextNode* second = InsertTextNode({400, 100, 600, 180}, "{\\rtf1 second\\par}");
    second->SetText(QStringLiteral("kept"));
    // Both nodes are selected, but the editor shows only the first. The second keeps its payload,
    // gets no picture and keeps its caption.
    Edit({first, second}, [](QWidget& editor) {
        EXPECT_EQ(Text(editor).toPlainText(), QStringLiteral("first"));
        Text(editor).moveCursor(QTextCursor::End);
        Text(editor).insertPlainText(QStringLiteral(" edited"));
        Press(editor, "btnOK");
    });
    EXPECT_EQ(TextOf(Content(*first)), QStringLiteral("first edited"));
    EXPECT_EQ(Content(*second), "{\\rtf1 second\\par}");
    EXPECT_TRUE(second->Background().IsEmpty());
    EXPECT_EQ(second->Text(), QStringLiteral("kept"));
}

TEST_F(TextNodeEditorTest, OtherNodesFirstOpenTheNodeDialog) {
    TGraphNode* plain = graph->Document().InsertNode({100, 100, 200, 160});
    TTextNode* text = InsertTextNode({300, 100, 500, 180});
    // A plain node first in the selection opens the node dialog instead of the text editor; Cancel
    // answers it, and Seen records the name of each window that opened.
    Edit({plain, text}, ModalAnswers::Cancel());
    EXPECT_EQ(modals.Seen().constLast(), QStringLiteral("NodeProperties"));
}

TEST_F(TextNodeEditorTest, TheWindowFitsTheNodeAndTheScreen) {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Height is the node's 100 plus 175 in each case. A 300-wide node gets the design width 560, a
    // 600-wide one 600 + 10 = 610, and the huge one is capped at the screen. boundedTo applies to
    // every case, so on a small screen the first two shrink as well.
    const struct {
        TRect bounds;
        QSize expected;
    } cases[] = {
        {{100, 100, 400, 200}, {560, 100 + 175}},       // narrow: the design width
        {{100, 100, 700, 200}, {600 + 10, 100 + 175}},  // wide: the node's width
        {{100, 100, 100 + 50000, 100 + 50000}, screen}, // never beyond the screen
    };
    for (const auto& c : cases) {
        TTextNode* node = InsertTextNode(c.bounds);
        Edit({node}, [&](QWidget& editor) {
            EXPECT_EQ(editor.size(), c.expected.boundedTo(screen));
            Press(editor, "btnCancel");
        });
    }
}

// A wide node's text is laid out at the node's width in the editor too, so lines break
// where they do on the node, whatever the window's frame and margins take.
TEST_F(TextNodeEditorTest, AWideNodesLinesBreakAtItsWidth) {
    TTextNode* node = InsertTextNode({100, 100, 700, 200}, "{\\rtf1 word\\par}");
    Edit({node}, [](QWidget& editor) {
        // 600 is the node's width, 700 - 100, not the width of the text widget.
        EXPECT_EQ(Text(editor).document()->textWidth(), 600);
        Press(editor, "btnCancel");
    });
}

// ---- Tools ---------------------------------------------------------------------------

TEST_F(TextNodeEditorTest, KeysSetBoldItalicUnderlineAndStrikeOut) {
    TTextNode* node = InsertTextNode({100, 100, 300, 180}, "{\\rtf1 word\\par}");
    Edit({node}, [](QWidget& editor) {
        QTextEdit& text = Text(editor);
        text.selectAll();
        QTest::keyClick(&text, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(&text, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(&text, Qt::Key_U, Qt::ControlModifier);
        QTest::keyClick(&text, Qt::Key_S, Qt::ControlModifier);
        // Strike-out is checked only in the saved format below, since no action for it is checked
        // here.
        EXPECT_TRUE(EditorAction(editor, "actBold").isChecked());
        EXPECT_TRUE(EditorAction(editor, "actItalic").isChecked());
        EXPECT_TRUE(EditorAction(editor, "actUnderline").isChecked());
        EXPECT_EQ(text.toPlainText(), QStringLiteral("word")); // the keys typed nothing
        Press(editor, "btnOK");
    });
    QTextDocument document;
    ReadRtf(Content(*node), document);
    // The format of the first fragment of the first block, the whole word "word" after selectAll.
    const QTextCharFormat format = document.begin().begin().fragment().charFormat();
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
    EXPECT_TRUE(format.fontItalic());
    EXPECT_NE(format.underlineStyle(), QTextCharFormat::NoUnderline);
    EXPECT_TRUE(format.fontStrikeOut());
}

TEST_F(TextNodeEditorTest, NumbersAndBulletsToggle) {
    TTextNode* node = InsertTextNode({100, 100, 300, 180}, "{\\rtf1 item\\par}");
    Edit({node}, [](QWidget& editor) {
        QTextEdit& text = Text(editor);
        // Going by the styles checked below, actEINS gives decimal numbers and actNumber gives
        // disc bullets.
        QAction& numbers = EditorAction(editor, "actEINS");
        QAction& bullets = EditorAction(editor, "actNumber");
        const auto style = [&text] {
            const QTextList* list = text.textCursor().currentList();
            return list != nullptr ? list->format().style() : QTextListFormat::ListStyleUndefined;
        };
        numbers.trigger();
        EXPECT_EQ(style(), QTextListFormat::ListDecimal);
        // A second trigger of the same action removes the list rather than keeping it.
        numbers.trigger();
        EXPECT_EQ(style(), QTextListFormat::ListStyleUndefined);
        EXPECT_FALSE(numbers.isChecked());
        bullets.trigger();
        EXPECT_EQ(style(), QTextListFormat::ListDisc);
        // Switching from bullets to numbers changes the list's style in place and unchecks the
        // bullets action.
        numbers.trigger(); // numbers while bullets are on
        EXPECT_EQ(style(), QTextListFormat::ListDecimal);
        EXPECT_FALSE(bullets.isChecked());
        EXPECT_TRUE(numbers.isChecked());
        Press(editor, "btnOK");
    });
    QTextDocument document;
    ReadRtf(Content(*node), document);
    ASSERT_NE(document.begin().textList(), nullptr);
    EXPECT_EQ(document.begin().textList()->format().style(), QTextListFormat::ListDecimal);
}

TEST_F(TextNodeEditorTest, IndentsMoveByFivePointsAndStopAtTheMargin) {
    // \li60 (3 points) for the other lines, first line at the margin.
    TTextNode* node = InsertTextNode({100, 100, 300, 180}, "{\\rtf1\\pard\\li60\\fi-60 text\\par}");
    Edit({node}, [](QWidget& editor) {
        QTextEdit& text = Text(editor);
        const auto indents = [&text] {
            return IndentsOf(text.textCursor().blockFormat());
        };
        // \li60 is 60 twips, 3 points, for the other lines, and \fi-60 puts the first line back at
        // 0. A 5-point step from 3 would go below the margin, so the left button leaves the
        // indents alone. The right button moves both to 8 (3 + 5), and the left one then takes
        // both back to 3.
        EXPECT_EQ(indents(), (TParaIndents{0, 3, 0}));
        EditorAction(editor, "actINCLeftIdent").trigger(); // below 5 points: nothing
        EXPECT_EQ(indents(), (TParaIndents{0, 3, 0}));
        EditorAction(editor, "actINCRightIdent").trigger();
        EXPECT_EQ(indents(), (TParaIndents{8, 8, 0}));
        EditorAction(editor, "actINCLeftIdent").trigger();
        EXPECT_EQ(indents(), (TParaIndents{3, 3, 0}));
        Press(editor, "btnCancel");
    });
}

TEST_F(TextNodeEditorTest, AlignmentAndSpacingFollowTheParagraph) {
    // \sl360 with \slmult1 is 360/240 = 1.5 lines for the centred first paragraph. The second
    // paragraph has no settings, so it reads as left-aligned and single-spaced.
    TTextNode* node = InsertTextNode({100, 100, 300, 180},
                                     "{\\rtf1\\pard\\qc\\sl360\\slmult1 one\\par\\pard two\\par}");
    Edit({node}, [](QWidget& editor) {
        QTextEdit& text = Text(editor);
        EXPECT_TRUE(EditorAction(editor, "actAlignCenter").isChecked());
        EXPECT_TRUE(EditorAction(editor, "act15LINE").isChecked());
        text.moveCursor(QTextCursor::End);
        EXPECT_TRUE(EditorAction(editor, "actAlignLeft").isChecked());
        EXPECT_TRUE(EditorAction(editor, "act10LINE").isChecked());
        EditorAction(editor, "actAlignJustify").trigger();
        EditorAction(editor, "act20LINE").trigger();
        EXPECT_TRUE(EditorAction(editor, "actAlignJustify").isChecked());
        EXPECT_FALSE(EditorAction(editor, "actAlignLeft").isChecked());
        EXPECT_TRUE(EditorAction(editor, "act20LINE").isChecked());
        Press(editor, "btnOK");
    });
    QTextDocument document;
    ReadRtf(Content(*node), document);
    const QTextBlockFormat two = document.lastBlock().blockFormat();
    EXPECT_EQ(two.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // lineHeight is a percentage here: 200 is double spacing from act20LINE.
    EXPECT_EQ(two.lineHeight(), 200);
}

TEST_F(TextNodeEditorTest, UndoTakesBackTheLastEdit) {
    TTextNode* node = InsertTextNode({100, 100, 300, 180}, "{\\rtf1 start\\par}");
    Edit({node}, [](QWidget& editor) {
        QTextEdit& text = Text(editor);
        // Loading the node's text puts nothing on the undo stack, so undo right after opening
        // changes nothing.
        EditorAction(editor, "actUndo").trigger(); // the loaded text is no edit
        EXPECT_EQ(text.toPlainText(), QStringLiteral("start"));
        text.moveCursor(QTextCursor::End);
        QTest::keyClicks(&text, QStringLiteral("ed"));
        // Both typed letters are taken back by one undo, leaving "start".
        EditorAction(editor, "actUndo").trigger();
        EXPECT_EQ(text.toPlainText(), QStringLiteral("start"));
        Press(editor, "btnCancel");
    });
}

// The font box shows what the machine substitutes for a missing family (Arial may be
// Liberation Sans here); opening the editor must not give that substitute to the text.
TEST_F(TextNodeEditorTest, TypedTextKeepsTheFamilyNotItsSubstitute) {
    TTextNode* node = InsertTextNode({100, 100, 300, 180}, "");
    Edit({node}, [](QWidget& editor) {
        QTest::keyClicks(&Text(editor), QStringLiteral("new"));
        Press(editor, "btnOK");
    });
    const QByteArray rtf = Content(*node);
    EXPECT_TRUE(rtf.contains("Arial")) << rtf.constData();
    // QFontInfo gives the family the machine actually matched. Only when that differs from Arial
    // is there a substitute that must not reach the payload.
    const QString substitute = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    if (substitute != QLatin1String("Arial")) {
        EXPECT_FALSE(rtf.contains(substitute.toLatin1())) << rtf.constData();
    }
}

TEST_F(TextNodeEditorTest, FontToolsApplyToTheSelection) {
    TTextNode* node = InsertTextNode({100, 100, 300, 180}, "{\\rtf1 plain word\\par}");
    Edit({node}, [](QWidget& editor) {
        QTextEdit& text = Text(editor);
        QTextCursor cursor = text.textCursor();
        // Positions 6..10 select "word" in "plain word": the 'p' is 0, the space is 5.
        cursor.setPosition(6);
        cursor.setPosition(10, QTextCursor::KeepAnchor);
        text.setTextCursor(cursor);
        Field<QSpinBox>(editor, "FontSize").setValue(20);
        auto& color = Field<TColorBox>(editor, "FontColor");
        color.setCurrentIndex(color.findText(QStringLiteral("Red")));
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a
        // user's pick would emit it.
        emit color.activated(color.currentIndex());
        EXPECT_EQ(Field<QSpinBox>(editor, "FontSize").value(), 20);
        Press(editor, "btnOK");
    });
    QTextDocument document;
    ReadRtf(Content(*node), document);
    QTextCursor at(&document);
    // Position 8 lies inside "word", which took the size and the colour; position 3 lies inside
    // "plain", which keeps its own size.
    at.setPosition(8);
    EXPECT_EQ(at.charFormat().fontPointSize(), 20);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(Qt::red));
    at.setPosition(3);
    EXPECT_NE(at.charFormat().fontPointSize(), 20);
}

TEST_F(TextNodeEditorTest, AChoiceInAToolBoxGivesTheKeysBackToTheText) {
    TTextNode* node = InsertTextNode({100, 100, 300, 180}, "{\\rtf1 word\\par}");
    Edit({node}, [](QWidget& editor) {
        QTextEdit& text = Text(editor);
        text.moveCursor(QTextCursor::End);
        // A letter in the colour box picks a colour; the next letter is text again.
        auto& color = Field<TColorBox>(editor, "FontColor");
        color.setFocus();
        // R picks Red, and the focus goes straight back to the text, so the next letter, X, is
        // typed at the end of "word".
        QTest::keyClick(&color, Qt::Key_R);
        EXPECT_EQ(color.Selected(), clRed);
        EXPECT_EQ(editor.focusWidget(), &text);
        QTest::keyClick(editor.focusWidget(), Qt::Key_X);
        EXPECT_EQ(text.toPlainText(), QStringLiteral("wordx"));
        EXPECT_EQ(color.Selected(), clRed);
        // Enter in the size box takes the size and returns to the text, open.
        auto& size = Field<QSpinBox>(editor, "FontSize");
        size.setFocus();
        size.selectAll();
        QTest::keyClicks(&size, QStringLiteral("14"));
        // Return in the size box must not press OK: the editor stays open and the focus returns to
        // the text.
        QTest::keyClick(&size, Qt::Key_Return);
        EXPECT_EQ(size.value(), 14);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.focusWidget(), &text);
        Press(editor, "btnOK");
    });
}

TEST_F(TextNodeEditorTest, TabWalksTheCellsOfATableAndAddsARowAtTheEnd) {
    TTextNode* node = InsertTextNode({100, 100, 300, 180}, "{\\rtf1 x\\par}");
    Edit({node}, [](QWidget& editor) {
        QTextEdit& text = Text(editor);
        QTextCursor cursor = text.textCursor();
        cursor.movePosition(QTextCursor::End);
        // A 2 x 2 table is added after "x". Only cell (0,1) holds text, so selectedText can show
        // that Tab selects the contents of the cell it enters.
        QTextTable* table = cursor.insertTable(2, 2);
        table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("b"));
        text.setTextCursor(table->cellAt(0, 0).firstCursorPosition());
        const auto at = [&] {
            const QTextTableCell cell = table->cellAt(text.textCursor());
            return std::pair{cell.row(), cell.column()};
        };
        QTest::keyClick(&text, Qt::Key_Tab);
        EXPECT_EQ(at(), (std::pair{0, 1}));
        EXPECT_EQ(text.textCursor().selectedText(), QStringLiteral("b")); // the cell's text
        QTest::keyClick(&text, Qt::Key_Tab);
        EXPECT_EQ(at(), (std::pair{1, 0}));
        QTest::keyClick(&text, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(at(), (std::pair{0, 1}));
        // From the last cell, Tab appends a third row and moves to its first cell instead of
        // inserting a tab character.
        text.setTextCursor(table->cellAt(1, 1).firstCursorPosition());
        QTest::keyClick(&text, Qt::Key_Tab);
        EXPECT_EQ(table->rows(), 3);
        EXPECT_EQ(at(), (std::pair{2, 0}));
        EXPECT_FALSE(text.toPlainText().contains(QLatin1Char('\t')));
        // Outside a table Tab is a character.
        text.moveCursor(QTextCursor::Start);
        // At the start of the document the cursor is outside the table, so Tab types a tab
        // character.
        QTest::keyClick(&text, Qt::Key_Tab);
        EXPECT_TRUE(text.toPlainText().startsWith(QLatin1Char('\t')));
        Press(editor, "btnCancel");
    });
}

TEST_F(TextNodeEditorTest, FindSelectsTheNextOccurrenceAndWrapsRound) {
    TTextNode* node = InsertTextNode({100, 100, 300, 180}, "{\\rtf1 one two one\\par}");
    Edit({node}, [](QWidget& editor) {
        QTextEdit& text = Text(editor);
        EditorAction(editor, "actFind").trigger();
        // The find dialog is a child window that is left open, not a modal, so it is looked up
        // directly instead of answered through the queue.
        auto* find = editor.findChild<QDialog*>(QStringLiteral("FindDialog"));
        ASSERT_NE(find, nullptr);
        EXPECT_TRUE(find->isVisible());
        EXPECT_TRUE(Field<QLineEdit>(*find, "FindText").text().isEmpty());
        Field<QLineEdit>(*find, "FindText").setText(QStringLiteral("one"));
        Press(*find, "FindNext");
        EXPECT_EQ(text.textCursor().selectionStart(), 0);
        Press(*find, "FindNext");
        // "one two one" has matches at 0 and 8; the third search wraps round to 0.
        EXPECT_EQ(text.textCursor().selectionStart(), 8);
        Press(*find, "FindNext"); // round to the start
        EXPECT_EQ(text.textCursor().selectionStart(), 0);
        EXPECT_EQ(text.textCursor().selectedText(), QStringLiteral("one"));
        Press(editor, "btnCancel");
    });
}

TEST_F(TextNodeEditorTest, DraggingTheRulerMarkersSetsTheIndents) {
    TTextNode* node = InsertTextNode({100, 100, 300, 180}, "{\\rtf1 text\\par}");
    Edit({node}, [](QWidget& editor) {
        QTextEdit& text = Text(editor);
        auto& ruler = Field<TIndentRuler>(editor, "Ruler");
        const auto drag = [&ruler](TRulerMarker marker, int by) {
            // The grip is the middle of the marker. The first-line marker is caught near the top
            // of the ruler and the other markers near the bottom, 4 pixels inside either edge.
            const QPoint grip(ruler.MarkerLeft(marker) + TIndentRuler::kMarkerWidth / 2,
                              marker == rmFirstIndent ? 4 : TIndentRuler::kHeight - 4);
            QTest::mousePress(&ruler, Qt::LeftButton, {}, grip);
            QTest::mouseMove(&ruler, grip + QPoint(by, 0));
            QTest::mouseRelease(&ruler, Qt::LeftButton, {}, grip + QPoint(by, 0));
        };
        drag(rmLeftIndent, 40); // 30 points further right
        // The values read as first line, left and right, the same order as the .right check below.
        EXPECT_EQ(IndentsOf(text.textCursor().blockFormat()), (TParaIndents{0, 30, 0}));
        drag(rmFirstIndent, 20); // the first line moves, the others stay
        EXPECT_EQ(IndentsOf(text.textCursor().blockFormat()), (TParaIndents{15, 15, 0}));
        drag(rmRightIndent, -40);
        EXPECT_EQ(IndentsOf(text.textCursor().blockFormat()).right, 30);
        // Markers dropped where they are keep the indents.
        drag(rmLeftIndent, 0);
        EXPECT_EQ(IndentsOf(text.textCursor().blockFormat()), (TParaIndents{15, 15, 30}));
        Press(editor, "btnCancel");
    });
}

// ---- The table picker ----------------------------------------------------------------

TEST(TableSelectTest, MovesOntoTheScreenNearItsEdges) {
    TWPTableSelect picker;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A point 10 pixels from the bottom-right corner would push the picker off the screen, so it
    // is moved until its right and bottom edges sit on the available area's. Near the top-left it
    // stays where it was asked to go.
    picker.PlaceAt(area.bottomRight() - QPoint(10, 10));
    EXPECT_EQ(picker.geometry().right(), area.right());
    EXPECT_EQ(picker.geometry().bottom(), area.bottom());
    picker.PlaceAt(area.topLeft() + QPoint(20, 30));
    EXPECT_EQ(picker.pos(), area.topLeft() + QPoint(20, 30));
}

TEST(TableSelectTest, PressAndReleaseChooseTheSizeUnderThePointer) {
    TWPTableSelect picker;
    picker.show();
    QWidget* grid = picker.findChild<QWidget*>(QStringLiteral("PaintBox1"));
    ASSERT_NE(grid, nullptr);
    const int h = picker.CellSide();
    const struct {
        QPoint at;
        TTableSize size;
    } cases[] = {
        {{h * 3 - 2, h * 2 - 2}, {3, 2}},
        {{h * 3 - h / 2 + 1, h * 2 + h / 2 - 1}, {3, 2}}, // snaps to the nearest line
        {{1, 1}, {1, 1}},                                 // the top-left corner: 1 x 1
    };
    for (const auto& c : cases) {
        picker.show();
        // Resetting the result lets each case show that its own click accepted the picker.
        picker.setResult(-1);
        QTest::mouseClick(grid, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.Size(), c.size) << c.at.x() << "," << c.at.y();
    }
    // The label shows the last case's size, in the picker's own "1 X1" form.
    EXPECT_EQ(picker.findChild<QLabel*>(QStringLiteral("StatusText"))->text(),
              QStringLiteral("1 X1"));
}

TEST(TableSelectTest, DraggingGrowsThePickerAndWaitsForTheNextClick) {
    TWPTableSelect picker;
    picker.show();
    QWidget* grid = picker.findChild<QWidget*>(QStringLiteral("PaintBox1"));
    const int h = picker.CellSide();
    const int startWidth = picker.width();
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(h, h));
    // Pressing and moving the pointer out to column 20 widens the picker. The release only ends
    // the drag, and the later click at the same point accepts 20 x 3.
    for (int column = 2; column <= 20; ++column) {
        QTest::mouseMove(grid, QPoint(column * h, 3 * h));
    }
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(20 * h, 3 * h));
    EXPECT_TRUE(picker.isVisible()); // a drag does not close
    EXPECT_GT(picker.width(), startWidth);
    EXPECT_EQ(picker.Size(), (TTableSize{20, 3}));
    EXPECT_EQ(picker.findChild<QLabel*>(QStringLiteral("StatusText"))->text(),
              QStringLiteral("20 X3"));
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(20 * h, 3 * h));
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.Size(), (TTableSize{20, 3}));
}

TEST(TableSelectTest, KeysAndTheCloseButton) {
    {
        TWPTableSelect picker;
        picker.show();
        QTest::keyClick(&picker, Qt::Key_Escape);
        EXPECT_EQ(picker.result(), QDialog::Rejected);
    }
    {
        TWPTableSelect picker;
        picker.show();
        QTest::keyClick(&picker, Qt::Key_Return);
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        // Return with nothing chosen accepts the default 1 x 1; Escape and Button1 reject.
        EXPECT_EQ(picker.Size(), (TTableSize{1, 1}));
    }
    {
        TWPTableSelect picker;
        picker.show();
        Press(picker, "Button1");
        EXPECT_EQ(picker.result(), QDialog::Rejected);
    }
    // With all three arguments null, SelectTableSize gives a default-constructed size.
    EXPECT_EQ(SelectTableSize(nullptr, nullptr, nullptr), TTableSize{});
}

// ---- A node with a table, a list and a picture -----------------------------------------

// Answers the table picker with a click on the cell of columns x rows.
ModalAnswers::TStep PickTable(int columns, int rows) {
    return [columns, rows](QWidget& modal) {
        auto* picker = qobject_cast<TWPTableSelect*>(&modal);
        ASSERT_NE(picker, nullptr) << modal.objectName().toStdString();
        const int h = picker->CellSide();
        // Clicks 2 pixels inside the bottom-right corner of the wanted cell, like the first case
        // of the picker test, so columns 3 and rows 2 give a 3 x 2 table.
        QTest::mouseClick(picker->findChild<QWidget*>(QStringLiteral("PaintBox1")), Qt::LeftButton,
                          {}, QPoint(columns * h - 2, rows * h - 2));
    };
}

TEST_F(TextNodeEditorTest, ATableAListAndAPictureAreSavedReopenedAndExported) {
    const QString picture = WorkPath(QStringLiteral("stripes.png"));
    // A 24 x 12 picture, left half red and right half blue, makes the inserted picture easy to see
    // in the grabbed image.
    QImage stripes(24, 12, QImage::Format_RGB32);
    stripes.fill(Qt::red);
    for (int y = 0; y < 12; ++y) {
        for (int x = 12; x < 24; ++x) {
            stripes.setPixel(x, y, qRgb(0, 0, 255));
        }
    }
    ASSERT_TRUE(stripes.save(picture));
    TTextNode* node = InsertTextNode({100, 100, 500, 400});
    Edit({node},
         [](QWidget& editor) {
             QTextEdit& text = Text(editor);
             QTest::keyClicks(&text, QStringLiteral("Heading words"));
             QTest::keyClick(&text, Qt::Key_Return);
             // actNumber starts the bullet list before the item, and the second trigger ends it,
             // so the picture and the table are outside the list.
             EditorAction(editor, "actNumber").trigger();
             QTest::keyClicks(&text, QStringLiteral("bulleted item"));
             QTest::keyClick(&text, Qt::Key_Return);
             EditorAction(editor, "actNumber").trigger();
             EditorAction(editor, "actINSBMP").trigger(); // answered by the file step
             QTest::keyClick(&text, Qt::Key_Return);
             EditorAction(editor, "actTable").trigger(); // answered by the picker step
             // The cursor may not be inside the new table after insertion, so the table is also
             // looked for as the first child frame of the root frame.
             QTextTable* table = text.textCursor().currentTable();
             if (table == nullptr) {
                 table =
                     text.textCursor().document()->rootFrame()->childFrames().isEmpty()
                         ? nullptr
                         : qobject_cast<QTextTable*>(
                               text.textCursor().document()->rootFrame()->childFrames().front());
             }
             ASSERT_NE(table, nullptr);
             EXPECT_EQ(table->rows(), 2);
             EXPECT_EQ(table->columns(), 3);
             table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("cellword"));
             Snapshot(editor);
             Press(editor, "btnOK");
         },
         {ModalAnswers::ChooseFile(picture), PickTable(3, 2)});

    const QByteArray content = Content(*node);
    const QString path = WorkPath(QStringLiteral("text.zov"));
    graph->Document().SaveToFile(path);
    TGraphDocument reopened;
    reopened.LoadFromFile(path);
    auto* again = dynamic_cast<TTextNode*>(reopened.Objects().Items(0));
    ASSERT_NE(again, nullptr);
    // Saving and reopening must keep the payload and the background picture byte for byte.
    EXPECT_EQ(Content(*again), content);
    ASSERT_FALSE(again->Background().IsEmpty());
    EXPECT_EQ(again->Background().Graphic()->Bytes(), node->Background().Graphic()->Bytes());

    // What the content holds, read back.
    QTextDocument document;
    ReadRtf(content, document);
    const QString plain = document.toPlainText();
    for (const char* word : {"Heading words", "bulleted item", "cellword"}) {
        EXPECT_TRUE(plain.contains(QLatin1String(word))) << word;
    }
    // Block 1 is "bulleted item", block 0 being the heading.
    EXPECT_EQ(document.findBlockByNumber(1).textList()->format().style(),
              QTextListFormat::ListDisc);

    // The graph shows the picture of the text: red and blue from the picture, dark text.
    const QImage shown = graph->grab().toImage();
    // The grabbed image is only saved to look at; nothing here checks its colours.
    SaveTestImage(shown, QStringLiteral("text-node-in-graph"));

    // The exported PDF keeps the words as text (kept in the test output to look at).
    const QString pdf = QStringLiteral(ZOV_TEST_OUTPUT "/text-node.pdf");
    reopened.SaveAsPdf(pdf);
    const QString words = PdfText(pdf);
    // PdfText gives a null string when pdftotext is missing, and the test is then skipped instead
    // of failed.
    if (words.isNull()) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    // Single words are checked, since the PDF's text may break lines or cells differently from the
    // payload.
    for (const char* word : {"Heading", "bulleted", "cellword"}) {
        EXPECT_TRUE(words.contains(QLatin1String(word))) << word << " in " << words.toStdString();
    }
}

} // namespace
} // namespace zov::test
