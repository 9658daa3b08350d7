/*
 * Runs the rich-text editor for a text node. Execute clears the node's plain text and builds the
 * dialog. Load reads the node's RTF payload into the text control and sizes the window from the
 * node. On OK, ApplyToNodes writes the RTF back and renders a metafile picture, both inside one
 * update of the graph. Tool bar actions are built from a table, looked up by name through Action
 * and connected to handlers. RefreshTools mirrors the format at the cursor onto the tools while
 * fUpdating keeps their change signals from reformatting the text. An event filter on the text
 * control claims the formatting keys and turns Tab into moves between table cells.
 */
#include "TextNodeEditor.h"

#include "DialogFields.h"
#include "FindDialog.h"
#include "graph/document/GraphDocument.h"
#include "graph/model/NodeShapes.h"
#include "platform/pictures/Picture.h"
#include "platform/types/Exceptions.h"
#include "platform/types/UpdateBracket.h"
#include "richtext/RtfBuilders.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "ui_TextNodeEditor.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace zov {
namespace {

// The window's height beyond the node's: tool bars, ruler and buttons.
constexpr int kExtraHeight = 175;
// Nodes wider than this widen the window, so lines break in the editor where they
// do in the node.
constexpr int kDesignTextWidth = 470;
// Added to a wide node's width to get the window width; a node 600 wide gives a window 610 wide
// before the screen bound applies.
constexpr int kExtraWidth = 10;

// The editor's actions, in the order of the tool bars; "|" starts tool bar 2.
struct TActionRow {
    const char* name;
    const char* caption;
    const char* icon;
    bool checkable;
    // Null for actions whose slots need an argument; CreateActions connects those separately with
    // lambdas.
    void (TTextNodeP::*handler)();
};

} // namespace

TTextNodeP::TTextNodeP(QWidget* parent) : QDialog(parent), fUi(std::make_unique<Ui::TTextNodeP>()) {
    fUi->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25); // 11 pixels
    // This font applies to text that sets no family or size of its own, and RefreshTools falls
    // back to it for the font boxes.
    fUi->RRE->document()->setDefaultFont(font);
    // Lets eventFilter see the text control's keys before the control handles them.
    fUi->RRE->installEventFilter(this);
    // The order matters: actions must exist before ArrangeToolBars places them by name, because
    // Action returns null for a name not yet created.
    CreateActions();
    ArrangeToolBars();
    ConnectTools();
    InitCaption();
}

TTextNodeP::~TTextNodeP() = default;

void TTextNodeP::InitCaption() {
    setWindowTitle(QStringLiteral("Text"));
}

bool TTextNodeP::Execute(const TGraphObjectList& nodes, QWidget* owner) {
    if (nodes.Count() == 0) {
        return false;
    }
    // Only the first object is edited; if it is not a TTextNode, nothing happens and false is
    // returned.
    auto* node = dynamic_cast<TTextNode*>(nodes.Items(0));
    if (node == nullptr) {
        return false;
    }
    node->SetText(QString()); // the content is the rich text alone, whatever the answer
    TTextNodeP editor(owner);
    editor.Load(*node);
    if (editor.exec() != QDialog::Accepted) {
        return false;
    }
    editor.ApplyToNodes();
    return true;
}

