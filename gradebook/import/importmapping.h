#pragma once

#include "common/core/studentlist.h"
#include "common/csv/csvtable.h"
#include "gradebook/edits/gradeblock.h"
#include "gradebook/import/importfile.h"

#include <QList>
#include <QString>

namespace Cortelle {

class TStringGridModel;

// Which file column says what. Students are found by identifier when IdColumn is set, else by
// first and last name (blanks around and letter case ignored). GradeSource[j] is the file column
// for grade column j, or -1.
struct TImportMapping
{
    bool HeaderLine = true; // the first line names the columns and is no student
    int IdColumn = -1;
    int FirstNameColumn = -1;
    int LastNameColumn = -1;
    QList<int> GradeSource;

    bool operator==(const TImportMapping&) const = default;
};

// A first guess from the first line: "ID" or "Student ID", "First Name", "Last Name", and the
// grade columns' own titles, letter case and blanks ignored.
TImportMapping GuessMapping(const Quillon::TCsvRow& firstLine, const QList<QByteArray>& columnTitles);

// A file line whose student is not in the roster.
struct TUnknownStudent
{
    int Line = 0;   // 1 for the file's first line
    QByteArray Key; // the identifier, or first and last name, as the file has them

    bool operator==(const TUnknownStudent&) const = default;
};

struct TImportPreview
{
    QList<TCellChange> Changes; // every cell that would change, in file order
    QList<TUnknownStudent> Unknown;
};

// What the import would do to the grid: an empty file cell leaves the grade as it is; where the
// file names a student twice, the later line wins. Grade column j is grid column firstGradeCol +
// j; the roster's student i is on grid row firstGradeRow + i.
TImportPreview PreviewImport(const TImportFile& file, const TImportMapping& mapping,
                             const TStringGridModel& cells, const Quillon::TStudentList& roster,
                             int firstGradeCol, int firstGradeRow);

} // namespace Cortelle
