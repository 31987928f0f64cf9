/*
 * Turns an import file into changes to the grade grid. GuessMapping proposes which file column
 * holds the identifier, the names and each grade by comparing the file's first line with fixed
 * titles and the grid's column titles. PreviewImport indexes the roster by the chosen student key
 * and feeds the file's text through a CSV reader. For each line whose student it finds, it lists
 * every mapped grade cell whose text differs from the grid; lines naming no roster student are
 * collected apart. Both sides compare through the same Key, so letter case and surrounding blanks
 * never decide a match.
 */
#include "gradebook/import/importmapping.h"

#include "gradebook/grid/stringgridmodel.h"

#include <QHash>

#include <algorithm>
#include <utility>

using namespace Quillon;

namespace Cortelle {

namespace {

// Trims surrounding blanks and lowers the case. When the trimmed text holds no ASCII capital it is
// copied as it stands, saving the lowered copy. Example: " Student ID " gives "student id".
QByteArray Key(QByteArrayView text)
{
    const QByteArrayView trimmed = text.trimmed();
    const bool lower =
        std::none_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return lower ? trimmed.toByteArray() : trimmed.toByteArray().toLower();
}

// The line break between the parts keeps first "Mary Ann", last "Lee" apart from first "Mary",
// last "Ann Lee": one key is "mary ann", break, "lee", the other "mary", break, "ann lee".
QByteArray NameKey(QByteArrayView first, QByteArrayView last)
{
    return Key(first) + '\n' + Key(last);
}

} // namespace

// Each file column is claimed at most once. It goes to the first match in this order: an
// identifier title while none is set, "first name", "last name", else the first grade column still
// at -1 with the same key. A second "ID" column therefore falls through to the grade titles, and
// blank titles never match.
TImportMapping GuessMapping(const TCsvRow& firstLine, const QList<QByteArray>& columnTitles)
{
    TImportMapping mapping;
    mapping.GradeSource.fill(-1, columnTitles.size());
    for (int col = 0; col < firstLine.size(); ++col) {
        const QByteArray name = Key(firstLine[col]);
        if ((name == "id" || name == "student id" || name == "studentid") && mapping.IdColumn < 0)
            mapping.IdColumn = col;
        else if (name == "first name" && mapping.FirstNameColumn < 0)
            mapping.FirstNameColumn = col;
        else if (name == "last name" && mapping.LastNameColumn < 0)
            mapping.LastNameColumn = col;
        else
            for (int j = 0; j < columnTitles.size(); ++j)
                if (mapping.GradeSource[j] < 0 && Key(columnTitles[j]) == name && !name.isEmpty()) {
                    mapping.GradeSource[j] = col;
                    break;
                }
    }
    return mapping;
}

TImportPreview PreviewImport(const TImportFile& file, const TImportMapping& mapping,
                             const TStringGridModel& cells, const Quillon::TStudentList& roster,
                             int firstGradeCol, int firstGradeRow)
{
    TImportPreview preview;
    const bool byId = mapping.IdColumn >= 0;
    // Without an identifier column both name columns are needed; otherwise the preview comes back
    // empty.
    if (!byId && (mapping.FirstNameColumn < 0 || mapping.LastNameColumn < 0))
        return preview;
    // QHash::insert replaces a key already present, so of two roster students with the same key
    // the later one is found.
    QHash<QByteArray, int> students;
    students.reserve(roster.Count());
    for (int i = 0; i < roster.Count(); ++i) {
        const Quillon::TStudent& student = *roster.Items(i);
        students.insert(byId ? Key(student.FStudentID) : NameKey(student.FFirstName, student.FLastName), i);
    }
    // A student named on a second line changes cells already listed: only then are they looked up.
    QList<bool> seen(roster.Count(), false);
    // Maps a cell key to its index in Changes. It stays empty until some student is named a second
    // time, because before that no cell can be listed twice.
    QHash<qint64, qsizetype> changeAt;
    // The row goes in the high 32 bits and the column, as unsigned, in the low ones, so a sign
    // never spills into the row: column 3, row 5 gives 5 * 2^32 + 3 = 21474836483.
    const auto cellKey = [](int col, int row) { return (qint64(row) << 32) | quint32(col); };
    qsizetype line = 0;
    TCsvReader reader(
        file.Separator,
        {.MaxRows = file.Limits.MaxRows,
         .MaxFields = file.Limits.MaxColumns,
         .MaxFieldBytes = file.Limits.MaxFieldBytes},
        [&](const TCsvFields& row) {
            // line is counted before the header test, so from here on it is the 1-based number of
            // the current file line.
            if (line++ == 0 && mapping.HeaderLine)
                return;
            const QByteArray key =
                byId ? Key(row.Field(mapping.IdColumn))
                     : NameKey(row.Field(mapping.FirstNameColumn), row.Field(mapping.LastNameColumn));
            const auto student = students.constFind(key);
            if (student == students.cend()) {
                // A blank line reads as one empty field and is passed over without being reported.
                if (!(row.size() == 1 && row[0].isEmpty())) { // blank lines are no students
                    const QByteArray shown = byId ? row.Field(mapping.IdColumn).toByteArray()
                                                  : row.Field(mapping.FirstNameColumn).toByteArray() + ' ' +
                                                        row.Field(mapping.LastNameColumn).toByteArray();
                    preview.Unknown.append({int(line), shown});
                }
                return;
            }
            const int gridRow = firstGradeRow + *student;
            const bool again = std::exchange(seen[*student], true);
            // At the first repeat, every change listed so far is indexed at once; from then on
            // each new change is indexed as it is appended.
            if (again && changeAt.isEmpty())
                for (qsizetype i = 0; i < preview.Changes.size(); ++i)
                    changeAt.insert(cellKey(preview.Changes[i].Col, preview.Changes[i].Row), i);
            for (int j = 0; j < mapping.GradeSource.size(); ++j) {
                const QByteArrayView text = row.Field(mapping.GradeSource[j]);
                if (text.isEmpty())
                    continue;
                const int gridCol = firstGradeCol + j;
                if (again) {
                    const auto known = changeAt.constFind(cellKey(gridCol, gridRow));
                    // The cell is already listed, so only After takes the later line's text;
                    // Before keeps the grid's value.
                    if (known != changeAt.cend()) {
                        preview.Changes[*known].After = text.toByteArray();
                        continue;
                    }
                }
                if (cells.CellText(gridCol, gridRow) == text)
                    continue;
                if (!changeAt.isEmpty())
                    changeAt.insert(cellKey(gridCol, gridRow), preview.Changes.size());
                preview.Changes.append({gridCol, gridRow, cells.Cells(gridCol, gridRow), text.toByteArray()});
            }
        });
    reader.Feed(file.Text);
    reader.Finish();
    // A later line may have put a cell back to what it was.
    if (!changeAt.isEmpty())
        preview.Changes.removeIf([](const TCellChange& change) { return change.Before == change.After; });
    return preview;
}

} // namespace Cortelle
