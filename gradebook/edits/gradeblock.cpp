/*
 * Turns grid rectangles into clipboard text and clipboard text into cell changes. CopiedBlock
 * writes display text as tab-separated lines. IsBlock and PastedBlock decide whether and how
 * pasted text is read as rows, and turn each field into wire text. PasteChanges lays those rows
 * over the grid from a given cell and keeps only real changes to editable cells.
 */
#include "gradebook/edits/gradeblock.h"

#include "common/core/ansi.h"
#include "gradebook/grid/stringgridmodel.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Quillon;

using namespace Qt::StringLiterals;

namespace Cortelle {

QString CopiedBlock(const TStringGridModel& cells, const QRect& columnsAndRows)
{
    QByteArray text;
    // Both edges of the rectangle are inclusive: a 1x1 QRect yields one line of one field.
    for (int row = columnsAndRows.top(); row <= columnsAndRows.bottom(); ++row) {
        TCsvRow fields;
        for (int col = columnsAndRows.left(); col <= columnsAndRows.right(); ++col)
            fields.append(Quillon::Ansi::ToDisplay(cells.CellText(col, row)).toUtf8());
        text += CsvLine(fields, '\t');
    }
    return QString::fromUtf8(text);
}

namespace {

// A column of decimal-comma numbers ("8,5" on each line) is not comma-separated text.
bool DecimalCommaColumn(const QString& text)
{
    // Matches lines such as "8,5" or "-3,25". Blank lines are skipped, and a text made only of
    // blank lines is not such a column.
    static const QRegularExpression number(uR"(^\s*[-+]?\d+,\d+\s*$)"_s);
    bool any = false;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!number.match(trimmed).hasMatch())
            return false;
        any = true;
    }
    return any;
}

} // namespace

bool IsBlock(const QString& text)
{
    qsizetype end = text.size();
    // Trailing line breaks are stripped first, so "8,5\n", as a spreadsheet copies a single cell,
    // counts as one text and not as a block.
    while (end > 0 && (text[end - 1] == u'\n' || text[end - 1] == u'\r'))
        --end;
    const QStringView body = QStringView(text).left(end);
    return body.contains(u'\t') || body.contains(u'\n') || body.contains(u'\r');
}

QList<TCsvRow> PastedBlock(const QString& text, qsizetype maxRows, qsizetype maxCols)
{
    // Example: "8,5\n9,25" reads as one column of two rows, while "8,5\n9" reads as
    // comma-separated text, giving "8" and "5" on the first row.
    const char separator = text.contains(u'\t') || DecimalCommaColumn(text) ? '\t' : ',';
    QList<TCsvRow> rows = ReadCsv(text.toUtf8(), separator, {.MaxRows = maxRows, .MaxFields = maxCols});
    for (TCsvRow& row : rows)
        for (QByteArray& field : row)
            field = Quillon::Ansi::ToWire(QString::fromUtf8(field));
    return rows;
}

QList<TCellChange> PasteChanges(const TStringGridModel& cells, int col, int row, const QList<TCsvRow>& block)
{
    QList<TCellChange> changes;
    // Rows and columns are clipped to what is left of the grid. Example: a grid of ten rows and a
    // five-row block pasted at row 8 give two rows.
    const int rows = static_cast<int>(std::min<qsizetype>(block.size(), cells.RowCount() - row));
    for (int r = 0; r < rows; ++r) {
        const TCsvRow& fields = block[r];
        const int cols = static_cast<int>(std::min<qsizetype>(fields.size(), cells.ColCount() - col));
        for (int c = 0; c < cols; ++c) {
            if (!cells.IsEditable(col + c, row + r))
                continue;
            const QByteArray before = cells.Cells(col + c, row + r);
            if (before != fields[c])
                changes.append({col + c, row + r, before, fields[c]});
        }
    }
    return changes;
}

} // namespace Cortelle
