// The class the development server plays: its data file, its rosters, its stored grades and
// the simulated students.
#include "common/core/convert.h"
#include "common/core/error.h"
#include "common/core/wire.h"
#include "devserver/classdata.h"
#include "devserver/classsimulation.h"
#include "devserver/gradestore.h"
#include "testdata.h"

#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>

using namespace Quillon::DevServer;
using namespace Qt::StringLiterals;

namespace {

// The sample file is read from the source tree, whose path is fixed when the test is built.
QString SampleClassFile()
{
    return QStringLiteral(QUILLON_SOURCE_DIR "/devserver/data/class.ini");
}

// The result is true only when the whole text was written.
bool WriteFile(const QString& fileName, const QByteArray& text)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// One line the class sends: the sender's first and last names, and then the fields.
struct SentLine
{
    QByteArray first;
    QByteArray last;
    QList<QByteArray> fields; // code first
};

// Follows the class as the console would and reports the first line that breaks a layout
// or comes from a student who could not have sent it.
class ClassObserver
{
public:
    // Each roster student starts with status 0, keyed by "first|last".
    explicit ClassObserver(const Course& course, const QList<SampleStudent>& roster) : FCourse(course)
    {
        for (const SampleStudent& student : roster)
            FStatus.insert(student.first + '|' + student.last, 0);
    }

    // The codes seen include those of faulty lines. mayPush holds the "first|last" keys whose push
    // lines are allowed. fault keeps the first problem only.
    QSet<QByteArray> codes;
    QSet<QByteArray> mayPush;
    QString fault;

    void Check(const SentLine& line)
    {
        // Once a fault is found, later lines are not checked, so the message names the first line
        // that broke the rules.
        if (!fault.isEmpty())
            return;
        const QString problem = Problem(line);
        if (!problem.isEmpty())
            fault = problem + u": "_s +
                    QString::fromLatin1(line.first + ' ' + line.last + ' ' + line.fields.join('|'));
        codes.insert(line.fields.front());
    }

private:
    QString Problem(const SentLine& line)
    {
        const QByteArray& code = line.fields.front();
        // The count of fields leaves out the code.
        const qsizetype fieldCount = line.fields.size() - 1;
        const bool fromServer =
            line.first == ClassSimulation::ServerFirst && line.last == ClassSimulation::ServerLast;
        const QByteArray key = line.first + '|' + line.last;
        // Codes 9, 8 and 7 are accepted only from the server's own names, and they skip every
        // other check.
        if (code == "9" || code == "8" || code == "7")
            return fromServer ? QString() : u"server message from a student"_s;
        // Every other line must come from a roster student.
        if (!FStatus.contains(key))
            return u"sender not in the class"_s;
        int& status = FStatus[key];
        // A status line holds exactly one integer from 0 to 7. It is handled before the check
        // below, so a student at 0 can come online.
        if (code == "4") {
            const auto value = Quillon::TryStrToInt(line.fields.value(1));
            if (fieldCount != 1 || !value || *value < 0 || *value > 7)
                return u"bad status"_s;
            status = *value;
            return QString();
        }
        // Only a student whose status is 1 to 6 may send chat or pushes.
        if (status < 1 || status > 6)
            return u"a student who is offline or asleep speaks"_s;
        // Chat has three fields: an integer, then "-1" or "0", then text that is not empty once
        // control characters are trimmed.
        if (code == "2" || code == "12") {
            if (fieldCount != 3 || !Quillon::TryStrToInt(line.fields[1]) ||
                (line.fields[2] != "-1" && line.fields[2] != "0") ||
                Quillon::TrimControls(line.fields[3]).isEmpty())
                return u"bad chat layout"_s;
            return QString();
        }
        // A push has four fields: a name from the course material, two empty fields, then "0". The
        // sender must also be in mayPush.
        if (code == "1") {
            if (fieldCount != 4 || !FCourse.material.contains(line.fields[1]) || !line.fields[2].isEmpty() ||
                !line.fields[3].isEmpty() || line.fields[4] != "0")
                return u"bad push layout"_s;
            return mayPush.contains(key) ? QString() : u"push without permission"_s;
        }
        return u"unexpected code"_s;
    }

