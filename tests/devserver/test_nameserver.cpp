// The name server of the development server, driven line by line as the two programs do.
#include "devserver/gradestore.h"
#include "tests/devserver/dialogue.h"
#include "tests/devserver/lineclient.h"
#include "tests/devserver/serverthread.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each test gets a new state folder and server from init, and cleanup stops the server, so grades
// uploaded in one test never reach another.
class TestNameServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { FServer.reset(); }

    void consoleSignIn_eachMessageWaitsForTheAnswer();
    void officeSignIn_titlesThenRosterWithGrades();
    void signIn_acceptsTheTeacherAsTyped_data();
    void signIn_acceptsTheTeacherAsTyped();
    void refusal_explainsAndCloses_data();
    void refusal_explainsAndCloses();
    void gradeUpload_servedAfterRestart();
    void malformedUpload_changesNothing_data();
    void malformedUpload_changesNothing();

private:
    // Starts a server on the current state folder and replaces any running one. On failure it logs
    // the server's error and returns false, so the caller's QVERIFY fails.
    bool StartServer();

    // The state folder outlives server restarts within one test, which is how
    // gradeUpload_servedAfterRestart reads back grades through a new server.
    std::unique_ptr<QTemporaryDir> FState;
    std::unique_ptr<ServerThread> FServer;
};

bool TestNameServer::StartServer()
{
    FServer.reset(); // a running one first stops
    // The options are built around the same folder path, so a restarted server serves what the
    // earlier one stored.
    FServer = std::make_unique<ServerThread>(TestOptions(FState->path()));
    if (!FServer->Begin()) {
        qWarning("%s", qPrintable(FServer->Error()));
        return false;
    }
    return true;
}

void TestNameServer::init()
{
    FState = std::make_unique<QTemporaryDir>();
    QVERIFY(FState->isValid());
    QVERIFY(StartServer());
}

// In the console flow, the greeting carries code 0 and credentials with code 2 get the course list
// (code 1). The chosen course gets the class server's address (code 2), and a bare header line
// gets the names (code 3). Silent after each answer shows the server sends nothing until the next
// request.
void TestNameServer::consoleSignIn_eachMessageWaitsForTheAnswer()
{
    LineClient client;
    QVERIFY(client.Connect(FServer->NamePort()));
    QCOMPARE(client.ReadLine(), QByteArray("\xC2\xC3\xC4$$$0\r\n"));
    QVERIFY(client.Silent());

    client.Send({"2", "Ann", "Lee", "secret"});
    QCOMPARE(client.ReadLine(), QByteArray("\xC2\xC3\xC4$$$1$$$Algebra$$$G\xE9ographie\r\n"));
    QVERIFY(client.Silent());

    client.Send({"Algebra"});
    QCOMPARE(client.ReadLine(),
             "\xC2\xC3\xC4$$$2$$$127.0.0.1$$$" + QByteArray::number(FServer->CommPort()) + "\r\n");
    QVERIFY(client.Silent());

    // SendRaw is needed because this request is the header alone, with no fields.
    client.SendRaw("\xC2\xC3\xC4\r\n");
    QCOMPARE(client.ReadLine(),
             QByteArray("\xC2\xC3\xC4$$$3$$$\xC9lise$$$Roy$$$Mary Ann$$$Okafor$$$Zo\xEB$$$Martin\r\n"));
}

// In the office flow, code 3 credentials get the same course list, but the course then brings code
// 4 with ';'-joined column titles and a second field. The later roster also carries ids, e-mail
// and stored grades.
void TestNameServer::officeSignIn_titlesThenRosterWithGrades()
{
    LineClient client;
    QVERIFY(client.Connect(FServer->NamePort()));
    QCOMPARE(client.ReadLine(), QByteArray("\xC2\xC3\xC4$$$0\r\n"));
    client.Send({"3", "Ann", "Lee", "secret"});
    QCOMPARE(client.ReadLine(), QByteArray("\xC2\xC3\xC4$$$1$$$Algebra$$$G\xE9ographie\r\n"));

    client.Send({"Algebra"});
    QCOMPARE(client.ReadLine(),
             QByteArray("\xC2\xC3\xC4$$$4$$$Quiz 1;Quiz 2;Final$$$Quizzes:3:4;Exam:5:5\r\n"));
    QVERIFY(client.Silent());

    // Only the header alone acknowledges: the same with "$$$" behind it does not.
    client.SendRaw("\xC2\xC3\xC4$$$\r\n");
    QVERIFY(client.Silent());
    client.SendRaw("\xC2\xC3\xC4\r\n");
    // Each student is five fields: id, two names, e-mail and grades. The empty e-mail of s2 gives
    // the run of six '$', and the empty grades of s3 leave the line ending in "$$$" before CRLF.
    QCOMPARE(client.ReadLine(), QByteArray("\xC2\xC3\xC4$$$3$$$s1$$$\xC9lise$$$Roy$$$elise@example.org$$$A;;B"
                                           "$$$s2$$$Mary Ann$$$Okafor$$$$$$B+;C"
                                           "$$$s3$$$Zo\xEB$$$Martin$$$zoe@example.org$$$\r\n"));
}

