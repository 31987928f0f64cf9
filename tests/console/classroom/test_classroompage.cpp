// The classroom page on a class of its own, without the main window or a sign-in: status lines
// handed to its link as the communication loop would, errors ending in the general error report.
#include "common/ui/errorreport.h"
#include "console/classroom/classroompage.h"
#include "console/classroom/pictureview.h"
#include "console/classroom/statusicons.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/standaloneclass.h"

#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

bool IconAt(const QImage& picture, int x, int y, int status)
{
    return picture.copy(x, y, 32, 32) == Brivane::StatusIconImage(status).convertToFormat(picture.format());
}

} // namespace

class TestClassroomPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The roster is Jane Doe, Bo Li and Al Ng, all absent at first; the teacher is absent too.
    void statusMessages_data()
    {
        // Each row is a series of lines handed to the link in order, with the statuses expected
        // afterwards, the number of redraws they cause and the texts of the error boxes, in the
        // order they appear.
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QList<int>>("statuses"); // Jane, Bo, Al, then the teacher
        QTest::addColumn<int>("redraws");
        QTest::addColumn<QStringList>("errors");

        using L = QList<QByteArray>;
        // Code 4 sets the status of the sender itself, found on the roster by name; each such line
        // redraws once.
        QTest::newRow("4 sets the sender's status")
            << L{Packet({"Jane", "Doe", "4", "3"})} << QList<int>{3, 0, 0, 0} << 1 << QStringList();
        // Names match without regard to case: "BO li" reaches Bo Li, so Bo ends back at 0 after
        // two redraws.
        QTest::newRow("4 names without case, back to absent")
            << L{Packet({"Bo", "Li", "4", "5"}), Packet({"BO", "li", "4", "0"})} << QList<int>{0, 0, 0, 0}
            << 2 << QStringList();
        // A sender off the roster changes nothing and redraws nothing, and even its status "x"
        // raises no box.
        QTest::newRow("4 from outside the roster: nothing, not even its bad status")
            << L{Packet({"Zed", "Nobody", "4", "2"}), Packet({"Zed", "Nobody", "4", "x"})}
            << QList<int>{0, 0, 0, 0} << 0 << QStringList();
        // Status 6 is taken; 8 and -1 leave Al at 6, but each of the three lines still redraws.
        QTest::newRow("4 with 8 or -1 keeps the status, still redraws")
            << L{Packet({"Al", "Ng", "4", "6"}), Packet({"Al", "Ng", "4", "8"}),
                 Packet({"Al", "Ng", "4", "-1"})}
            << QList<int>{0, 0, 6, 0} << 3 << QStringList();
        // The bad line raises one box, leaves Jane at 2 and draws nothing, so only the first
        // line's redraw counts.
        QTest::newRow("4 with a status that does not convert")
            << L{Packet({"Jane", "Doe", "4", "2"}), Packet({"Jane", "Doe", "4", "2x"})}
            << QList<int>{2, 0, 0, 0} << 1 << QStringList{u"'2x' is not a valid integer value"_s};
        // Code 7 sets the teacher's status whoever sends it; 8 leaves the teacher at 4 yet still
        // redraws.
        QTest::newRow("7 from any sender, 8 ignored")
            << L{Packet({"Zed", "Nobody", "7", "4"}), Packet({"Jane", "Doe", "7", "8"})}
            << QList<int>{0, 0, 0, 4} << 2 << QStringList();
        // After code 9 the first field is the teacher's status (2), then groups of first name,
        // last name, status: Bo gets 5, "No Body" matches nobody and is skipped, "al NG" reaches
        // Al with 7, and the whole line redraws once.
        QTest::newRow("9 skips a group naming nobody, one redraw")
            << L{Packet({"Srv", "", "9", "2", "Bo", "Li", "5", "No", "Body", "4", "al", "NG", "7"})}
            << QList<int>{0, 5, 7, 2} << 1 << QStringList();
        // A trailing field of blanks after the last full group is not read as another group and
        // raises nothing.
        QTest::newRow("9 with blanks after the last group")
            << L{Packet({"Srv", "", "9", "1", "Jane", "Doe", "6", " \t"})} << QList<int>{6, 0, 0, 1} << 1
            << QStringList();
        // -1 for the teacher and 8 for Jane keep their earlier 1 and 3, while each line still
        // redraws.
        QTest::newRow("9 with -1 and 8 keeps the statuses")
            << L{Packet({"Srv", "", "9", "1", "Jane", "Doe", "3"}),
                 Packet({"Srv", "", "9", "-1", "Jane", "Doe", "8"})}
            << QList<int>{3, 0, 0, 1} << 2 << QStringList();
        // The teacher's 3 and Jane's 2 are applied before "zz" fails; Al's group after it is never
        // reached, and the failed line draws nothing.
        QTest::newRow("9 bad status mid-way: earlier groups stay, no redraw")
            << L{Packet({"Srv", "", "9", "3", "Jane", "Doe", "2", "Bo", "Li", "zz", "Al", "Ng", "4"})}
            << QList<int>{2, 0, 0, 3} << 0 << QStringList{u"'zz' is not a valid integer value"_s};
        // A group with names but no status reads an empty field, which fails to convert like any
        // other bad number.
        QTest::newRow("9 last group lacking its status")
            << L{Packet({"Srv", "", "9", "1", "Jane", "Doe", "1", "Bo", "Li"})} << QList<int>{1, 0, 0, 1} << 0
            << QStringList{u"'' is not a valid integer value"_s};
    }
    void statusMessages()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QList<int>, statuses);
        QFETCH(int, redraws);
        QFETCH(QStringList, errors);
        // The roster is given as first and last name pairs: three students here.
        StandaloneClass lesson({"Jane", "Doe", "Bo", "Li", "Al", "Ng"});
        // Dismisses each message box and records its text, so errors reaching the general report
        // don't block the test.
        ModalWatcher boxes;
        QWidget tab;
        // The size the everyStudentReachable rows call specified; the page lays its columns out
        // within it.
        tab.resize(780, 496);
        Brivane::TClassroomPage page(lesson, &tab);
        page.SetPictureSize(1280, 1024);
        page.DrawClassroom();
        // The first drawing is left out of the count, so only redraws caused by the lines are
        // compared.
        const int drawsBefore = page.DrawCount();
        // One OK click is queued per expected box, in the order the boxes are to appear.
        for (qsizetype i = 0; i < errors.size(); ++i)
            boxes.Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        // Each line handled as one tick of the loop: what it throws goes to the general report.
        for (const QByteArray& line : lines)
            Quillon::Guarded(&tab, [&] { lesson.Link().HandleLine(line); });

        // Statuses are read back in roster order and as ints, so they compare with the data
        // column.
        const auto status = [&lesson](int i) { return int(lesson.Roster().Items(i)->FStatus); };
        QCOMPARE((QList<int>{status(0), status(1), status(2), int(lesson.Teacher().FStatus)}), statuses);
        QCOMPARE(page.DrawCount() - drawsBefore, redraws);
        QCOMPARE(boxes.SeenTexts(), errors);
        // The picture shows what was last drawn: the first student's icon comes first in any layout.
        QVERIFY(IconAt(page.Picture(), 60, 120, redraws > 0 ? statuses[0] : int(Quillon::ssOffline)));
    }

    // The tab shows the picture pixel for pixel, as first drawn and after a status line redrew it.
    void tab_showsThePictureAsLastDrawn()
    {
        StandaloneClass lesson({"Jane", "Doe", "Bo", "Li"});
        QWidget tab;
        tab.resize(780, 496);
        Brivane::TClassroomPage page(lesson, &tab);
        page.SetPictureSize(1280, 1024);
        // The view is found by object name; after SetPictureSize it takes the picture's full size
        // rather than the tab's.
        auto* view = tab.findChild<Brivane::TPictureView*>(u"imgClassroom"_s);
        QVERIFY(view);
        QCOMPARE(view->size(), QSize(1280, 1024));
        // Grabs the widget as it is shown and converts it to the picture's format, so the two
        // images compare pixel for pixel.
        const auto shown = [&] { return view->grab().toImage().convertToFormat(page.Picture().format()); };
        page.DrawClassroom();
        QCOMPARE(shown(), page.Picture());
        // Bo is second on the roster, so his icon lies at the second grid place, (180, 120).
        lesson.Receive({"Bo", "Li", "4", "2"});
        const QImage redrawn = shown();
        QVERIFY(IconAt(redrawn, 180, 120, 2));
        // The view shows the new picture without any further call from the test.
        QCOMPARE(redrawn, page.Picture());
    }

    void offlineStudent_leavesThePushLists()
    {
        StandaloneClass lesson({"Jane", "Doe", "Bo", "Li"});
        QWidget tab;
        Brivane::TClassroomPage page(lesson, &tab);
        lesson.Receive({"Bo", "Li", "4", "2"});
        lesson.Receive({"Bo", "Li", "4", "0"});
        lesson.Receive({"Jane", "Doe", "4", "0"});
        // Each status-0 line takes the named student, written as "first last", off the push lists,
        // Jane included though she was absent from the start; the status-2 line adds no entry.
        QCOMPARE(lesson.RemovedFromPush, (QList<QByteArray>{"Bo Li", "Jane Doe"}));
    }

    // Every student is reachable, whatever the class and the panel: a tall class scrolls (by its
    // bar or the wheel over the picture), a wide panel shows every column it lays out.
    void everyStudentReachable_data()
    {
        QTest::addColumn<int>("students");
        QTest::addColumn<QSize>("pageSize");
        QTest::newRow("60 in the specified size") << 60 << QSize(780, 496);
        QTest::newRow("1000 in the specified size") << 1000 << QSize(780, 496);
        QTest::newRow("200 on a wide screen") << 200 << QSize(1600, 1000);
    }
    void everyStudentReachable()
    {
        QFETCH(int, students);
        QFETCH(QSize, pageSize);
        QList<QByteArray> names;
        // Names alternate first and last, so each student is "Kid" with a number as last name.
        for (int i = 0; i < students; ++i)
            names << "Kid" << QByteArray::number(i);
        StandaloneClass lesson(names);
        for (int i = 0; i < students; ++i)
            lesson.Roster().Items(i)->SetStatus(1 + i % 6);
        // Without a parent the page is shown as a window of its own, so the panel and scroll bar
        // get a real size from pageSize.
        Brivane::TClassroomPage page(lesson, nullptr);
        page.resize(pageSize);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.SetPictureSize(1280, 1024);
        page.DrawClassroom();
        auto* panel = page.findChild<QWidget*>(u"Panel_Class"_s);
        auto* bar = page.findChild<QScrollBar*>(u"ScrollBar_Class"_s);
        QVERIFY(panel && bar);
        // Columns follow the panel's width, not the page's.
        const int columns = Brivane::ClassroomColumns(panel->width());
        QVERIFY(page.Picture().width() >= panel->width() - 6);
        const int last = students - 1;
        // Grid place of the last student: 120 pixels per column from x 60 and 80 per row from y
        // 120; with 6 columns, student 59 sits on row 9, at y 840.
        const int x = (last % columns) * 120 + 60;
        const int lastY = (last / columns) * 80 + 120;

        // The wheel over the picture moves the class up.
        const QPointF inside(panel->width() / 2, panel->height() / 2);
        // An angle delta of -120 on the y axis is one wheel notch towards the user, which scrolls
        // the class down.
        QWheelEvent wheel(inside, panel->mapToGlobal(inside), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(panel, &wheel);
        QVERIFY(bar->value() > 0);

        bar->setValue(bar->maximum());
        // The picture is drawn from the bar's value down, so the last row's place on screen is its
        // layout y minus that value; all 32 pixels of its icon must fit inside the panel.
        const int y = lastY - bar->value();
        QVERIFY2(y >= 0 && y + 32 <= panel->height(), qPrintable(u"last row at %1"_s.arg(y)));
        QVERIFY(IconAt(page.Picture(), x, y, 1 + last % 6));
    }
};

QTEST_MAIN(TestClassroomPage)
#include "test_classroompage.moc"