void TTextNodeP::Load(TTextNode& node) {
    fNode = &node;
    QTextDocument& document = *fUi->RRE->document();
    const TMemoryStream& content = node.Payload();
    if (content.Size() > 0) {
        // An empty payload keeps the empty default document. Otherwise the RTF replaces it and the
        // load is removed from the undo stack, so Undo cannot empty the loaded text.
        ReadRtf(content.Bytes(), document);
        document.clearUndoRedoStacks();
        fUi->RRE->moveCursor(QTextCursor::Start);
    }
    // The stream is rewound even for empty content, so later readers start at its beginning.
    node.Payload().SetPosition(0);
    // Computed in 64 bits and capped at QWIDGETSIZE_MAX, so a very large node height cannot
    // overflow int; a node 200 high gives a window 375 high.
    QSize size(width(), static_cast<int>(std::min<int64_t>(int64_t{node.Height()} + kExtraHeight,
                                                           QWIDGETSIZE_MAX)));
    // Nodes up to 470 wide keep the designed window width and wrap at the widget's width. Wider
    // nodes widen the window and wrap at exactly the node's width.
    if (node.Width() > kDesignTextWidth) {
        size.setWidth(static_cast<int>(
            std::min<int64_t>(int64_t{node.Width()} + kExtraWidth, QWIDGETSIZE_MAX)));
        // The node's own width, not what the frame and margins leave of the window's.
        fUi->RRE->setLineWrapMode(QTextEdit::FixedPixelWidth);
        fUi->RRE->setLineWrapColumnOrWidth(node.Width());
    } else {
        fUi->RRE->setLineWrapMode(QTextEdit::WidgetWidth);
    }
    // Never beyond the screen, however large the node.
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    // Bounded in both width and height by the available area of the screen.
    resize(size.boundedTo(screen->availableGeometry().size()));
}

bool TTextNodeP::ApplyToNodes() {
    // Load was never called, so there is no node to write to.
    if (fNode == nullptr) {
        return false;
    }
    TTextNode& node = *fNode;
    const QTextDocument& document = *fUi->RRE->document();
    bool drawn = true;
    QString failure;
    // Content and picture change inside one update of the owning graph. DocumentOf throws before
    // anything is written if the node has no graph.
    WithUpdate(DocumentOf(node), [&] {
        const QByteArray rtf = WriteRtf(document);
        TMemoryStream& content = node.Payload();
        // Clearing first makes the new RTF replace the old bytes completely, rather than overwrite
        // them in part.
        content.Clear();
        content.Write(rtf.constData(), rtf.size());
        content.SetPosition(0);
        // Only the drawing is guarded. The RTF is already stored, so a failure leaves the new text
        // with the old picture.
        try {
            const QByteArray metafile =
                RenderToMetafile(document, QSize(node.Width(), node.Height()));
            TPicture picture;
            picture.SetGraphic(QStringLiteral("TMetafile"), metafile);
            node.SetBackground(picture);
        } catch (const Exception& e) {
            drawn = false;
            failure = e.Message();
        } catch (const std::bad_alloc&) {
            drawn = false;
            failure = QStringLiteral("Not enough memory.");
        }
    });
    // The warning comes after the update has ended, so the graph is not held in an update while
    // the message box waits.
    if (!drawn) {
        QMessageBox::warning(parentWidget(), windowTitle(),
                             QStringLiteral("The text was stored, but its picture could not be "
                                            "drawn: %1")
                                 .arg(failure));
    }
    return drawn;
}

QAction* TTextNodeP::Action(const char* name) const {
    // An unknown name gives a null pointer from QHash::value.
    return fActions.value(QString::fromLatin1(name));
}

