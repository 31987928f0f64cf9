// The class overview's attendance: an hour of class, one line per tick (3600 lines: statuses,
// public and private messages from students picked at random), each handled as the console does
// (the student looked up on the roster, the class model told, the attendance kept from its
// signals). Floor: the same counters in a plain hash keyed by the sender's names, updated inline.
// Both start from the sender's names the line carried; the line's header and fields are read
// alike by either, and left out.
#include "bench/benchapplication.h"
#include "bench/benchtable.h"
#include "common/core/studentlist.h"
#include "console/link/classmodel.h"
#include "console/overview/attendancemodel.h"

#include "console/overview/attendancefilter.h"

#include <QHash>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <vector>

using namespace Brivane;
using Quillon::TStudent;
using Quillon::TStudentList;

namespace {

constexpr int LinesPerHour = 3600;

struct Line
{
    int student;
    enum Kind { Status, Public, Private } kind;
    int status;
};

struct HourOfClass
{
    TStudentList roster;
    std::vector<Line> lines;

    explicit HourOfClass(std::int64_t students)
    {
        for (std::int64_t i = 0; i < students; ++i) {
            TStudent* student = roster.Add();
            student->FFirstName = "First" + QByteArray::number(i);
            student->FLastName = "Last" + QByteArray::number(i);
        }
        QRandomGenerator random(7);
        for (int i = 0; i < LinesPerHour; ++i) {
            const int roll = random.bounded(10);
            lines.push_back({random.bounded(static_cast<int>(students)),
                             roll < 6   ? Line::Status
                             : roll < 9 ? Line::Public
                                        : Line::Private,
                             random.bounded(8)});
        }
    }
};

void Ours(benchmark::State& state)
{
    BenchApplication();
    HourOfClass hour(state.range(0));
    qint64 now = 1;
    TClassModel model(hour.roster);
    TAttendanceModel attendance([&now] { return now; });
    attendance.Follow(model);
    attendance.Reset(hour.roster);
    const QList<QByteArray> text{"a question"};
    for (auto _ : state) {
        for (const Line& line : hour.lines) {
            ++now;
            const TStudent& named = *hour.roster.Items(line.student);
            if (line.kind == Line::Status) {
                if (TStudent* student = hour.roster.FindByName(named.FFirstName, named.FLastName))
                    model.SetStatus(*student, line.status);
            } else {
                // As the chat does: the sender marked online, then the message told.
                const TStudent* student = model.MarkOnline(named.FFirstName, named.FLastName);
                model.ChatRead(student, named.FFirstName, named.FLastName,
                               line.kind == Line::Private ? TClassModel::TChatKind::ToTeacher
                                                          : TClassModel::TChatKind::Public,
                               text);
            }
        }
        benchmark::DoNotOptimize(attendance.Row(0).lastSeen);
    }
}

struct Counters
{
    int status = 0;
    qint64 firstSeen = 0, lastSeen = 0, presentSince = 0, presentMs = 0;
    int timesAsleep = 0;
    qint64 asleepSince = 0, asleepMs = 0;
    int publicMessages = 0, privateMessages = 0;
    qint64 lastMessage = 0;

