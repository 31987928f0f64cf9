#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace Quillon {
class TStudent;
class TStudentList;
} // namespace Quillon

namespace Brivane {

class TClassModel;

// Milliseconds since the epoch (UTC): the overview's clock, a test's own where it needs one.
using TOverviewClock = std::function<qint64()>;
TOverviewClock SystemClock();

// What the overview keeps of one student of the roster. Times are milliseconds since the epoch,
// 0 for never.
struct TAttendance
{
    const Quillon::TStudent* student = nullptr;
    QString name; // the display name, cut to one readable line
    int status = 0;
    qint64 firstSeen = 0;
    qint64 lastSeen = 0;
    qint64 presentSince = 0; // while present
    qint64 presentMs = 0;    // of the spans that ended
    int timesAsleep = 0;
    qint64 asleepSince = 0; // while asleep
    qint64 asleepMs = 0;    // of the spans that ended
    int publicMessages = 0;
    int privateMessages = 0;
    qint64 lastMessage = 0;

    bool Present() const { return status != 0; } // ssOffline
    bool Asleep() const { return status == 7; }  // ssAsleep
    qint64 PresentMs(qint64 now) const;
    qint64 AsleepMs(qint64 now) const;
};

// The attendance of the class, one row per student of the roster in roster order, kept as the
// class model tells of statuses and messages. Each change tells the views of its one row; the
// clock's passing is told once for the whole columns it moves. Widget-free.
class TAttendanceModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn : int {
        colName,
        colPresent,
        colFirstSeen,
        colLastSeen,
        colMinutesPresent,
        colTimesAsleep,
        colMinutesAsleep,
        colExpression,
        colPublicMessages,
        colPrivateMessages,
        colLastMessage,
        ColumnCount
    };
    // The value a column sorts by: numbers and times as numbers, names as text.
    static constexpr int SortRole = Qt::UserRole;

    explicit TAttendanceModel(TOverviewClock clock = SystemClock(), QObject* parent = nullptr);

    // Keeps up with the class model's statuses and chat messages of the roster's students.
    void Follow(const TClassModel& model);
    // Rows anew for every student of the roster; those not offline count as present from now.
    void Reset(const Quillon::TStudentList& roster);
    // The student's status as it stands now on the record (arrival, leaving, sleep, expression).
    void StatusSeen(const Quillon::TStudent& student);
    // A message the student sent, public or private to the teacher.
    void MessageSent(const Quillon::TStudent& student, bool toTeacher);
    // The minutes moved on: the columns that count them are told once.
    void Tick();

    const TAttendance& Row(int row) const { return FRows.at(static_cast<std::size_t>(row)); }
    qint64 Now() const { return FClock(); }
    // Common words for a status: "Absent", an expression, "Asleep".
    static QString StatusText(int status);
    static QString HeaderText(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int RowOf(const Quillon::TStudent& student) const;
    QVariant Display(const TAttendance& row, int column) const;
    QVariant SortValue(const TAttendance& row, int column) const;

    TOverviewClock FClock;
    std::vector<TAttendance> FRows;
    QHash<const Quillon::TStudent*, int> FRowOf;
};

} // namespace Brivane