    const Course& FCourse;
    QHash<QByteArray, int> FStatus;
};

// Runs the event loop until `done` holds, checked after every line the class sends, or
// until the time is up. (QTRY_ would sleep between turns and slow a fast class down.)
class LoopUntil
{
public:
    // The sender callback calls Check after each line, and the loop quits as soon as the condition
    // holds.
    explicit LoopUntil(std::function<bool()> done) : FDone(std::move(done)) {}
    void Check()
    {
        if (FDone())
            FLoop.quit();
    }
    // Run returns at once if the condition already holds. Otherwise a timer ends the loop at the
    // timeout, and the result is the condition's state at that point.
    bool Run(int timeoutMs = 30000)
    {
        if (FDone())
            return true;
        QTimer::singleShot(timeoutMs, &FLoop, &QEventLoop::quit);
        FLoop.exec();
        return FDone();
    }

private:
    std::function<bool()> FDone;
    QEventLoop FLoop;
};

// A clock the test moves on by hand: what the class schedules runs in time order, each action
// at its time, and no real time passes.
class SimulatedClock
{
public:
    ClassSimulation::ScheduleFunction Scheduler()
    {
        // Each action is keyed by its due time and then by a running number. With the clock at 0,
        // two actions with delay 0 get (0, 0) and (0, 1) and run in that order.
        return [this](int delayMs, std::function<void()> action) {
            FPending.emplace(std::pair(FNow + delayMs, FSequence++), std::move(action));
        };
    }
    qint64 Now() const { return FNow; }
    void RunUntil(qint64 ms)
    {
        // The earliest entry is re-read on every turn, so an action that schedules another within
        // the limit has it run in the same call. The action is moved out and erased before it
        // runs, so it can add to the map.
        while (!FPending.empty() && FPending.begin()->first.first <= ms) {
            const auto next = FPending.begin();
            // The clock moves to the action's due time before it runs, so Now() inside the
            // callbacks reports that time.
            FNow = next->first.first;
            const std::function<void()> action = std::move(next->second);
            FPending.erase(next);
            action();
        }
        FNow = ms;
    }

private:
    qint64 FNow = 0;
    quint64 FSequence = 0; // keeps actions due at the same time in the order they were scheduled
    std::map<std::pair<qint64, quint64>, std::function<void()>> FPending;
};

// Pace divides the class's intervals, as the notice bounds below do, so this pace lets 500 lines
// arrive in real time well within LoopUntil's 30-second default.
constexpr double FastPace = 3000.0;
// One minute, in milliseconds.
constexpr qint64 Minute = 60000;

} // namespace

class TestClass : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampleClass_holdsWhatATrialNeeds();
    void faultyClassFile_namesTheLine_data();
    void faultyClassFile_namesTheLine();
    void classRoster_hasTheAskedSize_data();
    void classRoster_hasTheAskedSize();
    void damagedGradeFile_isNeitherServedNorOverwritten();
    void pacedClass_followsTheLayouts_data();
    void pacedClass_followsTheLayouts();
    void pacedClass_honoursPermissionAndSwitches_data();
    void pacedClass_honoursPermissionAndSwitches();
    void pacedClass_noticesComeEveryFewMinutes_data();
    void pacedClass_noticesComeEveryFewMinutes();
    void quietClass_sendsNothingOfItsOwn();
    void pacedClass_oneSilentOneLate_data();
    void pacedClass_oneSilentOneLate();
};

void TestClass::sampleClass_holdsWhatATrialNeeds()
{
    // The sample must have at least two teachers and every kind of chatter. Each course needs 20
    // or more students, and among them at least one name with a byte of 0x80 or above, a first
    // name with a blank, a student without email, and an empty grade cell.
    const ClassData data = LoadClassData(SampleClassFile());
    QVERIFY(data.teachers.size() >= 2);
    QVERIFY(!data.chatter.publicChat.isEmpty() && !data.chatter.privateChat.isEmpty() &&
            !data.chatter.answers.isEmpty() && !data.chatter.notices.isEmpty());
    for (const Course& course : data.courses) {
        const QByteArray name = course.name;
        QVERIFY2(course.students.size() >= 20, name.constData());
        QVERIFY2(!course.columns.isEmpty() && !course.groups.isEmpty() && !course.material.isEmpty(),
                 name.constData());
        bool accent = false, blankInFirstName = false, noEmail = false, emptyCell = false;
        for (const SampleStudent& student : course.students) {
            for (const char c : student.first + student.last)
                accent = accent || static_cast<unsigned char>(c) >= 0x80;
            blankInFirstName = blankInFirstName || student.first.contains(' ');
            noEmail = noEmail || student.email.isEmpty();
            // An empty cell shows as a leading ';', a ";;" or a trailing ';'.
            emptyCell = emptyCell || student.grades.startsWith(';') || student.grades.contains(";;") ||
                        student.grades.endsWith(';');
        }
        QVERIFY2(accent && blankInFirstName && noEmail && emptyCell, name.constData());
    }
}