    void Status(int to, qint64 now)
    {
        const bool was = status != 0, wasAsleep = status == 7;
        const bool is = to != 0, asleep = to == 7;
        if (is && !was) {
            firstSeen = firstSeen ? firstSeen : now;
            presentSince = now;
        } else if (!is && was) {
            presentMs += now - presentSince;
        }
        if (is || was)
            lastSeen = now;
        if (asleep && !wasAsleep) {
            ++timesAsleep;
            asleepSince = now;
        } else if (!asleep && wasAsleep) {
            asleepMs += now - asleepSince;
        }
        status = to;
    }
    void Message(bool toTeacher, qint64 now)
    {
        if (status == 0)
            Status(1, now);
        ++(toTeacher ? privateMessages : publicMessages);
        lastMessage = lastSeen = now;
    }
};

void Floor(benchmark::State& state)
{
    BenchApplication();
    HourOfClass hour(state.range(0));
    qint64 now = 1;
    QHash<QByteArray, Counters> counters;
    for (const auto& student : hour.roster)
        counters.insert(student->FFirstName + ' ' + student->FLastName, {});
    for (auto _ : state) {
        for (const Line& line : hour.lines) {
            ++now;
            const TStudent& named = *hour.roster.Items(line.student);
            const auto found = counters.find(named.FFirstName + ' ' + named.FLastName);
            if (found == counters.end())
                continue;
            if (line.kind == Line::Status)
                found->Status(line.status, now);
            else
                found->Message(line.kind == Line::Private, now);
        }
        benchmark::DoNotOptimize(counters.constBegin()->lastSeen);
    }
}

// The table on screen: one public message from a student not shown at first, the view sorted by
// the public messages, so the row moves to the top; then the view is painted. Floor: a plain item
// model of the same cells under Qt's sorting proxy, sorted the same way, the same cell set as a
// number and the view painted.
void OursShown(benchmark::State& state)
{
    BenchApplication();
    HourOfClass hour(state.range(0));
    qint64 now = 1;
    TClassModel model(hour.roster);
    TAttendanceModel attendance([&now] { return now; });
    attendance.Follow(model);
    attendance.Reset(hour.roster);
    TAttendanceFilter sorted(attendance);
    QTableView view;
    view.setModel(&sorted);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setSortingEnabled(true);
    view.sortByColumn(TAttendanceModel::colPublicMessages, Qt::DescendingOrder);
    view.resize(780, 400);
    view.show();
    QCoreApplication::processEvents();
    const QList<QByteArray> text{"hello"};
    std::size_t next = 0;
    for (auto _ : state) {
        ++now;
        const TStudent& named = *hour.roster.Items(hour.lines[next++ % hour.lines.size()].student);
        model.ChatRead(model.MarkOnline(named.FFirstName, named.FLastName), named.FFirstName, named.FLastName,
                       TClassModel::TChatKind::Public, text);
        view.viewport()->repaint();
    }
}

void FloorShown(benchmark::State& state)
{
    BenchApplication();
    HourOfClass hour(state.range(0));
    QStandardItemModel items(static_cast<int>(hour.roster.Count()), TAttendanceModel::ColumnCount);
    for (int row = 0; row < hour.roster.Count(); ++row) {
        for (int column = 0; column < TAttendanceModel::ColumnCount; ++column) {
            auto* cell = new QStandardItem(
                column == 0 ? QString::fromLatin1(hour.roster.Items(row)->FullName()) : QStringLiteral("0"));
            cell->setData(column == 0 ? QVariant(cell->text()) : QVariant(0), Qt::UserRole);
            items.setItem(row, column, cell);
        }
    }
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&items);
    sorted.setSortRole(Qt::UserRole);
    sorted.setDynamicSortFilter(true);
    QTableView view;
    view.setModel(&sorted);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setSortingEnabled(true);
    view.sortByColumn(TAttendanceModel::colPublicMessages, Qt::DescendingOrder);
    view.resize(780, 400);
    view.show();
    QCoreApplication::processEvents();
    std::vector<int> counts(static_cast<std::size_t>(hour.roster.Count()));
    std::size_t next = 0;
    for (auto _ : state) {
        const int row = hour.lines[next++ % hour.lines.size()].student;
        const int count = ++counts[static_cast<std::size_t>(row)];
        QStandardItem* cell = items.item(row, TAttendanceModel::colPublicMessages);
        cell->setData(count, Qt::UserRole);
        cell->setText(QString::number(count));
        view.viewport()->repaint();
    }
}

const bool registered = [] {
    QuillonBench::RegisterRow("overview: an hour of lines, 1 per tick (students)", 1.5, {1000}, Ours, Floor);
    QuillonBench::RegisterRow("overview table: a message shown (students)", 1.5, {1000}, OursShown,
                              FloorShown, {benchmark::kMicrosecond});
    return true;
}();

} // namespace
