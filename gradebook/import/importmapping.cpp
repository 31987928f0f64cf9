#include "gradebook/import/importmapping.h"

#include "gradebook/grid/stringgridmodel.h"

#include <QHash>

namespace Cortelle {

namespace {

QByteArray Key(QByteArrayView text)
{
    return text.trimmed().toByteArray().toLower();
}

QByteArray NameKey(QByteArrayView first, QByteArrayView last)
{
    return Key(first) + '\n' + Key(last);
}

QByteArrayView Field(const TCsvRow& row, int col)
{
    return col >= 0 && col < row.size() ? QByteArrayView(row[col]) : QByteArrayView();
}

} // namespace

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

TImportPreview PreviewImport(const QList<TCsvRow>& rows, const TImportMapping& mapping,
                             const TStringGridModel& cells, const Quillon::TStudentList& roster,
                             int firstGradeCol, int firstGradeRow)
{
    TImportPreview preview;
    const bool byId = mapping.IdColumn >= 0;
    if (!byId && (mapping.FirstNameColumn < 0 || mapping.LastNameColumn < 0))
        return preview;
    QHash<QByteArray, int> students;
    students.reserve(roster.Count());
    for (int i = 0; i < roster.Count(); ++i) {
        const Quillon::TStudent& student = *roster.Items(i);
        students.insert(byId ? Key(student.FStudentID) : NameKey(student.FFirstName, student.FLastName), i);
    }
    QHash<qint64, qsizetype> changeAt; // grid cell -> its change in the list
    for (qsizetype line = mapping.HeaderLine ? 1 : 0; line < rows.size(); ++line) {
        const TCsvRow& row = rows[line];
        const QByteArray key =
            byId ? Key(Field(row, mapping.IdColumn))
                 : NameKey(Field(row, mapping.FirstNameColumn), Field(row, mapping.LastNameColumn));
        const auto student = students.constFind(key);
        if (student == students.cend()) {
            if (!(row.size() == 1 && row.first().isEmpty())) { // blank lines are no students
                const QByteArray shown = byId ? Field(row, mapping.IdColumn).toByteArray()
                                              : Field(row, mapping.FirstNameColumn).toByteArray() + ' ' +
                                                    Field(row, mapping.LastNameColumn).toByteArray();
                preview.Unknown.append({int(line + 1), shown});
            }
            continue;
        }
        const int gridRow = firstGradeRow + *student;
        for (int j = 0; j < mapping.GradeSource.size(); ++j) {
            const QByteArrayView text = Field(row, mapping.GradeSource[j]);
            if (mapping.GradeSource[j] < 0 || text.isEmpty())
                continue;
            const int gridCol = firstGradeCol + j;
            const qint64 cell = (qint64(gridRow) << 32) | quint32(gridCol);
            const auto known = changeAt.constFind(cell);
            if (known != changeAt.cend()) {
                preview.Changes[*known].After = text.toByteArray();
                continue;
            }
            const QByteArray before = cells.Cells(gridCol, gridRow);
            if (before == text)
                continue;
            changeAt.insert(cell, preview.Changes.size());
            preview.Changes.append({gridCol, gridRow, before, text.toByteArray()});
        }
    }
    // A later line may have put a cell back to what it was.
    preview.Changes.removeIf([](const TCellChange& change) { return change.Before == change.After; });
    return preview;
}

} // namespace Cortelle
