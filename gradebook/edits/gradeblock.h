#pragma once

#include "common/csv/csvtable.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

namespace Cortelle {

class TStringGridModel;

// One cell's text before and after an edit (grid column and row).
struct TCellChange
{
    int Col = 0;
    int Row = 0;
    QByteArray Before;
    QByteArray After;

    bool operator==(const TCellChange&) const = default;
};

} // namespace Cortelle

Q_DECLARE_TYPEINFO(Cortelle::TCellChange, Q_RELOCATABLE_TYPE);

namespace Cortelle {

// The cells of a rectangle (grid columns left to right, rows top to bottom) as a spreadsheet takes
// them from the clipboard: tab-separated, one line per row, a cell with a tab, quote or line break
// in quotes.
QString CopiedBlock(const TStringGridModel& cells, const QRect& columnsAndRows);

// Whether clipboard text is a block of cells rather than one text: it holds a tab or a line break
// before its end.
bool IsBlock(const QString& text);

// Clipboard text as rows of wire texts: tab-separated when it holds a tab, comma-separated
// otherwise, save a column of decimal-comma numbers. Only what can land is kept: maxRows rows of
// maxCols cells.
QList<Quillon::TCsvRow> PastedBlock(const QString& text, qsizetype maxRows, qsizetype maxCols);

// The block laid with its first cell at (col, row): cells that fall outside the grid or on a cell
// the teacher cannot edit (names, addresses, titles) are left out, and so are cells that keep
// their text.
QList<TCellChange> PasteChanges(const TStringGridModel& cells, int col, int row,
                                const QList<Quillon::TCsvRow>& block);

} // namespace Cortelle
