// The editor's formatting, insertion, find and undo commands.
#include "FindDialog.h"
#include "IndentRuler.h"
#include "TableSelect.h"
#include "TextNodeEditor.h"
#include "graph/model/NodeShapes.h"
#include "platform/types/Exceptions.h"
#include "richtext/RtfBuilders.h"
#include "ui_TextNodeEditor.h"

#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>
#include <QTextList>

namespace zov {
namespace {

// What the picture dialog offers: every format Qt reads.
QString PictureFilter() {
    // Every format Qt can read becomes one pattern; the formats png and jpg give "Pictures (*.png
    // *.jpg);;All files (*)".
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    }
    return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(u' '));
}

} // namespace

void TTextNodeP::MergeCharFormat(const QTextCharFormat& format) {
    // Merges into the selection or, without one, into the format used for what is typed next;
    // properties not set in format stay as they were.
    fUi->RRE->mergeCurrentCharFormat(format);
}

void TTextNodeP::ToggleBold() {
    QTextCharFormat format;
    // DemiBold or heavier turns normal, and anything lighter becomes Bold.
    format.setFontWeight(fUi->RRE->currentCharFormat().fontWeight() >= QFont::DemiBold
                             ? QFont::Normal
                             : QFont::Bold);
    MergeCharFormat(format);
    RefreshTools();
}

void TTextNodeP::ToggleItalic() {
    QTextCharFormat format;
    format.setFontItalic(!fUi->RRE->currentCharFormat().fontItalic());
    MergeCharFormat(format);
    RefreshTools();
}

void TTextNodeP::ToggleUnderline() {
    QTextCharFormat format;
    format.setUnderlineStyle(fUi->RRE->currentCharFormat().underlineStyle() !=
                                     QTextCharFormat::NoUnderline
                                 ? QTextCharFormat::NoUnderline
                                 : QTextCharFormat::SingleUnderline);
    MergeCharFormat(format);
    RefreshTools();
}

void TTextNodeP::ToggleStrikeOut() {
    QTextCharFormat format;
    format.setFontStrikeOut(!fUi->RRE->currentCharFormat().fontStrikeOut());
    // No RefreshTools here, since no tool shows strike-out.
    MergeCharFormat(format);
}

void TTextNodeP::FontNameChanged() {
    // Skipped while the tools are refreshed; otherwise showing the family at the cursor would
    // apply it to the selection again.
    if (fUpdating) {
        return;
    }
    QTextCharFormat format;
    format.setFontFamilies({fUi->FontName->currentFont().family()});
    MergeCharFormat(format);
}

void TTextNodeP::FontSizeChanged() {
    if (fUpdating) {
        return;
    }
    QTextCharFormat format;
    // The box holds whole numbers, so a fractional size at the cursor becomes a whole one once the
    // size is changed.
    format.setFontPointSize(fUi->FontSize->value());
    MergeCharFormat(format);
}

void TTextNodeP::FontColorChanged() {
    QTextCharFormat format;
    format.setForeground(ToQColor(fUi->FontColor->Selected()));
    MergeCharFormat(format);
    // Focus goes back to the text, so the next key types into it rather than into the colour box.
    fUi->RRE->setFocus();
}

void TTextNodeP::BackgroundColorChanged() {
    QTextCharFormat format;
    format.setBackground(ToQColor(fUi->BackgroundColor->Selected()));
    MergeCharFormat(format);
    fUi->RRE->setFocus();
}

void TTextNodeP::SetAlignment(Qt::Alignment alignment) {
    fUi->RRE->setAlignment(alignment);
    RefreshTools();
}

void TTextNodeP::SetLineSpacing(int percent) {
    QTextBlockFormat format;
    // A percentage of the normal line height, so 150 gives one and a half lines. Merging keeps the
    // block's other properties.
    format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    fUi->RRE->textCursor().mergeBlockFormat(format);
    RefreshTools();
}

