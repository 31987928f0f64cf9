#pragma once

#include <QByteArray>

namespace Brivane {

class TAttendanceModel;

// The attendance as comma-separated values, UTF-8: a header record, then one record per student
// in roster order, times in ISO 8601. A text that a spreadsheet would take for a formula starts
// with an apostrophe.
QByteArray AttendanceCsv(const TAttendanceModel& attendance);

} // namespace Brivane