void TTextNodeP::CreateActions() {
    // Rows with a null handler get their connections further below, since their slots take
    // arguments.
    static const TActionRow kRows[] = {
        {"actFind", "Suche", "find", false, &TTextNodeP::Find},
        {"actUndo", "Undo", "undo", false, &TTextNodeP::Undo},
        {"actBold", "Fett", "bold", true, &TTextNodeP::ToggleBold},
        {"actItalic", "Kursiv", "italic", true, &TTextNodeP::ToggleItalic},
        {"actUnderline", "Unterstrichen", "underline", true, &TTextNodeP::ToggleUnderline},
        {"actAlignLeft", "Links", "align-left", true, nullptr},
        {"actAlignCenter", "Zentriert", "align-center", true, nullptr},
        {"actAlignRight", "Rechts", "align-right", true, nullptr},
        {"actAlignJustify", "Block", "align-justify", true, nullptr},
        {"actTable", "actTable", "table", false, &TTextNodeP::InsertTable},
        {"actNumber", "Nummerrieren", "bullets", true, nullptr},
        {"actEINS", "Nummern", "numbers", true, nullptr},
        {"actINCLeftIdent", "nach links Einrücken", "indent-less", false, &TTextNodeP::IndentLeft},
        {"actINCRightIdent", "nach Rechts einrücken", "indent-more", false,
         &TTextNodeP::IndentRight},
        {"act10LINE", "Einzeilig", "spacing-1", true, nullptr},
        {"act15LINE", "1,5 Zeilig", "spacing-15", true, nullptr},
        {"act20LINE", "2 Zeilig", "spacing-2", true, nullptr},
        {"actINSBMP", "INS BMP", "picture", false, &TTextNodeP::InsertPicture},
    };
    for (const TActionRow& row : kRows) {
        // The icon path is built from the row's icon name, so "bold" gives
        // ":/text-editor/text-bold.svg". Each action is a child of the dialog, which deletes it.
        auto* action = new QAction(
            QIcon(QStringLiteral(":/text-editor/text-%1.svg").arg(QLatin1String(row.icon))),
            QString::fromUtf8(row.caption), this);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setCheckable(row.checkable);
        if (row.handler != nullptr) {
            connect(action, &QAction::triggered, this, row.handler);
        }
        // Keyed by object name, which is how Action finds them.
        fActions.insert(action->objectName(), action);
    }
    const struct {
        const char* name;
        Qt::Alignment alignment;
    } alignments[] = {{"actAlignLeft", Qt::AlignLeft},
                      {"actAlignCenter", Qt::AlignHCenter},
                      {"actAlignRight", Qt::AlignRight},
                      {"actAlignJustify", Qt::AlignJustify}};
    for (const auto& a : alignments) {
        // Each lambda captures its own alignment by value, so the four buttons stay distinct after
        // the loop ends.
        connect(Action(a.name), &QAction::triggered, this,
                [this, alignment = a.alignment] { SetAlignment(alignment); });
    }
    const struct {
        const char* name;
        int percent;
    } spacings[] = {{"act10LINE", 100}, {"act15LINE", 150}, {"act20LINE", 200}};
    for (const auto& s : spacings) {
        connect(Action(s.name), &QAction::triggered, this,
                [this, percent = s.percent] { SetLineSpacing(percent); });
    }
    // The trigger has already flipped the checkable action, and ToggleList reads that new state to
    // decide between making a list and removing it.
    connect(Action("actNumber"), &QAction::triggered, this,
            [this] { ToggleList(Action("actNumber"), QTextListFormat::ListDisc); });
    connect(Action("actEINS"), &QAction::triggered, this,
            [this] { ToggleList(Action("actEINS"), QTextListFormat::ListDecimal); });
}

void TTextNodeP::ArrangeToolBars() {
    QToolBar* first = fUi->ToolBar1;
    first->addAction(Action("actFind"));
    first->addAction(Action("actUndo"));
    first->addWidget(fUi->FontName);
    first->addWidget(fUi->FontSize);
    first->addWidget(fUi->FontColor);
    for (const char* name : {"actBold", "actItalic", "actUnderline", "actAlignLeft",
                             "actAlignCenter", "actAlignRight", "actAlignJustify"}) {
        first->addAction(Action(name));
    }
    QToolBar* second = fUi->ToolBar2;
    for (const char* name :
         {"actTable", "actNumber", "actEINS", "actINCLeftIdent", "actINCRightIdent", "act10LINE",
          "act15LINE", "act20LINE", "actINSBMP"}) {
        second->addAction(Action(name));
    }
    second->addWidget(fUi->BackgroundColor);
    // White is the colour shown for text without a background, matching the fallback in
    // RefreshTools.
    fUi->BackgroundColor->SetSelected(clWhite);
}

