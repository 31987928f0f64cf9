/*
 * Turns the grade grid into a table and writes it out as CSV or as a workbook. GradeTable copies
 * the grid cells and drops the group-title row when every cell of it is empty. GradeCsv encodes
 * the table as text, and SaveGradeFile picks the format from the suffix of the path.
 */
#include "gradebook/saveas/gradefiles.h"

#include "common/core/ansi.h"
#include "common/core/error.h"
#include "common/csv/csvtable.h"
#include "gradebook/export/workbookwriter.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/stats/gradestats.h"

#include <QFileInfo>
#include <QSaveFile>

using namespace Quillon;

using namespace Qt::StringLiterals;

namespace Cortelle {

TGradeTable GradeTable(const TStringGridModel& cells, int firstGradeCol, int headerRows)
{
    const int cols = cells.ColCount();
    bool groupTitles = false;
    // Row 0 holds the group titles; one non-empty cell is enough to keep the row.
    for (int col = 0; col < cols && !groupTitles; ++col)
        groupTitles = !cells.CellText(col, 0).isEmpty();
    const int firstRow = groupTitles ? 0 : 1;
    const int rows = std::max(0, cells.RowCount() - firstRow);
    // FirstGradeRow moves up by one when row 0 is dropped: headerRows 2 with no group titles puts
    // the grades from table row 1 on.
    TGradeTable table{ExportBlock(rows, cols), headerRows - firstRow, firstGradeCol};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            table.Block.Set(r, c, cells.Cells(c, r + firstRow));
    return table;
}

QByteArray GradeCsv(const TGradeTable& table)
{
    QByteArray text("\xEF\xBB\xBF");
    for (int r = 0; r < table.Block.Rows(); ++r) {
        TCsvRow fields;
        fields.reserve(table.Block.Cols());
        for (int c = 0; c < table.Block.Cols(); ++c)
            fields.append(Quillon::Ansi::ToDisplay(table.Block.At(r, c)).toUtf8());
        text += CsvLine(fields);
    }
    return text;
}

namespace {

void WriteCsv(const TGradeTable& table, const QString& path)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(GradeCsv(table)) < 0 || !file.commit())
        throw Quillon::Error(u"The file %1 could not be written: %2."_s.arg(path, file.errorString()));
}

} // namespace

void SaveGradeFile(const TGradeTable& table, const QString& path)
{
    if (QFileInfo(path).suffix().compare(u"xlsx"_s, Qt::CaseInsensitive) != 0) {
        WriteCsv(table, path);
        return;
    }
    WriteWorkbook(table.Block, path, [&table](int row, int col) -> std::optional<double> {
        // Headings and name columns are never offered as numbers, so they stay text in the
        // workbook.
        if (row < table.FirstGradeRow || col < table.FirstGradeCol)
            return std::nullopt;
        return GradeNumber(table.Block.At(row, col));
    });
}

} // namespace Cortelle
