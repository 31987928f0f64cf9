#pragma once

#include <QSortFilterProxyModel>

namespace Brivane {

class TAttendanceModel;

// The attendance sorted by any column and narrowed to one kind of student. Widget-free.
class TAttendanceFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum class TFilter { Everyone, NotSpoken, Absent, AsleepNow };

    explicit TAttendanceFilter(TAttendanceModel& attendance, QObject* parent = nullptr);

    void SetFilter(TFilter filter);
    TFilter Filter() const { return FFilter; }
    // The words of the choice, as the page lists them: "everyone", "has not spoken", ...
    static QString FilterText(TFilter filter);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    TAttendanceModel& FAttendance;
    TFilter FFilter = TFilter::Everyone;
};

} // namespace Brivane