void TTextNodeP::ConnectTools() {
    QTextEdit* editor = fUi->RRE;
    // Both signals are needed: a cursor move changes the paragraph, and a format change can happen
    // without the cursor moving.
    connect(editor, &QTextEdit::cursorPositionChanged, this, &TTextNodeP::RefreshTools);
    connect(editor, &QTextEdit::currentCharFormatChanged, this, &TTextNodeP::RefreshTools);
    connect(fUi->FontName, &QFontComboBox::currentFontChanged, this, &TTextNodeP::FontNameChanged);
    // A font picked from the list, like a colour chosen, gives the keys back to the text:
    // letters typed next must not pick another entry, nor Enter close the editor.
    connect(fUi->FontName, &QComboBox::activated, fUi->RRE, qOverload<>(&QWidget::setFocus));
    // Both font boxes are set by RefreshTools; their handlers return early while fUpdating is set.
    connect(fUi->FontSize, &QSpinBox::valueChanged, this, &TTextNodeP::FontSizeChanged);
    connect(fUi->FontColor, &TColorBox::ColorChanged, this, &TTextNodeP::FontColorChanged);
    connect(fUi->BackgroundColor, &TColorBox::ColorChanged, this,
            &TTextNodeP::BackgroundColorChanged);
    connect(fUi->Ruler, &TIndentRuler::MarkerDropped, this, &TTextNodeP::RulerDropped);
}

void TTextNodeP::showEvent(QShowEvent* event) {
    // The base class runs first, so the dialog is visible before its tools are filled.
    QDialog::showEvent(event);
    {
        // Only shown: the box holds what the machine substitutes for a missing Arial,
        // which must not become the text's family.
        const QScopedValueRollback showing(fUpdating, true);
        fUi->FontName->setCurrentFont(QFont(QStringLiteral("Arial")));
    }
    // Runs after the rollback has cleared fUpdating, so the box then shows the family at the
    // cursor.
    RefreshTools();
    fUi->RRE->setFocus();
}

namespace {

// Ctrl+B, Ctrl+I, Ctrl+U and Ctrl+S: the editor's own keys.
bool IsFormattingKey(const QKeyEvent& key) {
    // The keypad flag is ignored; any other modifier beside Ctrl, such as Shift or Alt, makes the
    // key an ordinary one.
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
           (key.key() == Qt::Key_B || key.key() == Qt::Key_I || key.key() == Qt::Key_U ||
            key.key() == Qt::Key_S);
}

} // namespace

bool TTextNodeP::MoveToCell(bool forward) {
    QTextCursor cursor = fUi->RRE->textCursor();
    QTextTable* table = cursor.currentTable();
    if (table == nullptr) {
        return false;
    }
    const QTextTableCell cell = table->cellAt(cursor);
    int row = cell.row();
    int column = cell.column();
    if (forward) {
        // Stepping by the span skips merged cells. In a 3-column table, a cell at column 1
        // spanning 2 gives column 3, which wraps to column 0 of the next row.
        column += cell.columnSpan();
        if (column >= table->columns()) {
            column = 0;
            row += cell.rowSpan();
        }
        // Past the last row one row is appended, so Tab in the last cell opens a new row.
        if (row >= table->rows()) {
            table->appendRows(1);
        }
    } else if (column > 0) {
        // cellAt the column to the left returns the start column of a merged cell, so Shift+Tab
        // lands on the cell's beginning.
        column = table->cellAt(row, column - 1).column();
    } else if (row > 0) {
        row -= 1;
        // From column 0 the move goes to the last cell of the row above. In the top-left cell
        // neither branch applies, and the same cell is selected again.
        column = table->cellAt(row, table->columns() - 1).column();
    }
    const QTextTableCell target = table->cellAt(row, column);
    cursor = target.firstCursorPosition();
    // The anchor stays at the cell's start and the position moves to its end, which selects the
    // whole cell text.
    cursor.setPosition(target.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    fUi->RRE->setTextCursor(cursor);
    return true;
}

void TTextNodeP::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QWidget* focus = focusWidget();
    if (enter && focus != nullptr &&
        (fUi->ToolBar1->isAncestorOf(focus) || fUi->ToolBar2->isAncestorOf(focus))) {
        // Focus goes back to the text and the key is not passed on, so the dialog's default button
        // does not close the editor.
        fUi->RRE->setFocus();
        return;
    }
    // Elsewhere the base class handles the key, where Enter confirms and Escape cancels.
    QDialog::keyPressEvent(event);
}

