/*
 * Builds the attendance export from the attendance model itself, not the sorted and filtered view,
 * so every roster row appears in roster order whatever the page shows. One header line comes from
 * the model's column headers; each row then mirrors the on-screen columns.
 */
#include "console/overview/attendancecsv.h"

#include "common/csv/csvtable.h"
#include "console/overview/attendancemodel.h"
#include "console/overview/overviewtext.h"

namespace Brivane {

namespace {

QByteArray TextField(const QString& text)
{
    // For example, a name "=SUM(A1)" is written as "'=SUM(A1)".
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return '\'' + text.toUtf8();
    return text.toUtf8();
}

QByteArray Number(qint64 value)
{
    return QByteArray::number(value);
}

} // namespace

QByteArray AttendanceCsv(const TAttendanceModel& attendance)
{
    QByteArray out;
    Quillon::TCsvRow header;
    for (int column = 0; column < TAttendanceModel::ColumnCount; ++column)
        header << TAttendanceModel::HeaderText(column).toUtf8();
    out += Quillon::CsvLine(header);
    // One clock reading serves every row, so all minute counts are computed against the same
    // instant.
    const qint64 now = attendance.Now();
    for (int i = 0; i < attendance.rowCount(); ++i) {
        const TAttendance& row = attendance.Row(i);
        // Minutes are truncated: 119999 ms present gives 1. The expression is empty for an absent
        // student, as in the grid.
        out += Quillon::CsvLine(
            {TextField(row.name), row.Present() ? "yes" : "no", IsoTime(row.firstSeen).toUtf8(),
             IsoTime(row.lastSeen).toUtf8(), Number(row.PresentMs(now) / 60000), Number(row.timesAsleep),
             Number(row.AsleepMs(now) / 60000),
             row.Present() ? TAttendanceModel::StatusText(row.status).toUtf8() : QByteArray(),
             Number(row.publicMessages), Number(row.privateMessages), IsoTime(row.lastMessage).toUtf8()});
    }
    return out;
}

} // namespace Brivane
