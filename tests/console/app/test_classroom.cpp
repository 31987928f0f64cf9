// The "Classroom" tab on the real window: its controls, the expression buttons and the status
// messages (codes 4, 7 and 9) fed through the communication loop by a scripted server.
#include "common/ui/application.h"
#include "console/classroom/classroompage.h"
#include "console/classroom/classroompainter.h"
#include "console/classroom/pictureview.h"
#include "console/classroom/statusicons.h"
#include "tests/support/consolesession.h"

#include <QFrame>
#include <QGroupBox>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Quillon::Application;

namespace {

// Compares the 32×32 block at (x, y) with the icon for that status, converted to the picture's
// pixel format first. The comparison is exact, so a match means that icon was drawn unscaled at
// that spot.
bool IconAt(const QImage& picture, int x, int y, int status)
{
    return picture.copy(x, y, 32, 32) == Brivane::StatusIconImage(status).convertToFormat(picture.format());
}

} // namespace

// Each test function gets a fresh session; init takes FCommServer and FBoxes from it again every
// time.
class TestClassroom : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConsoleSession> FSession;
    ScriptedPeer* FCommServer = nullptr;
    ModalWatcher* FBoxes = nullptr;

    Brivane::TForm_Main& form() const { return FSession->Form(); }
    template <typename T> T* control(const QString& name) const { return form().findChild<T*>(name); }
    Brivane::TClassroomPage& classroom() const { return FSession->Feature<Brivane::TClassroomPage>(); }
    // Status of the student at that roster index, read from the window's roster.
    int status(int student) const { return form().Roster().Items(student)->FStatus; }

    // Signs in as Ann Lee for Algebra and joins the class on the scripted communication server;
    // the roster comes as pairs of names.
    void joinClass(const QList<QByteArray>& roster = {"Jane", "Doe", "Bo", "Li", "Al", "Ng"})
    {
        ConsoleSession::Join join;
        join.roster = roster;
        FSession->JoinClass(join);
        // The loop's timer running is how the test knows the join has finished.
        QTRY_VERIFY(control<QTimer>(u"Timer2"_s)->isActive());
    }

    // A line that does nothing (code 5), sent last: once the status bar shows it, every line
    // before it has been handled.
    void sendMarkerAndWait() { FSession->SendMarkerAndWait(); }

