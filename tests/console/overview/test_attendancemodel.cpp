// The attendance kept from the class model's news, as tables of cases: arrivals, leaving, sleep,
// messages, namesakes, names with blanks, senders not on the roster, hostile names; its filters
// and how the views are told.
#include "common/core/studentlist.h"
#include "console/link/classmodel.h"
#include "console/overview/attendancefilter.h"
#include "console/overview/attendancemodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace Brivane;
using namespace Qt::StringLiterals;
using Quillon::TStudent;

namespace {

// Minutes() prints times as whole minutes after this base, and a time of 0 means never.
constexpr qint64 ClassStart = 1'800'000'000'000; // ms since the epoch
constexpr qint64 Minute = 60'000;

// What happens at a minute of the class to a student of the roster (by position), or to a sender
// named outright.
struct Step
{
    int minute;
    // Status and ClassStatus pass status to the model. Public and Private chat as the roster
    // student at index student. Stranger ignores student and sends from a name that is not on the
    // roster.
    enum Kind { Status, ClassStatus, Public, Private, Stranger } kind;
    int student = 0;
    int status = 0;
};

struct Lesson
{
    qint64 now = ClassStart;
    Quillon::TStudentList roster;
    // Declaration order matters: model is built from roster, so roster must be declared first.
    TClassModel model{roster};
    // The clock lambda captures this and reads now on every call, so a test moves time by
    // assigning now.
    TAttendanceModel attendance{[this] { return now; }};

    explicit Lesson(const QList<QByteArray>& names)
    {
        // Names are taken in first/last pairs and an odd trailing name is dropped; Pair gives two
        // students.
        for (qsizetype i = 0; i + 1 < names.size(); i += 2) {
            TStudent* student = roster.Add();
            student->FFirstName = names[i];
            student->FLastName = names[i + 1];
        }
        // The model's news is followed first, then Reset builds one row per roster student at the
        // current clock.
        attendance.Follow(model);
        attendance.Reset(roster);
    }
    TStudent& student(int i) { return *roster.Items(i); }
    // As the chat does: the sender is marked online, then the message told.
    void chat(const QByteArray& first, const QByteArray& last, TClassModel::TChatKind kind)
    {
        model.ChatRead(model.MarkOnline(first, last), first, last, kind, {"hello"});
    }
    void play(const QList<Step>& steps)
    {
        for (const Step& step : steps) {
            // The clock is set before each step acts, so the row records that minute; minute 5
            // gives ClassStart + 300000 ms.
            now = ClassStart + step.minute * Minute;
            TStudent& s = student(step.student);
            switch (step.kind) {
            case Step::Status:
                model.SetStatus(s, step.status);
                break;
            case Step::ClassStatus:
                model.SetClassStatus(s, step.status);
                break;
            case Step::Public:
                // A public message upper-cases the first name and a private one lower-cases the
                // last name, so each path differs in case in one part only.
                chat(s.FFirstName.toUpper(), s.FLastName, TClassModel::TChatKind::Public);
                break;
            case Step::Private:
                chat(s.FFirstName, s.FLastName.toLower(), TClassModel::TChatKind::ToTeacher);
                break;
            case Step::Stranger:
                chat("Zed", "Nobody", TClassModel::TChatKind::ToTeacher);
                break;
            }
        }
    }
};

QString Minutes(qint64 time)
{
    // For example, ClassStart + 9 * Minute gives "9"; 0 gives "-".
    return time == 0 ? u"-"_s : QString::number((time - ClassStart) / Minute);
}

// present first..last, minutes present, asleep times/minutes, expression, public/private, last message
QString Summary(const TAttendance& row, qint64 now)
{
    // In "in 5..9 p25 z0/0 Winking m0/0 @-" the student is present, was first seen at minute 5 and
    // last seen at 9, and has been present 25 minutes by minute 30. They have no naps and no
    // messages. The expression shows only while present.
    return u"%1 %2..%3 p%4 z%5/%6 %7 m%8/%9 @%10"_s.arg(row.Present() ? u"in"_s : u"out"_s)
        .arg(Minutes(row.firstSeen), Minutes(row.lastSeen))
        .arg(row.PresentMs(now) / Minute)
        .arg(row.timesAsleep)
        .arg(row.AsleepMs(now) / Minute)
        .arg(row.Present() ? TAttendanceModel::StatusText(row.status) : u"-"_s)
        .arg(row.publicMessages)
        .arg(row.privateMessages)
        .arg(Minutes(row.lastMessage));
}

// The second student's first name contains a blank.
const QList<QByteArray> Pair = {"Jane", "Doe", "Mary Ann", "Okafor"};

} // namespace

class TestAttendanceModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_followTheClass_data()
    {
        QTest::addColumn<QList<QByteArray>>("roster");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("endMinute");
        QTest::addColumn<QStringList>("rows");

        // Each row gives the roster, the steps, the minute at which durations are measured, and
        // one expected summary per roster row in roster order.
        QTest::newRow("never came") << Pair << QList<Step>{} << 30
                                    << QStringList{u"out -..- p0 z0/0 - m0/0 @-"_s,
                                                   u"out -..- p0 z0/0 - m0/0 @-"_s};
        // Arrival at 5 with the clock at 30 gives p25. The later status 3 moves the last seen to 9
        // and sets the expression.
        QTest::newRow("late arrival, still here")
            << Pair << QList<Step>{{5, Step::Status, 0, 1}, {9, Step::Status, 0, 3}} << 30
            << QStringList{u"in 5..9 p25 z0/0 Winking m0/0 @-"_s, u"out -..- p0 z0/0 - m0/0 @-"_s};
        // Status 0 takes the student out. Present 0..20 plus 40..50 gives p30, while first seen
        // stays at 0.
        QTest::newRow("leaves and comes back")
            << Pair
            << QList<Step>{{0, Step::Status, 0, 1}, {20, Step::Status, 0, 0}, {40, Step::ClassStatus, 0, 2}}
            << 50 << QStringList{u"in 0..40 p30 z0/0 Sad m0/0 @-"_s, u"out -..- p0 z0/0 - m0/0 @-"_s};
        QTest::newRow("left for good")
            << Pair << QList<Step>{{2, Step::ClassStatus, 1, 1}, {12, Step::ClassStatus, 1, 0}} << 60
            << QStringList{u"out -..- p0 z0/0 - m0/0 @-"_s, u"out 2..12 p10 z0/0 - m0/0 @-"_s};
        // The naps run 10..25 and 40..45, still going at the end minute. That is 15 + 5 = 20
        // minutes over two naps.
        QTest::newRow("two naps, the second still going")
            << Pair
            << QList<Step>{{0, Step::Status, 0, 1},
                           {10, Step::Status, 0, 7},
                           {25, Step::Status, 0, 1},
                           {40, Step::Status, 0, 7}}
            << 45 << QStringList{u"in 0..40 p45 z2/20 Asleep m0/0 @-"_s, u"out -..- p0 z0/0 - m0/0 @-"_s};
        // The nap from 10 ends when the student leaves at 20, giving z1/10. Present time also
        // stops at 20.
        QTest::newRow("asleep when leaving: the nap ends there")
            << Pair
            << QList<Step>{{0, Step::Status, 0, 1}, {10, Step::Status, 0, 7}, {20, Step::Status, 0, 0}} << 60
            << QStringList{u"out 0..20 p20 z1/10 - m0/0 @-"_s, u"out -..- p0 z0/0 - m0/0 @-"_s};
        // Status 7 from a status line and then from a class status line counts as one nap, from 0
        // to the end minute 10.
        QTest::newRow("asleep again in the same status line: one nap")
            << Pair << QList<Step>{{0, Step::Status, 0, 7}, {5, Step::ClassStatus, 0, 7}} << 10
            << QStringList{u"in 0..5 p10 z1/10 Asleep m0/0 @-"_s, u"out -..- p0 z0/0 - m0/0 @-"_s};
        // Status 9 leaves the expression Happy from status 1, but the line still moves the last
        // seen to minute 4.
        QTest::newRow("a status out of range changes nothing but the last seen")
            << Pair << QList<Step>{{0, Step::Status, 0, 1}, {4, Step::Status, 0, 9}} << 10
            << QStringList{u"in 0..4 p10 z0/0 Happy m0/0 @-"_s, u"out -..- p0 z0/0 - m0/0 @-"_s};
        // Messages come with names in another case: the roster folds ASCII letters.
        QTest::newRow("a message brings the sender in")
            << Pair << QList<Step>{{3, Step::Public, 0}, {7, Step::Private, 0}, {9, Step::Public, 0}} << 10
            << QStringList{u"in 3..9 p7 z0/0 Happy m2/1 @9"_s, u"out -..- p0 z0/0 - m0/0 @-"_s};
        // Two private messages from "Mary Ann" "okafor" still find row 1. No status step is
        // played, yet the row reads present and Happy from minute 1. It shows m0/2 with the last
        // message at 2.
        QTest::newRow("names with a blank")
            << Pair << QList<Step>{{1, Step::Private, 1}, {2, Step::Private, 1}} << 5
            << QStringList{u"out -..- p0 z0/0 - m0/0 @-"_s, u"in 1..2 p4 z0/0 Happy m0/2 @2"_s};
        // The student is present 0..5, then the message at 8 brings them back until 10, for 5 + 2
        // = 7 minutes.
        QTest::newRow("a message after leaving: back again")
            << Pair << QList<Step>{{0, Step::Status, 0, 1}, {5, Step::Status, 0, 0}, {8, Step::Public, 0}}
            << 10 << QStringList{u"in 0..8 p7 z0/0 Happy m1/0 @8"_s, u"out -..- p0 z0/0 - m0/0 @-"_s};
        // No row changes and none is added: both rows stay empty.
        QTest::newRow("a sender not on the roster")
            << Pair << QList<Step>{{3, Step::Stranger}} << 10
            << QStringList{u"out -..- p0 z0/0 - m0/0 @-"_s, u"out -..- p0 z0/0 - m0/0 @-"_s};
        // The server names both alike: messages count for the first; statuses are each one's own.
        QTest::newRow("namesakes") << QList<QByteArray>{"Jane", "Doe", "JANE", "doe"}
                                   << QList<Step>{{1, Step::Public, 1}, {2, Step::Status, 1, 4}} << 5
                                   << QStringList{u"in 1..1 p4 z0/0 Happy m1/0 @1"_s,
                                                  u"in 2..2 p3 z0/0 Crying m0/0 @-"_s};
    }

    void rows_followTheClass()
    {
        QFETCH(QList<QByteArray>, roster);
        QFETCH(QList<Step>, steps);
        QFETCH(int, endMinute);
        QFETCH(QStringList, rows);
        Lesson lesson(roster);
        lesson.play(steps);
        // The clock is moved to the end minute so present and asleep durations run up to it.
        lesson.now = ClassStart + endMinute * Minute;
        QStringList summaries;
        for (int i = 0; i < lesson.attendance.rowCount(); ++i)
            summaries << Summary(lesson.attendance.Row(i), lesson.now);
        QCOMPARE(summaries, rows);
    }

    // Students online when the roster arrives count from then.
    void reset_onlineStudentsPresentFromThen()
    {
        Lesson lesson(Pair);
        // The status is set on the roster's student directly, not through the model, so only the
        // Reset below sees it.
        lesson.student(1).SetStatus(Quillon::ssAsleep);
        lesson.now += 2 * Minute;
        // Reset at minute 2 counts the online, asleep student from then. Three minutes later this
        // gives p3 and z1/3.
        lesson.attendance.Reset(lesson.roster);
        lesson.now += 3 * Minute;
        QCOMPARE(Summary(lesson.attendance.Row(1), lesson.now), u"in 2..2 p3 z1/3 Asleep m0/0 @-"_s);
        QCOMPARE(Summary(lesson.attendance.Row(0), lesson.now), u"out -..- p0 z0/0 - m0/0 @-"_s);
    }

    // A line changes one row and tells of that row only; no reset of the table.
    void aLine_tellsOfItsOneRow()
    {
        Lesson lesson({"A", "A", "B", "B", "C", "C"});
        QSignalSpy changed(&lesson.attendance, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&lesson.attendance, &QAbstractItemModel::modelReset);
        // Row 1 gets a status and row 2 a message; row 0 is untouched.
        lesson.play({{1, Step::Status, 1, 1}, {2, Step::Public, 2}});
        QCOMPARE(reset.size(), 0);
        QList<int> rows;
        for (const QList<QVariant>& signal : changed) {
            const auto from = signal[0].value<QModelIndex>();
            const auto to = signal[1].value<QModelIndex>();
            // Every dataChanged spans a single row; repeats for the same row are allowed because
            // the rows are compared as a set.
            QCOMPARE(from.row(), to.row());
            rows << from.row();
        }
        QVERIFY(!rows.isEmpty());
        QCOMPARE(QSet<int>(rows.begin(), rows.end()), (QSet<int>{1, 2}));
    }

    void shown_inTheLocale_plainAndCut_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QString>("shown");
        QTest::newRow("markup stays text") << QByteArray("<b>Jane</b>") << u"<b>Jane</b> Doe"_s;
        QTest::newRow("a line break ends the name") << QByteArray("Jane\r\nEvil") << u"Jane\u2026"_s;
        // 4 << 20 is 4194304 bytes of 'x'. The name shows as its first 100 characters followed by
        // U+2026, and the last name never appears.
        QTest::newRow("4 MiB") << QByteArray(4 << 20, 'x') << QString(100, u'x') + QChar(0x2026);
    }

    void shown_inTheLocale_plainAndCut()
    {
        QFETCH(QByteArray, first);
        QFETCH(QString, shown);
        Lesson lesson({first, "Doe"});
        QCOMPARE(lesson.attendance.data(lesson.attendance.index(0, TAttendanceModel::colName)).toString(),
                 shown);
    }

    void times_inTheTeachersLocale()
    {
        // The default locale is restored before the compare, because a failing QCOMPARE returns at
        // once and would leave German in force for later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Lesson lesson(Pair);
        // The first-seen time is taken from the clock at the status, and the German locale prints
        // it as 24-hour "14:05".
        lesson.now = QDateTime(QDate(2026, 12, 13), QTime(14, 5)).toMSecsSinceEpoch();
        lesson.model.SetStatus(lesson.student(0), 1);
        const QString shown =
            lesson.attendance.data(lesson.attendance.index(0, TAttendanceModel::colFirstSeen)).toString();
        QLocale::setDefault(before);
        QCOMPARE(shown, u"14:05"_s);
    }

    void filters_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("names");
        using F = TAttendanceFilter::TFilter;
        QTest::newRow("everyone") << int(F::Everyone) << QStringList{u"A A"_s, u"B B"_s, u"C C"_s, u"D D"_s};
        // D spoke only in private yet is not listed, so a private message counts as having spoken.
        QTest::newRow("has not spoken") << int(F::NotSpoken) << QStringList{u"B B"_s, u"C C"_s};
        QTest::newRow("absent") << int(F::Absent) << QStringList{u"C C"_s, u"D D"_s};
        QTest::newRow("asleep now") << int(F::AsleepNow) << QStringList{u"B B"_s};
    }

    // A spoke and is here, B sleeps, C never came, D spoke in private and left.
    void filters()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, names);
        Lesson lesson({"A", "A", "B", "B", "C", "C", "D", "D"});
        // The proxy is built and filtered before the steps, so it must follow the rows as they
        // change.
        TAttendanceFilter shown(lesson.attendance);
        shown.SetFilter(static_cast<TAttendanceFilter::TFilter>(filter));
        lesson.play(
            {{1, Step::Public, 0}, {2, Step::Status, 1, 7}, {3, Step::Private, 3}, {4, Step::Status, 3, 0}});
        QStringList listed;
        for (int i = 0; i < shown.rowCount(); ++i)
            listed << shown.data(shown.index(i, TAttendanceModel::colName)).toString();
        QCOMPARE(listed, names);
    }

    // Sorting by a count puts the busiest last; the times sort as times, not as their text.
    void sorting_byValue()
    {
        Lesson lesson({"A", "A", "B", "B", "C", "C"});
        TAttendanceFilter shown(lesson.attendance);
        // C sends two public messages and A one; B sends none and arrives last, at minute 100.
        lesson.play(
            {{1, Step::Public, 2}, {2, Step::Public, 2}, {3, Step::Public, 0}, {100, Step::Status, 1, 1}});
        shown.sort(TAttendanceModel::colPublicMessages, Qt::DescendingOrder);
        QCOMPARE(shown.data(shown.index(0, TAttendanceModel::colName)).toString(), u"C C"_s);
        // B arrived at minute 100, after A at 3 and C at 1, so it comes first in descending time
        // order.
        shown.sort(TAttendanceModel::colFirstSeen, Qt::DescendingOrder);
        QCOMPARE(shown.data(shown.index(0, TAttendanceModel::colName)).toString(), u"B B"_s);
        // A line for a row already shown moves it where it now belongs.
        lesson.play({{101, Step::Public, 1}, {102, Step::Public, 1}, {103, Step::Public, 1}});
        // B's three messages now beat C's two.
        shown.sort(TAttendanceModel::colPublicMessages, Qt::DescendingOrder);
        QCOMPARE(shown.data(shown.index(0, TAttendanceModel::colName)).toString(), u"B B"_s);
    }
};

QTEST_GUILESS_MAIN(TestAttendanceModel)
#include "test_attendancemodel.moc"
