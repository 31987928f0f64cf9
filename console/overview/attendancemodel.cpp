/*
 * Keeps per-student attendance fed by the class model's status and chat signals, and shows it as a
 * table. Reset builds one row per roster student and a pointer-to-row index. StatusSeen and
 * MessageSent look the student up there, skip anyone not in the roster, stamp times from the
 * injected clock and report only the columns of that row they touch. Durations are held as closed
 * spans plus one open span, so they grow between changes, and Tick only asks views to read the
 * minute columns again.
 */
#include "console/overview/attendancemodel.h"

#include "common/core/readabletext.h"
#include "common/core/studentlist.h"
#include "console/link/classmodel.h"
#include "console/overview/overviewtext.h"

#include <QDateTime>

namespace Brivane {

using namespace Quillon;
using namespace Qt::StringLiterals;

TOverviewClock SystemClock()
{
    return [] { return QDateTime::currentMSecsSinceEpoch(); };
}

qint64 TAttendance::PresentMs(qint64 now) const
{
    // Closed spans plus the open one: presentMs 60000, presentSince 100000 and now 190000 give
    // 150000.
    return presentMs + (Present() ? now - presentSince : 0);
}

qint64 TAttendance::AsleepMs(qint64 now) const
{
    return asleepMs + (Asleep() ? now - asleepSince : 0);
}

TAttendanceModel::TAttendanceModel(TOverviewClock clock, QObject* parent)
    : QAbstractTableModel(parent), FClock(std::move(clock))
{
}

void TAttendanceModel::Follow(const TClassModel& model)
{
    // Every status change of a student, including arriving and leaving, goes to StatusSeen.
    connect(&model, &TClassModel::StatusChanged, this, &TAttendanceModel::StatusSeen);
    connect(
        &model, &TClassModel::ChatArrived, this,
        [this](const TStudent* student, const QByteArray&, const QByteArray&, TClassModel::TChatKind kind) {
            // The roster's first student of the name: namesakes are one to the server.
            if (student)
                MessageSent(*student, kind == TClassModel::TChatKind::ToTeacher);
        });
}

void TAttendanceModel::Reset(const TStudentList& roster)
{
    beginResetModel();
    FRows.clear();
    FRowOf.clear();
    FRows.reserve(static_cast<std::size_t>(roster.Count()));
    // Every row starts from the same instant.
    const qint64 now = FClock();
    for (const auto& student : roster) {
        TAttendance row;
        row.student = student.get();
        row.name = ShownName(student->FullName());
        // The index is taken before push_back, so it equals the new row's position.
        FRowOf.insert(student.get(), static_cast<int>(FRows.size()));
        FRows.push_back(row);
        // As if the student had just arrived, from offline, in their status.
        TAttendance& added = FRows.back();
        added.status = ssOffline;
        const int status = student->FStatus;
        // A present student opens a presence span now; an asleep one also counts one sleep and
        // opens a sleep span.
        if (status != ssOffline) {
            added.firstSeen = added.lastSeen = added.presentSince = now;
            if (status == ssAsleep) {
                added.timesAsleep = 1;
                added.asleepSince = now;
            }
        }
        added.status = status;
    }
    endResetModel();
}

int TAttendanceModel::RowOf(const TStudent& student) const
{
    // -1 marks a student not in the roster; both callers then return without changes.
    return FRowOf.value(&student, -1);
}

void TAttendanceModel::StatusSeen(const TStudent& student)
{
    const int at = RowOf(student);
    if (at < 0)
        return;
    TAttendance& row = FRows[static_cast<std::size_t>(at)];
    const qint64 now = FClock();
    const int status = student.FStatus;
    // The old state is read before row.status is overwritten further down, because the transitions
    // depend on it.
    const bool wasPresent = row.Present();
    const bool wasAsleep = row.Asleep();
    const bool present = status != ssOffline;
    const bool asleep = status == ssAsleep;
    if (present && !wasPresent) {
        // firstSeen keeps the first arrival; a return after leaving only restarts presentSince.
        if (row.firstSeen == 0)
            row.firstSeen = now;
        row.presentSince = now;
    } else if (!present && wasPresent) {
        // Leaving closes the open span into the total.
        row.presentMs += now - row.presentSince;
    }
    // lastSeen moves on any change while present, and also on the leaving itself.
    if (present || wasPresent)
        row.lastSeen = now;
    // Sleep is counted once per entry; going from asleep to asleep adds nothing. Leaving while
    // asleep also closes the sleep span.
    if (asleep && !wasAsleep) {
        ++row.timesAsleep;
        row.asleepSince = now;
    } else if (!asleep && wasAsleep) {
        row.asleepMs += now - row.asleepSince;
    }
    row.status = status;
    // Present through Expression covers every column this method can change.
    Q_EMIT dataChanged(createIndex(at, colPresent), createIndex(at, colExpression));
}

void TAttendanceModel::MessageSent(const TStudent& student, bool toTeacher)
{
    const int at = RowOf(student);
    if (at < 0)
        return;
    TAttendance& row = FRows[static_cast<std::size_t>(at)];
    const qint64 now = FClock();
    // The counter is chosen by reference and then incremented.
    ++(toTeacher ? row.privateMessages : row.publicMessages);
    row.lastMessage = now;
    if (row.Present())
        row.lastSeen = now;
    // Last seen through Last message covers lastSeen, both counters and lastMessage.
    Q_EMIT dataChanged(createIndex(at, colLastSeen), createIndex(at, colLastMessage));
}

void TAttendanceModel::Tick()
{
    // The guard is needed because an empty table would give rowCount() - 1 = -1, an invalid index.
    if (!FRows.empty())
        Q_EMIT dataChanged(index(0, colMinutesPresent), index(rowCount() - 1, colMinutesAsleep));
}

int TAttendanceModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: child indexes have no rows.
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TAttendanceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TAttendanceModel::StatusText(int status)
{
    static const QString texts[] = {u"Absent"_s, u"Happy"_s, u"Sad"_s, u"Winking"_s,
                                    u"Crying"_s, u"Yes"_s,   u"No"_s,  u"Asleep"_s};
    // The array is indexed by the status value itself, so it must list the statuses in their
    // numeric order up to ssAsleep. Any other value gives an empty string.
    return status >= 0 && status <= ssAsleep ? texts[status] : QString();
}

QString TAttendanceModel::HeaderText(int column)
{
    static const QString texts[ColumnCount] = {
        u"Name"_s,         u"Present"_s,        u"First seen"_s, u"Last seen"_s,       u"Minutes present"_s,
        u"Times asleep"_s, u"Minutes asleep"_s, u"Expression"_s, u"Public messages"_s, u"Private messages"_s,
        u"Last message"_s};
    return column >= 0 && column < ColumnCount ? texts[column] : QString();
}

QVariant TAttendanceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const TAttendance& row = Row(index.row());
    if (role == Qt::DisplayRole)
        return Display(row, index.column());
    if (role == SortRole)
        return SortValue(row, index.column());
    // Name and expression keep the default alignment; every other column is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() != colName && index.column() != colExpression)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TAttendanceModel::Display(const TAttendance& row, int column) const
{
    switch (column) {
    case colName:
        return row.name;
    case colPresent:
        return row.Present() ? u"Yes"_s : u"No"_s;
    case colFirstSeen:
        return ShownTime(row.firstSeen);
    case colLastSeen:
        return ShownTime(row.lastSeen);
    case colMinutesPresent:
        // The clock is read on each call, so the minutes grow without any change to the row.
        return row.PresentMs(FClock()) / 60000;
    case colTimesAsleep:
        return row.timesAsleep;
    case colMinutesAsleep:
        return row.AsleepMs(FClock()) / 60000;
    case colExpression:
        return row.Present() ? StatusText(row.status) : QString();
    case colPublicMessages:
        return row.publicMessages;
    case colPrivateMessages:
        return row.privateMessages;
    case colLastMessage:
        return ShownTime(row.lastMessage);
    default:
        return {};
    }
}

QVariant TAttendanceModel::SortValue(const TAttendance& row, int column) const
{
    switch (column) {
    case colName:
        return row.name;
    case colPresent:
        return row.Present() ? 1 : 0;
    case colFirstSeen:
        return row.firstSeen;
    case colLastSeen:
        return row.lastSeen;
    case colMinutesPresent:
        // Milliseconds rather than minutes, so students within the same minute still sort apart.
        return row.PresentMs(FClock());
    case colMinutesAsleep:
        return row.AsleepMs(FClock());
    case colExpression:
        // Absent rows sort by -1, so they stay together whatever their last status.
        return row.Present() ? row.status : -1;
    case colLastMessage:
        return row.lastMessage;
    default:
        // Counts fall back to the numbers Display gives.
        return Display(row, column);
    }
}

QVariant TAttendanceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return HeaderText(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace Brivane