private Q_SLOTS:
    void init()
    {
        FSession = std::make_unique<ConsoleSession>();
        FCommServer = &FSession->CommServer();
        FBoxes = &FSession->Boxes();
    }

    void cleanup() { FSession.reset(); }

    void controls_asLaidOut_happyDownAtStart()
    {
        // Created without joining, so the layout and the not-connected behaviour can be checked.
        FSession->Create();
        auto* panel = control<QFrame>(u"Panel_Class"_s);
        QVERIFY(panel);
        QVERIFY(control<QWidget>(u"ts_Classroom"_s)->isAncestorOf(panel));
        QCOMPARE(panel->frameShape(), QFrame::Panel);
        QCOMPARE(panel->frameShadow(), QFrame::Sunken);
        QCOMPARE(panel->lineWidth(), 3);
        QVERIFY(panel->autoFillBackground());
        QCOMPARE(panel->backgroundRole(), QPalette::Base);

        auto* picture = control<Brivane::TPictureView>(u"imgClassroom"_s);
        QVERIFY(picture);
        QCOMPARE(picture->parentWidget(), panel);
        // The picture is a fixed 1280×1024 image, offset 6 pixels inside the panel whatever the
        // panel's size.
        QCOMPARE(picture->geometry(), QRect(6, 6, 1280, 1024));
        QCOMPARE(classroom().Picture().size(), QSize(1280, 1024));

        auto* group = control<QGroupBox>(u"grbExpression"_s);
        QVERIFY(group);
        QCOMPARE(group->parentWidget(), panel);
        QCOMPARE(group->geometry(), QRect(8, 10, 194, 41));

        const QStringList names = {u"changeStatus"_s, u"SpeedButton7"_s,  u"SpeedButton8"_s,
                                   u"SpeedButton9"_s, u"SpeedButton10"_s, u"SpeedButton11"_s};
        const QStringList hints = {u"Happy"_s, u"Sad"_s, u"Winking"_s, u"Crying"_s, u"Yes"_s, u"No"_s};
        for (int i = 0; i < names.size(); ++i) {
            auto* button = control<QToolButton>(names[i]);
            QVERIFY2(button, qPrintable(names[i]));
            QCOMPARE(button->parentWidget(), group);
            QCOMPARE(button->size(), QSize(32, 32));
            // A button's Tag is the status it sends, 1 to 6 in order; only the first starts down.
            QCOMPARE(button->property("Tag").toInt(), i + 1);
            QCOMPARE(button->toolTip(), hints[i]);
            QCOMPARE(button->isChecked(), i == 0);
            QVERIFY(!button->icon().isNull());
        }
        // Not connected: the write fails and the general error report shows it.
        FBoxes->Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        // The button goes down and the first one comes up even though the write fails. So the
        // exclusive check changes before the send, and the failed send does not undo it.
        control<QToolButton>(u"SpeedButton9"_s)->click();
        QCOMPARE(FBoxes->SeenBoxes().size(), 1);
        QCOMPARE(FBoxes->SeenTexts(), QStringList{u"Not Connected"_s});
        QVERIFY(control<QToolButton>(u"SpeedButton9"_s)->isChecked());
        QVERIFY(!control<QToolButton>(u"changeStatus"_s)->isChecked());
    }

    void expressionButtons_sendCode7_teacherIconWaitsForServer()
    {
        joinClass();
        const int draws = classroom().DrawCount();
        control<QToolButton>(u"SpeedButton8"_s)->click();
        control<QToolButton>(u"SpeedButton8"_s)->click(); // already down: sends again
        control<QToolButton>(u"changeStatus"_s)->click();
        QVERIFY(FCommServer->WaitForLines(3));
        // Three lines in click order carrying tags 3, 3 and 1, each field joined by "$$$" and
        // ended with CRLF.
        QCOMPARE(FCommServer->Received(), QByteArray("\xC2\xC3\xC4$$$7$$$3\r\n"
                                                     "\xC2\xC3\xC4$$$7$$$3\r\n"
                                                     "\xC2\xC3\xC4$$$7$$$1\r\n"));
        // Clicking changes neither the teacher's status nor the picture; both wait for the
        // server's own line.
        QCOMPARE(int(form().Teacher().FStatus), 0);
        QCOMPARE(classroom().DrawCount(), draws);
    }

    // The page's own test holds the table of status messages; these show the loop's lines reach
    // it, that its errors end in the general error report, and that chat marks a sender present.
    void statusLines_throughTheLoop_appliedDrawnBadOneReported()
    {
        joinClass();
        const int drawsBefore = classroom().DrawCount();
        FBoxes->Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        // Code 4 sets one student's status and redraws.
        FCommServer->SendLine(Packet({"Jane", "Doe", "4", "3"}));
        // Code 9 fails on "zz" and reports it; no student's status changes from this line, and it
        // draws nothing.
        FCommServer->SendLine(Packet({"Srv", "", "9", "2", "Bo", "Li", "zz"}));
        // The code 7 line sets the teacher's status to 4 even from a sender outside the roster.
        FCommServer->SendLine(Packet({"Zed", "Nobody", "7", "4"}));
        sendMarkerAndWait();
        QCOMPARE((QList<int>{status(0), status(1), status(2), int(form().Teacher().FStatus)}),
                 (QList<int>{3, 0, 0, 4}));
        // Two draws: one for the code 4 line and one for the code 7 line.
        QCOMPARE(classroom().DrawCount() - drawsBefore, 2);
        QCOMPARE(FSession->BoxesSinceJoin(), QStringList{u"'zz' is not a valid integer value"_s});
        // The first student sits at (60, 120) and now shows status 3.
        QVERIFY(IconAt(classroom().Picture(), 60, 120, 3));
        QVERIFY(!Application().Terminated());
    }

    void chat_marksAnAbsentSenderPresent_keepsAPresentOne()
    {
        joinClass();
        const int drawsBefore = classroom().DrawCount();
        // Chat from an absent student marks her present with status 1 and redraws.
        FCommServer->SendLine(Packet({"Jane", "Doe", "12", "0", "0", "Hi"}));
        FCommServer->SendLine(Packet({"Bo", "Li", "4", "3"}));
        // The same names in lower case leave the second student at 3 and draw nothing.
        FCommServer->SendLine(Packet({"bo", "li", "12", "0", "0", "Hi"}));
        sendMarkerAndWait();
        QCOMPARE((QList<int>{status(0), status(1), status(2), int(form().Teacher().FStatus)}),
                 (QList<int>{1, 3, 0, 0}));
        QCOMPARE(classroom().DrawCount() - drawsBefore, 2);
        QVERIFY(IconAt(classroom().Picture(), 60, 120, 1));
    }

    void classroomTab_sixColumnsAtDesignedSize_resizeRedraws()
    {
        // Seven students, so six fit in the first row and the seventh wraps to the next.
        joinClass({"A", "One", "B", "Two", "C", "Three", "D", "Four", "E", "Five", "F", "Six", "G", "Seven"});
        FCommServer->SendLine(Packet({"Srv", "", "9", "5", "G", "Seven", "4", "B", "Two", "2"}));
        // After this line the teacher shows status 5, the second student 2 and the seventh 4.
        sendMarkerAndWait();
        control<QTabWidget>(u"PageControl_Main"_s)->setCurrentIndex(1);
        auto* panel = control<QFrame>(u"Panel_Class"_s);
        QTRY_COMPARE(panel->width(), control<QWidget>(u"ts_Classroom"_s)->width());
        // At the designed width, columns are 120 apart from x = 60: the sixth student is at 60 +
        // 5·120 = 660, and the seventh wraps to (60, 200).
        QCOMPARE(Brivane::ClassroomColumns(panel->width()), 6);
        const QImage& picture = classroom().Picture();
        QVERIFY(IconAt(picture, 180, 120, 2));
        QVERIFY(IconAt(picture, 660, 120, 0));
        QVERIFY(IconAt(picture, 60, 200, 4));
        QVERIFY(IconAt(picture, panel->width() / 2 - 16, 40, 5));

        const int draws = classroom().DrawCount();
        // At width 299 the teacher icon is centred at 299/2 − 16 = 133. With one column the rows
        // run 80 apart from y = 120: the second student is at 200, and the seventh, at index 6, is
        // at 120 + 6·80 = 600.
        panel->resize(299, panel->height());
        // A single resize draws exactly once more, and draws into the same image object.
        QCOMPARE(classroom().DrawCount(), draws + 1);
        QVERIFY(IconAt(picture, 133, 40, 5));
        QVERIFY(IconAt(picture, 60, 200, 2));
        QVERIFY(IconAt(picture, 60, 600, 4));
    }
};

QTEST_MAIN(TestClassroom)
#include "test_classroom.moc"
