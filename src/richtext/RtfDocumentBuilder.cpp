/*
 * Turns the reader's stream of text runs, pictures, paragraph marks and table marks into a
 * QTextDocument through one cursor, collecting each run of one format in fText until a format
 * change, a picture or a mark inserts it. Every public call first runs Place, which enters a table
 * cell (starting a table, rows or columns as needed) or leaves the table. It then runs
 * OpenPendingBlock, which inserts the block that a previous paragraph mark held back. Cell
 * placement reads the shared row definition: StartTable records its column edges, PlaceRow maps
 * each row's cells onto them, and EndRow sets column widths once and applies horizontal and
 * vertical merges. Finish must come last, so the gathered text is inserted and an open table is
 * closed.
 */
#include "RtfDocumentBuilder.h"

#include "RtfFormatState.h"

#include <QTextDocument>
#include <QTextTableFormat>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>

namespace zov {
namespace {

// Puts the list number in the high 32 bits, the level in bits 8 to 15 and the negated style in the
// low byte; e.g. list 3, level 1, style -1 give (3 << 32) | (1 << 8) | 1.
quint64 ListKey(const TRtfListItem& item) {
    // Styles are small negative numbers and levels below 256.
    return (quint64(quint32(item.list)) << 32) | (quint64(quint8(item.level)) << 8) |
           quint8(-item.style);
}

// Every table starts with one-pixel solid black collapsed borders, no space between cells and 4
// pixels of padding; EndRow may later replace the padding with the row's gap.
QTextTableFormat TableFormat() {
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    return format;
}

} // namespace

// The cursor starts at the document's start. rowDefinition is held by reference, so the reader's
// object must outlive the builder, and its contents at the time a table or row starts are what
// place the cells.
TRtfDocumentBuilder::TRtfDocumentBuilder(QTextDocument& document,
                                         const TRtfRowDefinition& rowDefinition)
    : fDocument(document), fCursor(&document), fRowDefinition(rowDefinition) {}

void TRtfDocumentBuilder::AppendText(const QString& text, const QTextCharFormat& format,
                                     bool inTable) {
    // An empty run returns before Place, so it neither opens a cell or pending block nor leaves a
    // table.
    if (text.isEmpty()) {
        return;
    }
    Place(inTable);
    OpenPendingBlock();
    // A run in a new format first inserts the gathered text with the old format; consecutive runs
    // of equal format are simply joined in fText.
    if (format != fFormat) {
        Flush();
        fFormat = format;
    }
    fText += text;
}

void TRtfDocumentBuilder::AppendImage(const QImage& image, QTextImageFormat format, bool inTable) {
    // Names unique in the process, so pictures of one document inserted into another
    // keep their own.
    static std::atomic<quint64> count = 0;
    // Each call takes the next counter value, e.g. the third picture is "rtfpict:3"; the image is
    // registered under that URL and format names it, so the document draws it from its resources.
    const QString name = QStringLiteral("rtfpict:%1").arg(++count);
    fDocument.addResource(QTextDocument::ImageResource, QUrl(name), image);
    format.setName(name);
    Place(inTable);
    OpenPendingBlock();
    // Gathered text is inserted before the picture, so the two stay in reading order.
    Flush();
    fCursor.insertImage(format);
}

// The mark formats the block the cursor is in and only marks a new block as pending; the next
// content opens it, so a document ending here has no trailing empty paragraph.
void TRtfDocumentBuilder::EndParagraph(const QTextBlockFormat& format, const TRtfListItem& item,
                                       bool inTable) {
    Place(inTable);
    OpenPendingBlock();
    Flush();
    FormatBlock(format, item);
    fBlockPending = true;
}

// Unlike EndParagraph, no block is left pending: entering the next cell decides from that cell's
// own cursor position whether a new paragraph is needed. fCell moves on, so later content goes to
// the following cell.
void TRtfDocumentBuilder::EndCell(const QTextBlockFormat& format, const TRtfListItem& item) {
    Place(true);
    OpenPendingBlock();
    Flush();
    FormatBlock(format, item);
    fInCell = false;
    ++fCell;
}

void TRtfDocumentBuilder::EndRow(const TRtfRowDefinition& row) {
    // fRow >= fRowsUsed means EnterCell never ran for this row, so a "\row" without content leaves
    // the table unchanged.
    if (fTable == nullptr || fRow >= fRowsUsed) {
        return; // no cell of this row was read
    }
    Flush();
    // Column widths come from the first completed row only; later rows change merges but not
    // widths.
    if (!fWidthsSet) {
        QTextTableFormat format = fTable->format();
        QList<QTextLength> widths;
        int left = row.left;
        for (const TRtfCellDefinition& cell : row.cells) {
            // Decreasing edges leave a column to the layout.
            const int width = cell.right - left;
            // Example: left 0 and edges 1440 and 2880 give fixed widths of 96 pixels each (1440 /
            // 15). An edge of 1000 after 1440 gives a variable length, and left stays at 1440, so
            // the next width is measured from the furthest edge.
            widths.append(width > 0 ? QTextLength(QTextLength::FixedLength, RtfTwipsToPixels(width))
                                    : QTextLength());
            left = std::max(left, cell.right);
        }
        // One width per column: Qt copies a neighbour's width for each column added
        // later and reads past a shorter list.
        widths.resize(fTable->columns());
        format.setColumnWidthConstraints(widths);
        // A positive gap replaces the default 4-pixel padding; zero or a negative gap keeps it.
        if (row.gap > 0) {
            format.setCellPadding(RtfTwipsToPixels(ClampRtfLength(row.gap)));
        }
        fTable->setFormat(format);
        fWidthsSet = true;
    }
    // Merges wait until the row is complete, since they need the places of all its cells.
    MergeRow(row);
    ++fRow;
    // Per-row state resets, so the next row's first content enters cell 0 afresh, with places
    // computed again from the definition then in force.
    fCell = 0;
    fPlaces.clear();
    fInCell = false;
    fBlockPending = false;
}

void TRtfDocumentBuilder::Finish(const QTextBlockFormat& format, const TRtfListItem& item) {
    Flush();
    // Inside a table the last paragraph already took its format at its cell's end, so leaving the
    // table is all that remains.
    if (fTable != nullptr) {
        LeaveTable();
        return;
    }
    // With a block pending, the last paragraph was already formatted by its mark; otherwise the
    // text after the last mark gets format and item here.
    if (!fBlockPending) {
        FormatBlock(format, item);
    }
}

void TRtfDocumentBuilder::Place(bool inTable) {
    // Content in a table enters a cell only once per cell, until EndCell or EndRow clears fInCell;
    // content outside a table first closes any open table.
    if (inTable) {
        if (!fInCell) {
            EnterCell();
        }
    } else if (fTable != nullptr) {
        LeaveTable();
    }
}

void TRtfDocumentBuilder::EnterCell() {
    // Text gathered for the previous position is inserted there before the cursor moves.
    Flush();
    if (fTable == nullptr) {
        StartTable();
    }
    // First content of a new row. Example with 4 columns: row 2500 needs 2501 × 4 = 10004 cells,
    // more than kMaxTableCells, so the current table is closed and a new one starts at row 0.
    if (fRow >= fRowsUsed) {
        if ((fRow + 1) * fTable->columns() > kMaxTableCells) {
            LeaveTable();
            StartTable();
        } else if (fRow >= fTable->rows()) {
            // Rows come in growing batches: each insertion lays out the whole grid
            // again, so one at a time would take quadratic time.
            const int room = kMaxTableCells / fTable->columns() - fTable->rows();
            // Example: with 4 columns and 8 rows, room is 10000 / 4 − 8 = 2492, so 8 rows are
            // added and the table doubles; the max keeps the batch at least one row.
            fTable->appendRows(std::max(1, std::min(fTable->rows(), room)));
        }
        fRowsUsed = fRow + 1;
    }
    if (fCell == 0) {
        // PlaceRow runs at the row's first cell, so the definition current then places all of the
        // row's cells.
        PlaceRow();
    }
    const TPlace place = PlaceOf(fCell);
    const int columns = fTable->columns();
    // Columns grow to hold the cell's span, but not past the row definition's cell limit nor a
    // total of kMaxTableCells; when growth is refused, the next line puts the cell in the last
    // column.
    const int wanted = std::min(place.column + place.span, int{TRtfRowDefinition::kMaxCells});
    if (wanted > columns && fRowsUsed * wanted <= kMaxTableCells) {
        fTable->appendColumns(wanted - columns);
    }
    const int column = std::min(place.column, fTable->columns() - 1);
    // A cell met again (beyond the bounds, or covered by a merge) gets a new paragraph.
    const QTextTableCell cell = fTable->cellAt(fRow, column);
    fCursor = cell.lastCursorPosition();
    // A fresh cell's first and last positions coincide, so content goes straight in; a cell that
    // already holds content gets a new block first through OpenPendingBlock.
    fBlockPending = cell.firstCursorPosition() != fCursor;
    fInCell = true;
    // Lists do not continue from one cell into another.
    fLists.clear();
}

void TRtfDocumentBuilder::StartTable() {
    fBlockPending = false;
    // The table is inserted at the cursor with one cell; EnterCell adds rows and columns as
    // content arrives.
    fTable = fCursor.insertTable(1, 1, TableFormat());
    fRow = 0;
    fRowsUsed = 0;
    fCell = 0;
    fWidthsSet = false;
    fDownStart.clear();
    fEdges.clear();
    // Only strictly increasing right edges are kept; e.g. cell edges 1440, 2880, 2000, 4320 give
    // the columns 1440, 2880, 4320.
    int last = std::numeric_limits<int>::min();
    for (const TRtfCellDefinition& cell : fRowDefinition.cells) {
        if (cell.right > last) {
            fEdges.push_back(cell.right);
            last = cell.right;
        }
    }
}

void TRtfDocumentBuilder::LeaveTable() {
    Flush();
    // Rows appended ahead of need are removed, keeping at least one; e.g. 16 rows with 9 used
    // removes rows 9 to 15.
    if (fTable->rows() > fRowsUsed) {
        fTable->removeRows(std::max(fRowsUsed, 1), fTable->rows() - std::max(fRowsUsed, 1));
    }
    // The cursor moves to the block after the table, where any following content goes.
    fCursor = fTable->lastCursorPosition();
    fCursor.movePosition(QTextCursor::NextBlock);
    fTable = nullptr;
    fInCell = false;
    fBlockPending = false;
    fLists.clear();
}

void TRtfDocumentBuilder::PlaceRow() {
    // The cells line up with the table's columns when each ends at a column's edge;
    // a cell that ends further right spans the columns in between.
    constexpr int kTolerance = 20; // twips: writers round edges differently
    // Example with edges 1440, 2880, 4320: cells ending at 1440 and 4330 get places {0, 1} and {1,
    // 2}. A first cell ending at 2000 stops after column 0, 560 twips off, more than the
    // tolerance, so all places are dropped.
    fPlaces.clear();
    int column = 0;
    for (const TRtfCellDefinition& cell : fRowDefinition.cells) {
        const int first = column;
        while (static_cast<size_t>(column) < fEdges.size() &&
               fEdges[static_cast<size_t>(column)] <= cell.right + kTolerance) {
            ++column;
        }
        // column == first means no remaining edge lies within the cell's right edge, so the cell
        // would cover no column.
        if (column == first ||
            std::abs(fEdges[static_cast<size_t>(column - 1)] - cell.right) > kTolerance) {
            fPlaces.clear(); // they do not: a cell to a column
            return;
        }
        fPlaces.push_back({first, column - first});
    }
}

TRtfDocumentBuilder::TPlace TRtfDocumentBuilder::PlaceOf(int cell) const {
    // Without places, cell n is column n.
    if (fPlaces.empty()) {
        return {cell, 1};
    }
    if (static_cast<size_t>(cell) < fPlaces.size()) {
        return fPlaces[static_cast<size_t>(cell)];
    }
    // Cells past the defined ones follow the last place at one column each; places {0, 1} and {1,
    // 2} put cell 3 at column 1 + 2 + 3 − 2 = 4.
    const TPlace& last = fPlaces.back();
    return {last.column + last.span + cell - static_cast<int>(fPlaces.size()), 1};
}

void TRtfDocumentBuilder::MergeRow(const TRtfRowDefinition& row) {
    const int columns = fTable->columns();
    const int count = static_cast<int>(row.cells.size());
    // A cell followed by "continue" cells is merged with them into one span, cut at the table's
    // width; e.g. places {0, 1} and {1, 2} with the second continuing give a span of 3 from column
    // 0.
    for (int cell = 0; cell < count;) {
        int end = cell + 1;
        while (end < count && row.cells[end].across == rmContinue) {
            ++end;
        }
        const TPlace first = PlaceOf(cell);
        const TPlace last = PlaceOf(end - 1);
        const int span = std::min(last.column + last.span, columns) - first.column;
        if (span > 1) {
            fTable->mergeCells(fRow, first.column, 1, span);
        }
        cell = end;
    }
    // New columns start with no vertical merge open (-1).
    fDownStart.resize(static_cast<size_t>(columns), -1);
    for (int cell = 0; cell < count; ++cell) {
        const int column = PlaceOf(cell).column;
        // Places only move right, so once one lies past the last column every later one does too.
        if (column >= columns) {
            break;
        }
        int& start = fDownStart[static_cast<size_t>(column)];
        switch (row.cells[cell].down) {
        case rmFirst:
            start = fRow;
            break;
        // A continuing cell merges from the start row down to this one, keeping the start cell's
        // column span; e.g. a merge begun in row 2 covers 3 rows at row 4. Without a start the
        // cell stays alone.
        case rmContinue:
            if (start >= 0) {
                const int span = fTable->cellAt(start, column).columnSpan();
                fTable->mergeCells(start, column, fRow - start + 1, span);
            }
            break;
        case rmNone:
            // A cell that is not merged closes any merge open in its column.
            start = -1;
            break;
        }
    }
}

void TRtfDocumentBuilder::FormatBlock(const QTextBlockFormat& format, const TRtfListItem& item) {
    // A paragraph outside any list ends every list in progress, so a later item with the same key
    // starts a new QTextList.
    if (item.style == QTextListFormat::ListStyleUndefined) {
        fCursor.setBlockFormat(format);
        fLists.clear();
        return;
    }
    // The list's indent of level + 1 places the item (level 0 is indent 1).
    QTextBlockFormat itemFormat = format;
    itemFormat.clearProperty(QTextFormat::BlockLeftMargin);
    itemFormat.clearProperty(QTextFormat::TextIndent);
    fCursor.setBlockFormat(itemFormat);
    QTextListFormat listFormat;
    listFormat.setStyle(item.style);
    listFormat.setIndent(item.level + 1);
    if (item.prefix) {
        listFormat.setNumberPrefix(*item.prefix);
    }
    if (item.suffix) {
        listFormat.setNumberSuffix(*item.suffix);
    }
    QPointer<QTextList>& list =
        fLists[{ListKey(item), item.prefix, item.suffix}]; // "(1)" and "1." are two lists
    // operator[] holds a null pointer for a new key, and QPointer turns null if the QTextList was
    // deleted; in both cases a new list is created from the current block.
    if (list) {
        list->add(fCursor.block());
        return;
    }
    list = fCursor.createList(listFormat);
}

void TRtfDocumentBuilder::Flush() {
    if (!fText.isEmpty()) {
        fCursor.insertText(fText, fFormat);
        fText.clear();
    }
}

void TRtfDocumentBuilder::OpenPendingBlock() {
    if (fBlockPending) {
        // A clean format, so the new block does not join the last one's list.
        fCursor.insertBlock(QTextBlockFormat());
        fBlockPending = false;
    }
}

} // namespace zov
