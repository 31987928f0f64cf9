// Both programs, on their real windows, against the development class server in quiet mode.
#include "common/ui/application.h"
#include "testdata.h"
#include "tests/devserver/serverthread.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/recordingservices.h"
#include "tests/support/testconfig.h"

#include "console/app/consoleprogram.h"
#include "gradebook/app/officeprogram.h"

#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using Quillon::Application;

// One server and one configuration folder serve both tests. initTestCase writes a teacher
// configuration naming the server's name port, and each program finds it through ConfigDir.
class TestEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;
    std::unique_ptr<ServerThread> FServer;

    // Uses the source tree's class data in quiet simulation, with the state kept in the test's
    // temporary folder.
    static Quillon::DevServer::DevServerOptions quietClass(const QString& stateDir)
    {
        Quillon::DevServer::DevServerOptions options;
        options.dataDirectory = QStringLiteral(QUILLON_SOURCE_DIR "/devserver/data");
        options.stateDirectory = stateDir;
        options.simulation.quiet = true;
        return options;
    }

    // The folder's configuration, a short tick and desktop services that start nothing.
    Quillon::TProgramOptions options() const
    {
        Quillon::TProgramOptions options;
        options.ConfigDir = FDir.path();
        // The short tick keeps the polling waits of both tests brief.
        options.TickMs = 40;
        options.Services.Voice = std::make_unique<Quillon::TRecordingVoiceFactory>();
        options.Services.Dialogs = std::make_unique<Quillon::TRecordingFileDialogs>();
        options.Services.Shell = std::make_unique<Quillon::TRecordingShellOpen>();
        options.Services.Spreadsheet = std::make_unique<Quillon::TRecordingSpreadsheetLauncher>();
        options.Services.WebView = std::make_unique<Quillon::TRecordingWebViewFactory>();
        return options;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        FServer = std::make_unique<ServerThread>(quietClass(FDir.filePath(QStringLiteral("state"))));
        QVERIFY2(FServer->Begin(), qPrintable(FServer->Error()));
        QVERIFY(WriteTeacherConfig(FDir.path(), NameServerConfig(FServer->NamePort())));
    }

    void cleanupTestCase() { FServer.reset(); }

    // The watcher answers the modals in order: login, the first course, then the welcome box.
    void console_signsIn_andShowsTheClassOnline()
    {
        ModalWatcher boxes;
        boxes.Then(
            ModalWatcher::Login(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("quillon")));
        boxes.Then(ModalWatcher::PickCourse(0));
        boxes.Then(ModalWatcher::ClickBox(QMessageBox::Ok)); // the server's welcome
        Brivane::TProgram program(options());
        program.Form_Main->show();

        const Quillon::TStudentList& roster = program.Session.FRoster;
        // An empty roster counts as not ready, so the check cannot pass before the roster arrives.
        auto everyoneOnline = [&roster] {
            if (roster.Count() == 0)
                return false;
            for (const auto& student : roster)
                if (student->FStatus == Quillon::ssOffline)
                    return false;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(everyoneOnline(), 20000);
        QCOMPARE(roster.Count(), 24);
        QCOMPARE(program.Session.FCourse, QByteArray("Algebra I"));
        // Once in the class the console has dropped the name server connection, while the office
        // test expects the office to keep its connection open.
        QVERIFY(!program.Session.FNameServer.Connection().Connected());
        QTRY_VERIFY(program.Form_Main->findChild<QLabel*>(QStringLiteral("Panel_Message"))
                        ->text()
                        .startsWith(QStringLiteral("Last msg by: ")));
        QVERIFY(!Application().Terminated());
        // Exactly three boxes are expected, so any extra notice fails the test.
        QCOMPARE(boxes.SeenBoxes().size(), 3);
    }

    void office_signsIn_andBuildsTheGradeBook()
    {
        ModalWatcher boxes;
        boxes.Then(
            ModalWatcher::Login(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("quillon")));
        boxes.Then(ModalWatcher::PickCourse(0));
        Cortelle::TProgram program(options());
        program.Form_Main->show();

        QTRY_VERIFY_WITH_TIMEOUT(program.Session.FRoster.Count() == 24, 20000);
        QVERIFY(!program.Form_Main->ColumnTitles().isEmpty());
        auto* grid = program.Form_Main->findChild<QTableView*>(QStringLiteral("sgrdMain"));
        QVERIFY(grid);
        // The grid has two more rows than the 24 students.
        QTRY_COMPARE(grid->model()->rowCount(), 24 + 2);
        QVERIFY(program.Session.FNameServer.Connection().Connected());
        // The office gets no welcome box, only the login and course dialogs.
        QCOMPARE(boxes.SeenBoxes().size(), 2);
    }
};

QTEST_MAIN(TestEndToEnd)
#include "test_endtoend.moc"