void TestClass::faultyClassFile_namesTheLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("where");

    const QByteArray teacher = "[teacher]\nfirst = A\nlast = B\npassword = p\ncourse = C\n";
    const QByteArray course = "[course]\nname = C\ncolumns = Q1; Q2\n";
    // Two columns, Q1 and Q2, are given three grades, A, B and C.
    QTest::newRow("more grades than columns") << teacher + course + "student = s1 | X | Y | | A;B;C\n"
                                              << u":9:"_s;
    QTest::newRow("student id twice")
        << teacher + course + "student = s1 | X | Y | |\nstudent = s1 | Z | Y | |\n"
        << u":10:"_s;
    // With only two columns, a group from 3 to 5 lies beyond them.
    QTest::newRow("group beyond the columns") << teacher + course + "groups = All:3:5\n" << u":9:"_s;
    QTest::newRow("group not name:first:last") << teacher + course + "groups = All:3\n" << u":9:"_s;
    QTest::newRow("course nobody defines") << teacher + "[course]\nname = D\n" << u":1:"_s;
    QTest::newRow("text outside Windows-1252") << teacher + course + "student = s1 | \xC4\x9F | Y | |\n"
                                               << u":9:"_s;
    QTest::newRow("field separator in a name") << teacher + course + "student = s1 | X$$$ | Y | |\n"
                                               << u":9:"_s;
    QTest::newRow("misspelt key") << teacher + course + "colums = Q1\n" << u":9:"_s;
}

void TestClass::faultyClassFile_namesTheLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, where);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"class.ini"_s);
    QVERIFY(WriteFile(fileName, text));
    try {
        // A faulty file must throw, and the message must contain ":N:" for the line the row names.
        LoadClassData(fileName);
        QFAIL("the faulty file was accepted");
    } catch (const Quillon::Error& error) {
        QVERIFY2(error.message().contains(where), qPrintable(error.message()));
    }
}

void TestClass::classRoster_hasTheAskedSize_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("all") << -1;
    QTest::newRow("none") << 0;
    QTest::newRow("fewer") << 2;
    QTest::newRow("more, made up") << 40;
}

void TestClass::classRoster_hasTheAskedSize()
{
    QFETCH(int, count);
    const ClassData data = LoadClassData(SampleClassFile());
    const Course& course = data.courses.front();
    // A count of -1 gives every course student; any other count gives exactly that many.
    const QList<SampleStudent> roster = ClassRoster(course, count);
    QCOMPARE(roster.size(), count < 0 ? course.students.size() : count);
    QSet<QByteArray> ids;
    // Each roster entry the course also has is that course student, in the same order. Every entry
    // has both names, and no id is repeated.
    for (qsizetype i = 0; i < std::min(roster.size(), course.students.size()); ++i)
        QCOMPARE(roster[i].id, course.students[i].id);
    for (qsizetype i = 0; i < roster.size(); ++i) {
        QVERIFY(!roster[i].first.isEmpty() && !roster[i].last.isEmpty());
        ids.insert(roster[i].id);
    }
    QCOMPARE(ids.size(), roster.size());
}

