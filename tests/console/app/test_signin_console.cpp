// Sign-in of the console on its real windows against a scripted name server.
#include "common/ui/application.h"
#include "console/app/consoleprogram.h"
#include "tests/support/consolesession.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/scriptedpeer.h"
#include "tests/support/testconfig.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using Brivane::TProgram;
using Quillon::Application;

namespace {
// Compared byte for byte as the client's whole answer: alone when it takes a communication server
// address, and followed by three dollar signs when it gets an empty course list.
const QByteArray Header("\xC2\xC3\xC4", 3);
}

// Each test slot builds a new console against a ScriptedPeer acting as the name server.
// ModalWatcher answers the modal windows in the order the answers were queued with Then, and
// records each box it saw.
class TestSignInConsole : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;
    // Plays the name server: it records every line the client sends and sends the lines each test
    // scripts.
    std::unique_ptr<ScriptedPeer> FNameServer;
    // Answers the console's login dialog, course dialog and message boxes in queued order;
    // SeenBoxes and SeenTexts keep what was shown, login included.
    std::unique_ptr<ModalWatcher> FBoxes;
    // Made only once the config file is written, so the program finds the scripted peer's port.
    std::unique_ptr<TProgram> FProgram;

    // The program reading its configuration from the test's folder, ticking fast, with recording
    // desktop services.
    void makeProgram()
    {
        // The program reads its configuration from the temporary folder, and
        // ConsoleSession::TickMs sets its tick. Voice, file dialogs, shell and web view are
        // recording services, so no real desktop service runs.
        Quillon::TProgramOptions options;
        options.ConfigDir = FDir.path();
        options.TickMs = ConsoleSession::TickMs;
        options.Services.Voice = std::make_unique<Quillon::TRecordingVoiceFactory>();
        options.Services.Dialogs = std::make_unique<Quillon::TRecordingFileDialogs>();
        options.Services.Shell = std::make_unique<Quillon::TRecordingShellOpen>();
        options.Services.WebView = std::make_unique<Quillon::TRecordingWebViewFactory>();
        FProgram = std::make_unique<TProgram>(std::move(options));
    }

    // Builds the program over the scripted name server and starts it; the login is answered.
    void start(const QString& first = QStringLiteral("Ann"), const QString& last = QStringLiteral("Lee"),
               const QString& password = QStringLiteral("secret"))
    {
        // The config names the scripted peer's port, so the client's connection after login
        // reaches this test.
        QVERIFY(WriteTeacherConfig(FDir.path(), NameServerConfig(FNameServer->Port())));
        makeProgram();
        // Queued before show because the login dialog opens as the main form appears, and it would
        // otherwise wait with no answer.
        FBoxes->Then(ModalWatcher::Login(first, last, password));
        FProgram->Form_Main->show();
        // Fails the test here if the client never connected after the login, rather than later at
        // a confusing line.
        QVERIFY(FNameServer->WaitForClient());
    }

    // Sends a line and waits for the client's next one.
    QByteArray exchange(const QByteArray& line)
    {
        // The answer is the first line after those already received, so its index is the count
        // taken before sending.
        const int before = static_cast<int>(FNameServer->ReceivedLines().size());
        FNameServer->SendLine(line);
        // A fixed text instead of an index out of range, so the QCOMPARE that follows fails with a
        // readable value.
        if (!FNameServer->WaitForLines(before + 1))
            return "<no answer>";
        return FNameServer->ReceivedLines().at(before);
    }