void TestNameServer::signIn_acceptsTheTeacherAsTyped_data()
{
    QTest::addColumn<QList<QByteArray>>("credentials");
    QTest::addColumn<QByteArray>("courseList");

    QTest::newRow("blank password sent as 7193")
        << QList<QByteArray>{"3", "Bo", "Li", "7193"} << QByteArray("\xC2\xC3\xC4$$$1$$$G\xE9ographie\r\n");
    // Blanks around the names and letter case do not stop the teacher from matching, as " ann" and
    // "LEE " show.
    QTest::newRow("names with blanks and other case")
        << QList<QByteArray>{"2", " ann", "LEE ", "secret"}
        << QByteArray("\xC2\xC3\xC4$$$1$$$Algebra$$$G\xE9ographie\r\n");
}

void TestNameServer::signIn_acceptsTheTeacherAsTyped()
{
    QFETCH(QList<QByteArray>, credentials);
    QFETCH(QByteArray, courseList);
    LineClient client;
    QVERIFY(client.Connect(FServer->NamePort()));
    // Line({"0"}) is the greeting that the console test spells out byte for byte.
    QCOMPARE(client.ReadLine(), Line({"0"}));
    client.Send(credentials);
    QCOMPARE(client.ReadLine(), courseList);
}

// An empty course makes the refusal replace the course list. Otherwise the course list comes first
// and the refusal answers the chosen course.
void TestNameServer::refusal_explainsAndCloses_data()
{
    QTest::addColumn<QList<QByteArray>>("credentials");
    QTest::addColumn<QByteArray>("course"); // empty: refused before the course list
    QTest::addColumn<QByteArray>("refusal");

    QTest::newRow("wrong password") << QList<QByteArray>{"2", "Ann", "Lee", "7193"} << QByteArray()
                                    << QByteArray("Sign-in refused: wrong password for Ann Lee.");
    QTest::newRow("unknown teacher") << QList<QByteArray>{"3", "Cy", "Young", "secret"} << QByteArray()
                                     << QByteArray("Sign-in refused: there is no teacher named Cy Young.");
    QTest::newRow("unknown client") << QList<QByteArray>{"4", "Ann", "Lee", "secret"} << QByteArray()
                                    << QByteArray(
                                           "Sign-in refused: credentials code 4 is neither 2 (console) nor "
                                           "3 (course office).");
    // These credentials are accepted in the earlier data rows, but Algebra is not in Bo Li's
    // course list there.
    QTest::newRow("course not taught") << QList<QByteArray>{"2", "Bo", "Li", "7193"} << QByteArray("Algebra")
                                       << QByteArray("Sign-in refused: Bo Li does not teach \"Algebra\".");
}

void TestNameServer::refusal_explainsAndCloses()
{
    QFETCH(QList<QByteArray>, credentials);
    QFETCH(QByteArray, course);
    QFETCH(QByteArray, refusal);
    LineClient client;
    QVERIFY(client.Connect(FServer->NamePort()));
    QCOMPARE(client.ReadLine(), Line({"0"}));
    client.Send(credentials);
    if (!course.isEmpty()) {
        // chopped(2) drops the CRLF, so only the code-1 prefix is checked, whatever courses
        // follow.
        QVERIFY(client.ReadLine().startsWith(Line({"1"}).chopped(2)));
        client.Send({course});
    }
    // The refusal is code 9 with the text as its one field, and the server must then close the
    // connection.
    QCOMPARE(client.ReadLine(), Line({"9", refusal}));
    QVERIFY(client.WaitForClose());

    // A refused console is not let into the class either.
    if (credentials.front() == "2") {
        LineClient comm;
        QVERIFY(comm.Connect(FServer->CommPort()));
        QCOMPARE(comm.ReadLine(), Line({"Quillon", "Server", "0"}));
        comm.Send({"2", credentials[1], credentials[2], course.isEmpty() ? QByteArray("Algebra") : course});
        QCOMPARE(comm.ReadLine(), Line({"Quillon", "Server", "10", "Authentication Failed!"}));
    }
}

