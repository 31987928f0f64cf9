/*
 * Proxy that sorts the attendance by the model's SortRole, so numeric columns sort by value and
 * names compare without case. It filters by reading each source row straight from the model and
 * testing it against the one current choice.
 */
#include "console/overview/attendancefilter.h"

#include "console/overview/attendancemodel.h"

namespace Brivane {

using namespace Qt::StringLiterals;

TAttendanceFilter::TAttendanceFilter(TAttendanceModel& attendance, QObject* parent)
    : QSortFilterProxyModel(parent), FAttendance(attendance)
{
    setSourceModel(&attendance);
    setSortRole(TAttendanceModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // A changed row is filtered and sorted again by itself, not the whole table.
    setDynamicSortFilter(true);
}

void TAttendanceFilter::SetFilter(TFilter filter)
{
    // An unchanged choice returns early, so the rows are not filtered again for nothing.
    if (filter == FFilter)
        return;
    FFilter = filter;
    // Only the rows are filtered here, so the column filter is left alone.
    invalidateRowsFilter();
}

QString TAttendanceFilter::FilterText(TFilter filter)
{
    switch (filter) {
    case TFilter::NotSpoken:
        return u"has not spoken"_s;
    case TFilter::Absent:
        return u"absent"_s;
    case TFilter::AsleepNow:
        return u"asleep now"_s;
    case TFilter::Everyone:
        break;
    }
    // Everyone, and any value outside the enum, ends up here.
    return u"everyone"_s;
}

bool TAttendanceFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const TAttendance& row = FAttendance.Row(sourceRow);
    switch (FFilter) {
    case TFilter::NotSpoken:
        // Both counters at zero: no public or private message since the last Reset.
        return row.publicMessages == 0 && row.privateMessages == 0;
    case TFilter::Absent:
        return !row.Present();
    case TFilter::AsleepNow:
        return row.Asleep();
    case TFilter::Everyone:
        break;
    }
    return true;
}

} // namespace Brivane