void TTextNodeP::ToggleList(QAction* action, int style) {
    // Ignored while the tools are refreshed.
    if (fUpdating) {
        return;
    }
    QTextCursor cursor = fUi->RRE->textCursor();
    // One edit block, so a single Undo reverts the whole list change.
    cursor.beginEditBlock();
    if (action->isChecked()) {
        QTextListFormat format;
        format.setStyle(static_cast<QTextListFormat::Style>(style));
        if (QTextList* list = cursor.currentList()) {
            // An existing list keeps its indent and changes only its style, for example from
            // bullets to numbers.
            format.setIndent(list->format().indent());
            list->setFormat(format);
        } else {
            cursor.createList(format);
        }
    } else {
        // Every paragraph the selection touches leaves its list.
        QTextBlock block = fUi->RRE->document()->findBlock(cursor.selectionStart());
        // Taking next() of the last touched block makes the end exclusive; an invalid block at the
        // end of the document also stops the loop.
        const QTextBlock end = fUi->RRE->document()->findBlock(cursor.selectionEnd()).next();
        for (; block.isValid() && block != end; block = block.next()) {
            if (QTextList* list = block.textList()) {
                list->remove(block);
                QTextCursor at(block);
                QTextBlockFormat format = block.blockFormat();
                // The indent is reset so the paragraph does not keep the list's indentation after
                // leaving it.
                format.setIndent(0);
                at.setBlockFormat(format);
            }
        }
    }
    cursor.endEditBlock();
    RefreshTools();
}

namespace {

// Only the indents of the paragraphs the selection touches change.
void MergeIndents(QTextEdit& editor, const TParaIndents& indents) {
    QTextBlockFormat format;
    SetIndents(format, indents);
    editor.textCursor().mergeBlockFormat(format);
}

} // namespace

void TTextNodeP::IndentRight() {
    TParaIndents indents = IndentsOf(fUi->RRE->textCursor().blockFormat());
    // Indents move in steps of 5, and the first line follows the left indent; left 5 with first 8
    // becomes 10 and 10.
    indents.left += 5;
    indents.first = indents.left;
    MergeIndents(*fUi->RRE, indents);
    RefreshTools();
}

void TTextNodeP::IndentLeft() {
    TParaIndents indents = IndentsOf(fUi->RRE->textCursor().blockFormat());
    // A left indent below 5 is left as it is, so it never goes negative.
    if (indents.left < 5) {
        return;
    }
    indents.left -= 5;
    indents.first = indents.left;
    MergeIndents(*fUi->RRE, indents);
    RefreshTools();
}

void TTextNodeP::RulerDropped(TRulerMarker marker) {
    const TParaIndents current = IndentsOf(fUi->RRE->textCursor().blockFormat());
    // The ruler computes the new indents from the dropped marker and the paragraph's current ones.
    MergeIndents(*fUi->RRE, fUi->Ruler->DroppedIndents(marker, current));
    RefreshTools();
}

void TTextNodeP::Undo() {
    fUi->RRE->undo();
}

void TTextNodeP::Find() {
    if (fFind == nullptr) {
        // Created once as a child of the editor and reused later, with its search text cleared
        // each time.
        fFind = new TFindDialog(*fUi->RRE, this);
    }
    fFind->SetSearchText(QString());
    fFind->show();
    fFind->raise();
    fFind->activateWindow();
}

void TTextNodeP::InsertPicture() {
    QFileDialog dialog(this, QStringLiteral("Open"));
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(PictureFilter());
    // Cancel or an empty selection inserts nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString fileName = dialog.selectedFiles().front();
    QImageReader reader(fileName);
    // The size is read from the file's header before decoding, so oversized pictures are refused
    // without being loaded. An unknown size of -1 by -1 passes this check and is caught by the
    // read below.
    const QSize size = reader.size();
    if (size.width() > kMaxRtfBitmapSide || size.height() > kMaxRtfBitmapSide) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("\"%1\" is %2 x %3 pixels; pictures in a text can "
                                            "be at most %4 x %4 pixels.")
                                 .arg(fileName)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(kMaxRtfBitmapSide));
        return;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        QMessageBox::warning(this, windowTitle(),
                             Exception::Format(SInvalidPictureFile, {fileName}));
        return;
    }
    QTextCursor cursor = fUi->RRE->textCursor();
    // The picture goes in as RTF at the cursor, and the moved cursor is set back so typing
    // continues after it.
    InsertRtf(cursor, BitmapToRtf(image));
    fUi->RRE->setTextCursor(cursor);
}

void TTextNodeP::InsertTable() {
    const TTableSize size = SelectTableSize(fUi->ToolBar2, fUi->ToolBar2, fUi->RRE);
    // A zero size means the picker was dismissed. A node is needed because the table takes the
    // node's width.
    if (size.columns > 0 && size.rows > 0 && fNode != nullptr) {
        QTextCursor cursor = fUi->RRE->textCursor();
        InsertRtf(cursor, TableRtf(size.rows, size.columns, fNode->Width()));
        fUi->RRE->setTextCursor(cursor);
    }
}

} // namespace zov
