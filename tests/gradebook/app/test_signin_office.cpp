// Sign-in of the course office on its real windows against a scripted name server.
#include "common/core/apppath.h"
#include "gradebook/app/officeprogram.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/recordingservices.h"
#include "tests/support/scriptedpeer.h"
#include "tests/support/testconfig.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using Cortelle::TProgram;

namespace {
// Answer the test expects to the column-titles packet; it is built with an explicit length so the
// QByteArray holds exactly these three bytes.
const QByteArray Header("\xC2\xC3\xC4", 3);
}

// Each test case gets a new scripted peer and modal watcher in init, while the program is made
// inside the test. Cleanup resets the program first and the peer last, so the program goes down
// before what it talks to.
class TestSignInOffice : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;
    // Scripted peer playing the name server: its port goes into the teacher configuration, and it
    // records every line the program sends back.
    std::unique_ptr<ScriptedPeer> FNameServer;
    // Runs the handlers queued with Then on modal dialogs the program opens, and records the boxes
    // and texts it saw.
    std::unique_ptr<ModalWatcher> FBoxes;
    std::unique_ptr<TProgram> FProgram;

    // The configuration must be on disk before TProgram reads ConfigDir, and the login handler
    // must be queued before the main form is shown. A tick of 40 ms instead of the default 500
    // keeps the waits short, and the recording launcher keeps exports from starting a spreadsheet
    // program.
    void start()
    {
        QVERIFY(WriteTeacherConfig(FDir.path(), NameServerConfig(FNameServer->Port())));
        Quillon::TProgramOptions options;
        options.ConfigDir = FDir.path();
        options.TickMs = 40;
        options.Services.Spreadsheet = std::make_unique<Quillon::TRecordingSpreadsheetLauncher>();
        FProgram = std::make_unique<TProgram>(std::move(options));
        FBoxes->Then(
            ModalWatcher::Login(QStringLiteral("Ann"), QStringLiteral(" Lee"), QStringLiteral("pw")));
        FProgram->Form_Main->show();
        QVERIFY(FNameServer->WaitForClient());
    }

    // Counts the lines already received, sends one line, then waits for exactly one more and
    // returns it: with two lines in, it waits for a third and returns index 2. A timeout gives a
    // marker text, so QCOMPARE shows a readable mismatch.
    QByteArray exchange(const QByteArray& line)
    {
        const int before = static_cast<int>(FNameServer->ReceivedLines().size());
        FNameServer->SendLine(line);
        if (!FNameServer->WaitForLines(before + 1))
            return "<no answer>";
        return FNameServer->ReceivedLines().at(before);
    }

private Q_SLOTS:
    void init()
    {
        FNameServer = std::make_unique<ScriptedPeer>();
        FBoxes = std::make_unique<ModalWatcher>();
    }

    void cleanup()
    {
        FProgram.reset();
        FBoxes.reset();
        FNameServer.reset();
    }

    // What the program entry starts with: the real services and the configuration beside the program.
    void defaultOptions_realServicesAndConfigBesideTheProgram()
    {
        FProgram = std::make_unique<TProgram>();
        const Quillon::TPlatformServices& services = FProgram->Options.Services;
        QVERIFY(services.Voice && services.Shell && services.Dialogs && services.Spreadsheet);
        QVERIFY(dynamic_cast<Quillon::TCalcLauncher*>(services.Spreadsheet.get()));
        QCOMPARE(Quillon::AppPath, Quillon::ExecutableDirectory());
        QCOMPARE(FProgram->Options.TickMs, 500);
        QCOMPARE(FProgram->Session.FNameServer.Timer1()->interval(), 500);
        QCOMPARE(FProgram->App.Title(), QStringLiteral("Cortelle"));
    }

    void fullExchange_keepsConnectionOpen()
    {
        start();
        QCOMPARE(FProgram->Form_Main->windowTitle(), QStringLiteral("Cortelle Version 3.1"));
        // The login answer carries the typed fields unchanged, including the leading space of the
        // last name.
        QCOMPARE(exchange(Packet({"0"})), Packet({"3", "Ann", " Lee", "pw"}));
        FBoxes->Then(ModalWatcher::PickCourse(0));
        // Course names come back trimmed, and the answer is the course picked by the queued
        // PickCourse(0).
        QCOMPARE(exchange(Packet({"1", " Algebra ", "Biology"})), Packet({"Algebra"}));
        QCOMPARE(exchange(Packet({"4", " Quiz 1;Midterm ", "Tests:3:4"})), Header);
        QCOMPARE(FProgram->Form_Main->ColumnTitles(), (QList<QByteArray>{"Quiz 1", "Midterm"}));

        FNameServer->SendLine(Packet({"3", "s1", "Jane", "Doe", "jane@example.org", "A;B"}));
        QTRY_COMPARE(FProgram->Session.FRoster.Count(), 1);
        QCOMPARE(FProgram->Session.FRoster.Items(0)->FEmail, QByteArray("jane@example.org"));
        // 600 ms spans many 40 ms ticks, which is long enough for any answer to arrive; the three
        // lines counted are the three answers above.
        QTest::qWait(600);
        QCOMPARE(FNameServer->ReceivedLines().size(), 3); // no answer to the roster
        QVERIFY(FProgram->Session.FNameServer.Connection().Connected());
        QVERIFY(FProgram->Session.FNameServer.Timer1()->isActive());
    }

    void secondCourseList_replacesFirst()
    {
        start();
        FBoxes->Then(ModalWatcher::PickCourse(0));
        QCOMPARE(exchange(Packet({"1", "Algebra", "Biology"})), Packet({"Algebra"}));
        QStringList offered;
        FBoxes->Then([&offered](QWidget* dialog) {
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("ComboBox_Course"));
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            ModalWatcher::PickCourse(0)(dialog);
        });
        // The dialog offers only the second list's course, so a new list replaces the old one
        // instead of adding to it.
        QCOMPARE(exchange(Packet({"1", "Chemistry"})), Packet({"Chemistry"}));
        QCOMPARE(offered, QStringList{QStringLiteral("Chemistry")});
    }

    void consoleOnlyCode_ignored_andReadErrorSilent()
    {
        start();
        // A code 2 packet draws no reply within 700 ms.
        FNameServer->SendLine(Packet({"2", "127.0.0.1", "5000"}));
        QTest::qWait(700);
        QCOMPARE(FNameServer->ReceivedLines().size(), 0);
        // Closing the connection from the server side shows no error box and leaves the program
        // running.
        FNameServer->CloseClient();
        QTest::qWait(1200);
        QCOMPARE(FBoxes->SeenBoxes().size(), 1); // the login only
        QVERIFY(!FProgram->Session.FNameServer.Connection().Connected());
        QVERIFY(!FProgram->App.Terminated());
    }

    void refusal_endsAfterBox()
    {
        start();
        FBoxes->Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        FNameServer->SendLine(Packet({"9", "Unknown teacher"}));
        // Code 9 shows its text in a box captioned with the program's title; once the queued OK
        // closes the box, the program terminates.
        QTRY_VERIFY(FProgram->App.Terminated());
        QCOMPARE(FBoxes->SeenTexts().last(), QStringLiteral("Unknown teacher"));
        QCOMPARE(FBoxes->SeenBoxes().last().caption, QStringLiteral("Cortelle Version 3.1"));
    }
};

QTEST_MAIN(TestSignInOffice)
#include "test_signin_office.moc"