bool TTextNodeP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fUi->RRE && event->type() == QEvent::ShortcutOverride &&
        IsFormattingKey(*static_cast<QKeyEvent*>(event))) {
        // Claimed before any shortcut of the program (Ctrl+S saves the graph) sees it.
        event->accept();
        return true;
    }
    if (watched == fUi->RRE && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is allowed so that Backtab counts as plain; Ctrl or Alt make the key not plain.
        const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            MoveToCell(key->key() == Qt::Key_Tab)) {
            return true;
        }
        if (IsFormattingKey(*key)) {
            switch (key->key()) {
            case Qt::Key_B:
                // Triggering the action runs the same toggle as the tool button and flips its
                // checked state.
                Action("actBold")->trigger();
                return true;
            case Qt::Key_I:
                Action("actItalic")->trigger();
                return true;
            case Qt::Key_U:
                Action("actUnderline")->trigger();
                return true;
            case Qt::Key_S:
                // Strike-out has no action, so it is toggled directly.
                ToggleStrikeOut();
                return true;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTextNodeP::RefreshTools() {
    // setCurrentFont and setValue below emit change signals; the font handlers return early while
    // this is set.
    fUpdating = true;
    const QTextCursor cursor = fUi->RRE->textCursor();
    const QTextCharFormat chars = fUi->RRE->currentCharFormat();
    const QTextBlockFormat block = cursor.blockFormat();
    // DemiBold or heavier counts as bold, the same threshold ToggleBold uses.
    Action("actBold")->setChecked(chars.fontWeight() >= QFont::DemiBold);
    Action("actItalic")->setChecked(chars.fontItalic());
    Action("actUnderline")->setChecked(chars.underlineStyle() != QTextCharFormat::NoUnderline);
    const Qt::Alignment alignment = block.alignment() & Qt::AlignHorizontal_Mask;
    const bool justify = (alignment & Qt::AlignJustify) == Qt::AlignJustify;
    // Justify takes precedence, and Trailing counts as right. Left is checked when none of the
    // others applies, including an alignment of 0.
    const bool center = !justify && (alignment & Qt::AlignHCenter);
    const bool right = !justify && (alignment & (Qt::AlignRight | Qt::AlignTrailing));
    Action("actAlignJustify")->setChecked(justify);
    Action("actAlignCenter")->setChecked(center);
    Action("actAlignRight")->setChecked(right);
    Action("actAlignLeft")->setChecked(!justify && !center && !right);
    const bool proportional = block.lineHeightType() == QTextBlockFormat::ProportionalHeight;
    // The line height is a percentage only under ProportionalHeight, where 150.0 rounds to 150 and
    // checks 1,5. Other height types give 0.
    const int percent = proportional ? static_cast<int>(std::lround(block.lineHeight())) : 0;
    Action("act10LINE")
        ->setChecked(block.lineHeightType() == QTextBlockFormat::SingleHeight || percent == 100);
    Action("act15LINE")->setChecked(percent == 150);
    Action("act20LINE")->setChecked(percent == 200);
    fUi->Ruler->ShowIndents(IndentsOf(block));
    const QStringList families = chars.fontFamilies().toStringList();
    const QFont font = fUi->RRE->document()->defaultFont();
    // The format's first family is shown, or the document's default family when the format names
    // none.
    fUi->FontName->setCurrentFont(QFont(families.isEmpty() ? font.family() : families.front()));
    // fontPointSize is 0 when the format sets none, and then the default size is used. The value
    // is truncated, so 8.25 shows as 8.
    const double points = chars.fontPointSize() > 0 ? chars.fontPointSize() : font.pointSizeF();
    fUi->FontSize->setValue(static_cast<int>(points));
    fUi->FontColor->SetSelected(chars.foreground().style() != Qt::NoBrush
                                    ? FromQColor(chars.foreground().color())
                                    : clBlack);
    fUi->BackgroundColor->SetSelected(chars.background().style() != Qt::NoBrush
                                          ? FromQColor(chars.background().color())
                                          : clWhite);
    const QTextList* list = cursor.currentList();
    const QTextListFormat::Style style =
        list != nullptr ? list->format().style() : QTextListFormat::ListStyleUndefined;
    Action("actNumber")
        ->setChecked(style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                     style == QTextListFormat::ListSquare);
    Action("actEINS")->setChecked(style == QTextListFormat::ListDecimal);
    fUpdating = false;
}

} // namespace zov