void TestClass::damagedGradeFile_isNeitherServedNorOverwritten()
{
    QTemporaryDir dir;
    const GradeStore store(dir.path());
    // A store followed by a load returns the stored cell, so the store works before the file is
    // damaged.
    store.Store("Algebra", {{"s1", "A;B"}});
    QCOMPARE(store.Load("Algebra").value("s1"), QByteArray("A;B"));

    const QByteArray damaged = "course=Algebra\ns1 A;B\n";
    QVERIFY(WriteFile(store.FileOf("Algebra"), damaged));
    // Both load and store throw on the damaged file, and the file's bytes stay exactly as written,
    // so the failed store did not overwrite it.
    QVERIFY_THROWS_EXCEPTION(Quillon::Error, store.Load("Algebra"));
    QVERIFY_THROWS_EXCEPTION(Quillon::Error, store.Store("Algebra", {{"s2", "C;D"}}));
    QFile file(store.FileOf("Algebra"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
}

void TestClass::pacedClass_followsTheLayouts_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 2") << 2u;
    QTest::newRow("seed 3") << 3u;
}

void TestClass::pacedClass_followsTheLayouts()
{
    QFETCH(quint32, seed);
    const ClassData data = LoadClassData(SampleClassFile());
    const Course& course = data.courses.front();
    const QList<SampleStudent> roster = ClassRoster(course, -1);
    ClassObserver observer(course, roster);
    // Everyone may push here, so any fault comes from a layout or a student's status.
    for (const SampleStudent& student : roster)
        observer.mayPush.insert(student.first + '|' + student.last);
    int lines = 0;
    // The run stops at 500 lines or at the first fault, whichever comes first.
    LoopUntil loop([&] { return lines >= 500 || !observer.fault.isEmpty(); });
    Logger log;
    ClassSimulation simulation(
        course, roster, data.chatter, {"Ann", "Lee", course.name}, {false, FastPace, seed}, log, u"test"_s,
        [&](const QByteArray& first, const QByteArray& last, const QList<QByteArray>& fields) {
            observer.Check({first, last, fields});
            ++lines;
            loop.Check();
        });
    simulation.Start();
    QVERIFY(loop.Run());
    QVERIFY2(observer.fault.isEmpty(), qPrintable(observer.fault));
    // A healthy run must include each of these codes at least once.
    for (const char* code : {"9", "4", "2", "12", "1", "8"})
        QVERIFY2(observer.codes.contains(code), code);
}

void TestClass::pacedClass_honoursPermissionAndSwitches_data()
{
    QTest::addColumn<QByteArray>("code");      // the class message the teacher's switch holds back
    QTest::addColumn<QByteArray>("switchOff"); // "5" revokes everybody's permission
    QTest::addColumn<QByteArray>("switchOn");

    QTest::newRow("push permission revoked") << QByteArray("1") << QByteArray("5") << QByteArray("5");
    QTest::newRow("only push to teacher") << QByteArray("1") << QByteArray("14") << QByteArray("14");
    QTest::newRow("private talking disabled") << QByteArray("12") << QByteArray("15") << QByteArray("15");
}

void TestClass::pacedClass_honoursPermissionAndSwitches()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, switchOff);
    const ClassData data = LoadClassData(SampleClassFile());
    const Course& course = data.courses.front();
    const QList<SampleStudent> roster = ClassRoster(course, -1);
    ClassObserver observer(course, roster);
    // When the held-back code is "1", nobody may push at start, so any push while switched off is
    // a fault. For code "12" everyone may push throughout.
    if (code != "1") {
        for (const SampleStudent& student : roster)
            observer.mayPush.insert(student.first + '|' + student.last);
    }
    int lines = 0;
    int held = 0; // lines of `code` while switched off
    bool switchedOff = true;
    // One loop for each phase: heldBack runs for 500 lines while the switch is off, and resumed
    // runs until a line of the code comes once the switch is on.
    LoopUntil heldBack([&] { return lines >= 500 || !observer.fault.isEmpty(); });
    LoopUntil resumed([&] { return observer.codes.contains(code) || !observer.fault.isEmpty(); });
    Logger log;
    ClassSimulation simulation(
        course, roster, data.chatter, {"Ann", "Lee", course.name}, {false, FastPace, 5}, log, u"test"_s,
        [&](const QByteArray& first, const QByteArray& last, const QList<QByteArray>& fields) {
            if (switchedOff && fields.front() == code)
                ++held;
            observer.Check({first, last, fields});
            ++lines;
            (switchedOff ? heldBack : resumed).Check();
        });
    auto setSwitch = [&](bool on) {
        // Code 5 goes to each student as "first$$$last$$$flag" with the flag equal to on. Codes 14
        // and 15 are sent once with the flag negated, so true holds the class back.
        if (switchOff == "5") {
            for (const SampleStudent& student : roster) {
                simulation.OnTeacherMessage(5, student.first + "$$$" + student.last + "$$$" +
                                                   Quillon::BoolToStr(on));
                if (on)
                    observer.mayPush.insert(student.first + '|' + student.last);
            }
        } else {
            simulation.OnTeacherMessage(switchOff.toInt(), Quillon::BoolToStr(!on));
            if (on)
                for (const SampleStudent& student : roster)
                    observer.mayPush.insert(student.first + '|' + student.last);
        }
    };
    // The switch is set before Start, so the very first lines already have to honour it.
    setSwitch(false);
    simulation.Start();
    QVERIFY(heldBack.Run());
    QVERIFY2(observer.fault.isEmpty(), qPrintable(observer.fault));
    QCOMPARE(held, 0);

    // The phase flag moves first, so the callbacks drive the resumed loop. The seen codes are
    // cleared, so resumed waits for a fresh line of the code.
    switchedOff = false;
    observer.codes.clear();
    setSwitch(true);
    QVERIFY(resumed.Run());
    QVERIFY2(observer.fault.isEmpty(), qPrintable(observer.fault));
}

