#pragma once

#include "gradebook/export/exportblock.h"

#include <QByteArray>
#include <QString>

namespace Cortelle {

class TStringGridModel;

// The grade book as a file holds it: the group-title row first when any group title shows, then
// the column headings and one row per student, every grid column; Block row FirstGradeRow and
// column FirstGradeCol on are grades.
struct TGradeTable
{
    ExportBlock Block;
    int FirstGradeRow = 0;
    int FirstGradeCol = 0;
};

// firstGradeCol and headerRows as the grid lays out the grade book.
TGradeTable GradeTable(const TStringGridModel& cells, int firstGradeCol, int headerRows);

// RFC 4180 text: UTF-8 after a byte order mark (spreadsheet programs take the file as UTF-8 only
// then), CR LF line ends, fields quoted where needed; every text as the grid shows it.
QByteArray GradeCsv(const TGradeTable& table);

// Writes the table at path, replacing the file, readable by its owner only: a .xlsx name gives a
// workbook whose numeric grades (a decimal comma too) are numbers and other texts text, any other
// name the CSV text. Throws Quillon::Error when the file cannot be written.
void SaveGradeFile(const TGradeTable& table, const QString& path);

} // namespace Cortelle