void TestNameServer::gradeUpload_servedAfterRestart()
{
    {
        LineClient office;
        QVERIFY(!SignInOffice(office, FServer->NamePort()).isEmpty());
        // An upload is the course followed by id and grades pairs. No reply comes, so the store is
        // polled until the last student's grades appear.
        office.Send({"Algebra", "s1", "A+;B;C", "s2", ";;D", "s3", "\xC9;x;"});
        const Quillon::DevServer::GradeStore store(FState->path());
        QTRY_COMPARE(store.Load("Algebra").value("s3"), QByteArray("\xC9;x;"));
    }
    // StartServer destroys the first server before starting a second on the same folder.
    QVERIFY(StartServer());
    LineClient office;
    // The stored grades replace the roster's own, including mostly empty ones such as ";;D".
    QCOMPARE(SignInOffice(office, FServer->NamePort()),
             QByteArray("\xC2\xC3\xC4$$$3$$$s1$$$\xC9lise$$$Roy$$$elise@example.org$$$A+;B;C"
                        "$$$s2$$$Mary Ann$$$Okafor$$$$$$;;D"
                        "$$$s3$$$Zo\xEB$$$Martin$$$zoe@example.org$$$\xC9;x;\r\n"));

    // A later upload replaces what the first stored, on the same connection.
    office.Send({"Algebra", "s1", "F;F;F", "s2", ";;D", "s3", ";;"});
    const Quillon::DevServer::GradeStore store(FState->path());
    // Polling s1 shows the second upload was applied, because its value differs from the first
    // upload.
    QTRY_COMPARE(store.Load("Algebra").value("s1"), QByteArray("F;F;F"));
}

void TestNameServer::malformedUpload_changesNothing_data()
{
    QTest::addColumn<QList<QByteArray>>("upload");

    // Each starts with a sound record, so a server applying records one by one would show it.
    QTest::newRow("unknown student") << QList<QByteArray>{"Algebra", "s1", "X;Y;Z", "s9", "A;B;C"};
    QTest::newRow("student twice") << QList<QByteArray>{"Algebra", "s1", "X;Y;Z", "s1", "A;B;C"};
    QTest::newRow("too few values") << QList<QByteArray>{"Algebra", "s1", "X;Y;Z", "s2", "A;B"};
    QTest::newRow("too many values") << QList<QByteArray>{"Algebra", "s1", "X;Y;Z", "s2", "A;B;C;D"};
    QTest::newRow("grades missing at the end") << QList<QByteArray>{"Algebra", "s1", "X;Y;Z", "s2"};
    // Splitting one student's grades over two fields leaves an unpaired field after the course.
    QTest::newRow("separator typed into a cell")
        << QList<QByteArray>{"Algebra", "s1", "X;Y;Z", "s2", "A", "B;C"};
    // This course is in Ann Lee's list but is not the one chosen at sign-in.
    QTest::newRow("other course") << QList<QByteArray>{"G\xE9ographie", "s1", "X;Y;Z"};
}

void TestNameServer::malformedUpload_changesNothing()
{
    QFETCH(QList<QByteArray>, upload);
    LineClient office;
    QVERIFY(!SignInOffice(office, FServer->NamePort()).isEmpty());
    office.Send(upload);
    // A sound upload behind it marks when the server has dealt with the faulty one.
    office.Send({"Algebra", "s3", "P;Q;R"});
    const Quillon::DevServer::GradeStore store(FState->path());
    QTRY_COMPARE(store.Load("Algebra").value("s3"), QByteArray("P;Q;R"));
    // Only s3 is stored, so the sound first record of each malformed upload was not kept either.
    QCOMPARE(store.Load("Algebra").keys(), QList<QByteArray>{"s3"});

    LineClient again;
    const QByteArray roster = SignInOffice(again, FServer->NamePort());
    // A fresh sign-in still shows the original grades, and the "$$$" on both sides pins each whole
    // record.
    QVERIFY(roster.contains("$$$s1$$$\xC9lise$$$Roy$$$elise@example.org$$$A;;B$$$"));
    QVERIFY(roster.contains("$$$s2$$$Mary Ann$$$Okafor$$$$$$B+;C$$$"));
}

// No window is needed, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestNameServer)
#include "test_nameserver.moc"