private Q_SLOTS:
    // Runs before every test slot, so neither queued answers nor recorded lines carry over from
    // the previous test.
    void init()
    {
        FNameServer = std::make_unique<ScriptedPeer>();
        FBoxes = std::make_unique<ModalWatcher>();
    }

    // The program goes first, while the watcher and the peer it talks to still exist. The config
    // file is removed so that a data row such as "no file" starts without one.
    void cleanup()
    {
        FProgram.reset();
        FBoxes.reset();
        FNameServer.reset();
        QFile::remove(FDir.filePath(QStringLiteral("config_teacher.ini")));
    }

    void fullExchange_sendsExactLinesAndJoinsTheClass()
    {
        ScriptedPeer commServer;
        start(QStringLiteral(" Ann "), QStringLiteral("Lee  "), QStringLiteral("  "));
        QCOMPARE(FProgram->Form_Main->windowTitle(), QStringLiteral("Brivane Version 3.1"));
        QCOMPARE(FProgram->Form_Login->windowTitle(), QStringLiteral("Brivane Version 3.1"));

        QCOMPARE(exchange(Packet({"0"})), Packet({"2", " Ann ", "Lee  ", "7193"}));

        // Queued before the course list arrives because the dialog opens on it. Index 1 is
        // Biology, sent without its surrounding blanks and tab.
        FBoxes->Then(ModalWatcher::PickCourse(1));
        QCOMPARE(exchange(Packet({"1", "Algebra", " Biology \t"})), Packet({"Biology"}));

        // Host and port both carry blanks; FCommHost keeps the host trimmed, the port with its
        // leading blank is accepted, and the answer is Header alone.
        QCOMPARE(exchange(Packet({"2", " 127.0.0.1 ", " " + QByteArray::number(commServer.Port())})), Header);
        QCOMPARE(FProgram->Session.FCommHost, QByteArray("127.0.0.1"));
        QCOMPARE(FProgram->Form_Main->Teacher().FFirstName, QByteArray(" Ann "));

        // After the code, names come in first/last pairs: "Jane","Doe" and "Bo" make two students,
        // and the odd last one gets an empty last name.
        FNameServer->SendLine(Packet({"3", "Jane", "Doe", "Bo"}));
        QVERIFY(commServer.WaitForClient());
        const Quillon::TStudentList& roster = FProgram->Session.FRoster;
        QCOMPARE(roster.Count(), 2);
        QCOMPARE(roster.Items(1)->FFirstName, QByteArray("Bo"));
        QCOMPARE(roster.Items(1)->FLastName, QByteArray());
        QVERIFY(roster.Items(0)->FPushPermission);
        QCOMPARE(int(roster.Items(0)->FStatus), int(Quillon::ssOffline));
        // Once the class is joined, the name server connection is closed and its timer stopped.
        QVERIFY(!FProgram->Session.FNameServer.Connection().Connected());
        QCOMPARE(FProgram->Session.FNameServer.Timer1()->isActive(), false);
        // Received holds the raw bytes, so this checks that each line ends in CR LF.
        QVERIFY(FNameServer->Received().endsWith("\r\n"));
        QVERIFY(!Application().Terminated());
        QVERIFY(FBoxes->SeenTexts().filter(QStringLiteral("Error")).isEmpty());
    }

    // Per the test name, a code field with a trailing blank drops the line, while a leading zero
    // still counts. So "0 " and "3 " are ignored, and "00" and "03" act as 0 and 3, giving exactly
    // one login answer and one student.
    void codeField_leadingZeroHandled_trailingBlankDropped()
    {
        ScriptedPeer commServer;
        start();
        FNameServer->SendLine(Packet({"0 "}));
        QCOMPARE(exchange(Packet({"00"})), Packet({"2", "Ann", "Lee", "secret"}));
        QCOMPARE(FNameServer->ReceivedLines().size(), 1);
        QCOMPARE(exchange(Packet({"2", "127.0.0.1", QByteArray::number(commServer.Port())})), Header);
        FNameServer->SendLine(Packet({"3 ", "Jane", "Doe"}));
        FNameServer->SendLine(Packet({"03", "Jane", "Doe"}));
        QVERIFY(commServer.WaitForClient());
        QCOMPARE(FProgram->Session.FRoster.Count(), 1);
    }

    // A password that is empty or blanks only is sent as 7193. Any other password is sent exactly
    // as typed, blanks included.
    void passwordAndNames_sentAsTyped_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("empty becomes 7193") << QString() << QByteArray("7193");
        QTest::newRow("blanks only become 7193") << QStringLiteral("   ") << QByteArray("7193");
        QTest::newRow("blanks around kept") << QStringLiteral(" pw ") << QByteArray(" pw ");
    }
    void passwordAndNames_sentAsTyped()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, sent);
        // The last name is left empty, so the login answer carries an empty field between the
        // first name and the password.
        start(QStringLiteral("Ann"), QString(), password);
        QCOMPARE(exchange(Packet({"0"})), Packet({"2", "Ann", "", sent}));
    }

    // No course dialog opens for an empty list: only the login box is seen, and the client answers
    // right away.
    void emptyCourseList_answeredWithoutDialog()
    {
        start();
        QCOMPARE(exchange(Packet({"1"})), Header + "$$$");
        QCOMPARE(FBoxes->SeenBoxes().size(), 1); // the login only
    }

    // PickCourse(1, true) selects Biology and then uses the dialog's close box. Closing that way
    // still sends the course shown.
    void courseDialogCloseBox_choosesShownCourse_andSecondListAppends()
    {
        start();
        FBoxes->Then(ModalWatcher::PickCourse(1, true));
        QCOMPARE(exchange(Packet({"1", "Algebra", "Biology"})), Packet({"Biology"}));
        QStringList offered;
        // The second list is added to the first rather than replacing it; the lambda records every
        // course offered before picking index 0.
        FBoxes->Then([&offered](QWidget* dialog) {
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("ComboBox_Course"));
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            ModalWatcher::PickCourse(0)(dialog);
        });
        QCOMPARE(exchange(Packet({"1", "Chemistry"})), Packet({"Algebra"}));
        QCOMPARE(offered, (QStringList{QStringLiteral("Algebra"), QStringLiteral("Biology"),
                                       QStringLiteral("Chemistry")}));
    }

    // Checks that the name server link keeps working while the modal course dialog runs its own
    // loop. A login request sent from inside the dialog must be answered before the course is
    // picked.
    void lineArrivingWhileCourseDialogOpen_handledInsideIt()
    {
        start();
        bool answeredWhileOpen = false;
        FBoxes->Then([this, &answeredWhileOpen](QWidget* dialog) {
            FNameServer->SendLine(Packet({"0"}));
            // The QTimer is owned by the dialog, so it goes away with it. It polls every 10 ms
            // until the login answer arrives, then records whether the dialog was still visible
            // and picks.
            auto* poller = new QTimer(dialog);
            poller->setInterval(10);
            connect(poller, &QTimer::timeout, dialog, [this, dialog, poller, &answeredWhileOpen] {
                if (FNameServer->ReceivedLines().isEmpty())
                    return;
                poller->stop();
                answeredWhileOpen = dialog->isVisible();
                ModalWatcher::PickCourse(0)(dialog);
            });
            poller->start();
        });
        FNameServer->SendLine(Packet({"1", "Algebra"}));
        QVERIFY(FNameServer->WaitForLines(2));
        QVERIFY(answeredWhileOpen);
        QCOMPARE(FNameServer->ReceivedLines(),
                 (QList<QByteArray>{Packet({"2", "Ann", "Lee", "secret"}), Packet({"Algebra"})}));
    }

    // A second course list arriving while the dialog is open adds its course to the same combo box
    // and keeps the current pick. Nothing is sent until the teacher picks.
    void secondCourseListWhileDialogOpen_updatesIt_onlyTheChoiceSent()
    {
        start();
        QStringList offered;
        int linesWhileOpen = -1;
        FBoxes->Then([this, &offered, &linesWhileOpen](QWidget* dialog) {
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("ComboBox_Course"));
            combo->setCurrentIndex(1); // the teacher's pick so far stays picked
            FNameServer->SendLine(Packet({"1", "Chemistry"}));
            auto* poller = new QTimer(dialog);
            poller->setInterval(10);
            // Runs only once the third course has arrived. It then waits so that any early answer
            // would have been sent, and records how many lines came in while the dialog was open
            // (expected zero).
            connect(poller, &QTimer::timeout, dialog, [=, this, &offered, &linesWhileOpen] {
                if (combo->count() < 3)
                    return;
                poller->stop();
                for (int i = 0; i < combo->count(); ++i)
                    offered << combo->itemText(i);
                QTest::qWait(5 * 40); // ticks enough to have sent anything they would send
                linesWhileOpen = static_cast<int>(FNameServer->ReceivedLines().size());
                QCOMPARE(combo->currentIndex(), 1);
                ModalWatcher::PickCourse(2)(dialog);
            });
            poller->start();
        });
        FNameServer->SendLine(Packet({"1", "Algebra", "Biology"}));
        // One line expected in all: the chosen course "Chemistry", sent only after the dialog
        // closes.
        QVERIFY(FNameServer->WaitForLines(1));
        QTest::qWait(200);
        QCOMPARE(offered, (QStringList{QStringLiteral("Algebra"), QStringLiteral("Biology"),
                                       QStringLiteral("Chemistry")}));
        QCOMPARE(linesWhileOpen, 0);
        QCOMPARE(FNameServer->ReceivedLines(), QList<QByteArray>{Packet({"Chemistry"})});
        QCOMPARE(FBoxes->SeenBoxes().size(), 2); // the login and one course dialog, no error box
    }

    void badPort_reportsConversionError_noAck_nextTickGoesOn()
    {
        ScriptedPeer commServer;
        start();
        FBoxes->Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        FNameServer->SendLine(Packet({"2", "127.0.0.1", "50x0"}));
        QTRY_COMPARE(FBoxes->SeenBoxes().size(), 2);
        QCOMPARE(FBoxes->SeenBoxes().at(1).text, QStringLiteral("'50x0' is not a valid integer value"));
        QCOMPARE(exchange(Packet({"0"})), Packet({"2", "Ann", "Lee", "secret"}));
        QCOMPARE(FNameServer->ReceivedLines().size(), 1);
        QVERIFY(!Application().Terminated());
    }

    void refusal_showsTextThenEnds()
    {
        start();
        bool endedWhileOpen = true;
        QElapsedTimer openFor;
        // ClickBoxWhen keeps calling the lambda while the refusal box is open and clicks Ok once
        // it returns true. Holding the box open 700 ms spans at least one tick.
        FBoxes->Then(ModalWatcher::ClickBoxWhen(
            [&] {
                if (!openFor.isValid())
                    openFor.start();
                endedWhileOpen = endedWhileOpen && Application().Terminated();
                return openFor.elapsed() > 700; // a tick or more with the box open
            },
            QMessageBox::Ok));
        // Code 9 is a refusal: the box shows its first text field with the console's caption, the
        // later field is not shown, and the program ends.
        FNameServer->SendLine(Packet({"9", "Invalid password", "ignored"}));
        QTRY_VERIFY(Application().Terminated());
        QVERIFY(!endedWhileOpen);
        QCOMPARE(FBoxes->SeenBoxes().at(1).text, QStringLiteral("Invalid password"));
        QCOMPARE(FBoxes->SeenBoxes().at(1).caption, QStringLiteral("Brivane Version 3.1"));
    }

    // Cancelling the login ends the program without connecting to the name server and without any
    // message box after the login.
    void cancelledLogin_endsWithoutConnectingOrMessage()
    {
        makeProgram();
        QVERIFY(WriteTeacherConfig(FDir.path(), NameServerConfig(FNameServer->Port())));
        FBoxes->Then(ModalWatcher::CancelDialog());
        FProgram->Form_Main->show();
        QTRY_VERIFY(Application().Terminated());
        // Gives a late connection attempt time to show up before the connection count is read.
        QTest::qWait(100);
        QCOMPARE(FNameServer->ConnectionCount(), 0);
        QCOMPARE(FBoxes->SeenBoxes().size(), 1);
    }

    // The peer stops listening before the program starts, so the connection fails. Two answers are
    // queued: the login, then Ok on the error box.
    void unreachableNameServer_showsMessageAndEnds()
    {
        FNameServer->StopListening();
        FBoxes->Then(ModalWatcher::Login(QStringLiteral("Ann"), QStringLiteral("Lee"), QString()));
        FBoxes->Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        QVERIFY(WriteTeacherConfig(FDir.path(), NameServerConfig(FNameServer->Port())));
        makeProgram();
        FProgram->Form_Main->show();
        QTRY_VERIFY(Application().Terminated());
        QCOMPARE(FBoxes->SeenTexts().last(),
                 QStringLiteral(
                     "Error:No Name Server found. Please use Configuration Tool to specify a Name Server!"));
    }

    // Shows how the config is read when values are missing or odd. Without a file the program uses
    // localhost and 22. Section and key names match regardless of case, the host is trimmed, a
    // port that is not a number falls back to 22, "0x10" reads as 16, and lines starting with ';'
    // are skipped.
    void configuration_defaults_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("no file") << QByteArray() << QStringLiteral("localhost") << 22;
        QTest::newRow("Port=abc") << QByteArray("[nameserver]\nHOST = 127.0.0.2 \nport=abc\n")
                                  << QStringLiteral("127.0.0.2") << 22;
        QTest::newRow("hex port") << QByteArray("[NameServer]\n; comment\nPort=0x10\n")
                                  << QStringLiteral("localhost") << 16;
    }
    void configuration_defaults()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, host);
        QFETCH(int, port);
        if (!ini.isEmpty())
            QVERIFY(WriteTeacherConfig(FDir.path(), ini));
        makeProgram();
        FBoxes->Then(ModalWatcher::Login(QStringLiteral("Ann"), QStringLiteral("Lee"), QString()));
        // Queued in case nothing listens at the configured address and an error box opens.
        FBoxes->Then(ModalWatcher::ClickBox(QMessageBox::Ok)); // in case nothing listens there
        FProgram->Form_Main->show();
        // Either outcome is fine, since only the host and port the connection used are checked
        // afterwards; the wait allows up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(
            Application().Terminated() || FProgram->Session.FNameServer.Connection().Connected(), 10000);
        QCOMPARE(FProgram->Session.FNameServer.Connection().Host(), host);
        QCOMPARE(FProgram->Session.FNameServer.Connection().Port(), port);
    }

    // When the name server drops the client, exactly one error box appears. The 1200 ms wait
    // covers later ticks that might repeat it, and the program must still be running.
    void nameServerCloses_readErrorReportedOnce()
    {
        start();
        FBoxes->Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        FNameServer->CloseClient();
        QTRY_COMPARE(FBoxes->SeenBoxes().size(), 2);
        QTest::qWait(1200);
        QCOMPARE(FBoxes->SeenBoxes().size(), 2);
        QVERIFY(!Application().Terminated());
    }

    void unreachableCommServer_showsMessageAndEnds()
    {
        start();
        // Taking a port from a peer and then closing it gives a port where nothing answers.
        ScriptedPeer closed;
        const quint16 port = closed.Port();
        closed.StopListening();
        // The client acknowledges the address with Header before trying to connect. The failure
        // appears only once code 3 starts the join.
        QCOMPARE(exchange(Packet({"2", "127.0.0.1", QByteArray::number(port)})), Header);
        FBoxes->Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        FNameServer->SendLine(Packet({"3", "Jane", "Doe"}));
        QTRY_VERIFY(Application().Terminated());
        QCOMPARE(FBoxes->SeenTexts().last(),
                 QStringLiteral("No Communication Server found. Please contact Administrator."));
    }

    // Code 4 gets no answer; the 700 ms wait leaves time for any line the client might send.
    void officeOnlyCodes_ignored()
    {
        start();
        FNameServer->SendLine(Packet({"4", "Quiz", "G:3:3"}));
        QTest::qWait(700);
        QCOMPARE(FNameServer->ReceivedLines().size(), 0);
    }
};

QTEST_MAIN(TestSignInConsole)
#include "test_signin_console.moc"