void TestClass::pacedClass_noticesComeEveryFewMinutes_data()
{
    QTest::addColumn<double>("pace");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("pace 1, seed 1") << 1.0 << 1u;
    QTest::newRow("pace 1, seed 2") << 1.0 << 2u;
    QTest::newRow("pace 1, seed 3") << 1.0 << 3u;
    QTest::newRow("pace 2") << 2.0 << 4u;
    QTest::newRow("pace 0.5") << 0.5 << 5u;
}

// Each notice is a box the teacher must close: one every three to five minutes at pace 1,
// while the students keep the class busy from the first minute.
void TestClass::pacedClass_noticesComeEveryFewMinutes()
{
    QFETCH(double, pace);
    QFETCH(quint32, seed);
    const ClassData data = LoadClassData(SampleClassFile());
    const Course& course = data.courses.front();
    const QList<SampleStudent> roster = ClassRoster(course, -1);
    QSet<QByteArray> sampleNotices;
    // A phrase is a list of words, and a notice's text is those words joined by blanks.
    for (const Phrase& notice : data.chatter.notices)
        sampleNotices.insert(notice.join(' '));
    ClassObserver observer(course, roster);
    for (const SampleStudent& student : roster)
        observer.mayPush.insert(student.first + '|' + student.last);
    SimulatedClock clock;
    // At pace 1 the gaps must be 180000 to 300000 ms over a 3600000 ms class. At pace 2 they
    // halve, to 90000 to 150000 ms.
    const qint64 shortest = static_cast<qint64>(3 * Minute / pace);
    const qint64 longest = static_cast<qint64>(5 * Minute / pace);
    const qint64 end = static_cast<qint64>(60 * Minute / pace);
    QList<qint64> notices; // when each came
    int earlyChats = 0;    // student chat within the first minute
    QString badNotice;
    Logger log;
    ClassSimulation simulation(
        course, roster, data.chatter, {"Ann", "Lee", course.name}, {false, pace, seed}, log, u"test"_s,
        [&](const QByteArray& first, const QByteArray& last, const QList<QByteArray>& fields) {
            observer.Check({first, last, fields});
            if (fields.front() == "8") {
                notices.append(clock.Now());
                // A notice must have exactly one field, and that field must be one of the sample
                // notices.
                if (fields.size() != 2 || !sampleNotices.contains(fields[1]))
                    badNotice = QString::fromLatin1(fields.join('|'));
            } else if ((fields.front() == "2" || fields.front() == "12") && clock.Now() < Minute / pace) {
                ++earlyChats;
            }
        });
    // The scheduler is set before Start, so everything the class schedules runs on the simulated
    // clock and the hour passes at once.
    simulation.SetScheduler(clock.Scheduler());
    simulation.Start();
    clock.RunUntil(end);

    QVERIFY2(observer.fault.isEmpty(), qPrintable(observer.fault));
    QVERIFY2(badNotice.isEmpty(), qPrintable(badNotice));
    QVERIFY2(earlyChats >= 3, qPrintable(QString::number(earlyChats)));
    QVERIFY(!notices.isEmpty());
    // The first gap is measured from the start, and the last gap from the end, so notices keep
    // coming until the class ends.
    qint64 previous = 0; // the class starts at 0
    for (const qint64 at : notices) {
        QVERIFY2(at - previous >= shortest && at - previous <= longest,
                 qPrintable(u"notice at %1 s after one at %2 s"_s.arg(at / 1000.0).arg(previous / 1000.0)));
        previous = at;
    }
    QVERIFY2(end - previous <= longest, qPrintable(u"the last notice came at %1 s"_s.arg(previous / 1000.0)));
}

// Tests of the programs run against a quiet class and count the boxes they answer.
void TestClass::quietClass_sendsNothingOfItsOwn()
{
    const ClassData data = LoadClassData(SampleClassFile());
    const Course& course = data.courses.front();
    const QList<SampleStudent> roster = ClassRoster(course, -1);
    SimulatedClock clock;
    QList<QByteArray> codes;
    Logger log;
    // The first setting is true here, and over a whole hour the class sends only one line, with
    // code 9.
    ClassSimulation simulation(course, roster, data.chatter, {"Ann", "Lee", course.name}, {true, 1.0, 1}, log,
                               u"test"_s,
                               [&](const QByteArray&, const QByteArray&, const QList<QByteArray>& fields) {
                                   codes.append(fields.front());
                               });
    simulation.SetScheduler(clock.Scheduler());
    simulation.Start();
    clock.RunUntil(60 * Minute);
    QCOMPARE(codes, QList<QByteArray>{"9"});
}

void TestClass::pacedClass_oneSilentOneLate_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 2") << 2u;
    QTest::newRow("seed 3") << 3u;
}

// So the console's overview has someone to show: the roster's last student says nothing in an
// hour, even asked in private; the one before arrives a minute or two after the class starts.
void TestClass::pacedClass_oneSilentOneLate()
{
    QFETCH(quint32, seed);
    const ClassData data = LoadClassData(SampleClassFile());
    const Course& course = data.courses.front();
    const QList<SampleStudent> roster = ClassRoster(course, -1);
    // At least three students are needed, so that the silent student, the late student and the
    // rest are all distinct.
    QVERIFY(roster.size() >= 3);
    const SampleStudent& silent = roster.last();
    const SampleStudent& late = roster[roster.size() - 2];
    SimulatedClock clock;
    // These keys join the names with a blank, unlike the observer's '|'.
    QHash<QByteArray, qint64> arrived; // first status line of each student
    QHash<QByteArray, int> chats;      // codes 2 and 12 of each student
    Logger log;
    std::unique_ptr<ClassSimulation> simulation;
    simulation = std::make_unique<ClassSimulation>(
        course, roster, data.chatter, ConsoleSignIn{"Ann", "Lee", course.name},
        SimulationSettings{false, 1.0, seed}, log, u"test"_s,
        [&](const QByteArray& first, const QByteArray& last, const QList<QByteArray>& fields) {
            const QByteArray key = first + ' ' + last;
            if (fields.front() == "4" && !arrived.contains(key))
                arrived.insert(key, clock.Now());
            if (fields.front() == "2" || fields.front() == "12")
                ++chats[key];
        });
    simulation->SetScheduler(clock.Scheduler());
    simulation->Start();
    clock.RunUntil(3 * Minute);
    // The teacher asks the silent student in private, twice: no answer.
    for (int i = 0; i < 2; ++i)
        simulation->OnTeacherMessage(13, silent.first + ' ' + silent.last + "$$$0$$$0$$$are you there?");
    clock.RunUntil(60 * Minute);

    // The silent student sends no chat all hour, not even after the private questions, yet does
    // send a status line.
    QCOMPARE(chats.value(silent.first + ' ' + silent.last), 0);
    QVERIFY(arrived.contains(silent.first + ' ' + silent.last));
    const qint64 lateAt = arrived.value(late.first + ' ' + late.last, -1);
    // The late student's first status comes between 60000 and 120000 ms, while everyone before the
    // last two arrives within 15000 ms.
    QVERIFY2(lateAt >= Minute && lateAt <= 2 * Minute, qPrintable(QString::number(lateAt)));
    for (const SampleStudent& student : roster.first(roster.size() - 2))
        QVERIFY2(arrived.value(student.first + ' ' + student.last, -1) <= 15000, student.first.constData());
    int talkers = 0;
    for (const int count : std::as_const(chats))
        talkers += count > 0 ? 1 : 0;
    // At least two students chat, so the class is not silent as a whole.
    QVERIFY(talkers >= 2);
}

QTEST_GUILESS_MAIN(TestClass)
#include "test_class.moc"
