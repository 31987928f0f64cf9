// The communication server of the development server: identification and a quiet class.
#include "tests/devserver/dialogue.h"
#include "tests/devserver/lineclient.h"
#include "tests/devserver/serverthread.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Every connection to the communication port is expected to get this exact line first, before the
// client sends anything; it is compared byte for byte here and in JoinClass.
const QByteArray ServerIdentify("\xC2\xC3\xC4$$$Quillon$$$Server$$$0\r\n");

// `expected` may hold "{n}" where a number the class chose stands.
bool Matches(const QByteArray& line, const QByteArray& expected)
{
    // Only the first "{n}" counts as a hole; without one the whole line must match exactly.
    const qsizetype hole = expected.indexOf("{n}");
    if (hole < 0)
        return line == expected;
    const QByteArray before = expected.left(hole);
    const QByteArray after = expected.mid(hole + 3);
    // The size check makes the middle part non-empty and stops the prefix and suffix from
    // overlapping. For example, with expected "a{n}a" the line "a" starts and ends with "a", but 1
    // <= 1 + 1, so it is refused.
    if (!line.startsWith(before) || !line.endsWith(after) || line.size() <= before.size() + after.size())
        return false;
    bool ok = false;
    // The middle must parse as a decimal int. For example, with expected "ab{n}cd", "ab42cd" gives
    // "42" and passes, while "abxcd" gives "x" and fails.
    line.mid(before.size(), line.size() - before.size() - after.size()).toInt(&ok);
    return ok;
}

} // namespace

// QtTest runs init before and cleanup after each test function, and for each data row, so every
// case gets a new server and a new state folder.
class TestCommServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Only the server is destroyed here; FState stays until the next init replaces it or the test
    // object goes away.
    void cleanup() { FServer.reset(); }

    void identification_admitsTheSignedInConsole();
    void identification_refused_data();
    void identification_refused();
    void quietClass_answersTheTeacher_data();
    void quietClass_answersTheTeacher();
    void reading_toleratesLineEndsAndDropsOverlongLines();

private:
    // Signs Ann Lee in to Algebra and joins the class; the client is then past the class status.
    bool JoinClass(LineClient& comm);

    // This is the folder whose path goes into TestOptions for the server's state; it is replaced
    // on every init, so nothing one case leaves on disk reaches the next.
    std::unique_ptr<QTemporaryDir> FState;
    std::unique_ptr<ServerThread> FServer;
};

void TestCommServer::init()
{
    FState = std::make_unique<QTemporaryDir>();
    QVERIFY(FState->isValid());
    FServer = std::make_unique<ServerThread>(TestOptions(FState->path()));
    // When the server does not start, its Error text becomes the failure message, and the test
    // function does not run.
    QVERIFY2(FServer->Begin(), qPrintable(FServer->Error()));
}

bool TestCommServer::JoinClass(LineClient& comm)
{
    // The console sign-in on the name port must come before connecting to the comm port, and the
    // identification line must arrive before the client sends.
    if (!SignInConsole(FServer->NamePort(), "Ann", "Lee", "secret", "Algebra") ||
        !comm.Connect(FServer->CommPort()) || comm.ReadLine() != ServerIdentify)
        return false;
    comm.Send({"2", "Ann", "Lee", "Algebra"});
    // chopped(2) drops the two-byte line end, so only the code is checked and the rest of each
    // status line may vary. The && means the second line is read only if the first one matched.
    return comm.ReadLine().startsWith(Line({"Quillon", "Server", "10"}).chopped(2)) &&
           comm.ReadLine().startsWith(Line({"Quillon", "Server", "9"}).chopped(2));
}

void TestCommServer::identification_admitsTheSignedInConsole()
{
    QVERIFY(SignInConsole(FServer->NamePort(), "Ann", "Lee", "secret", "Algebra"));
    LineClient comm;
    QVERIFY(comm.Connect(FServer->CommPort()));
    QCOMPARE(comm.ReadLine(), ServerIdentify);

    // Nothing but the identification opens the class.
    comm.Send({"7", "3"});
    // A code-7 line sent before the code-2 identification gets no answer at all.
    QVERIFY(comm.Silent());

    comm.Send({"2", "Ann", "Lee", "Algebra"});
    QCOMPARE(comm.ReadLine(),
             QByteArray("\xC2\xC3\xC4$$$Quillon$$$Server$$$10$$$Welcome to Algebra, Ann Lee!\r\n"));
    // Quiet: the whole class is online at once, the teacher laughing.
    QCOMPARE(comm.ReadLine(), QByteArray("\xC2\xC3\xC4$$$Quillon$$$Server$$$9$$$1$$$\xC9lise$$$Roy$$$1"
                                         "$$$Mary Ann$$$Okafor$$$1$$$Zo\xEB$$$Martin$$$1\r\n"));
    // After the welcome and the class list the server sends nothing more unless asked.
    QVERIFY(comm.Silent());
}

void TestCommServer::identification_refused_data()
{
    // With "none" nobody signs in; with "office" only the course office does.
    QTest::addColumn<QByteArray>("signedIn"); // "console", "office" or "none"
    QTest::addColumn<QByteArray>("typedFirst");
    QTest::addColumn<QList<QByteArray>>("identification");

    QTest::newRow("no sign-in") << QByteArray("none") << QByteArray("Ann")
                                << QList<QByteArray>{"2", "Ann", "Lee", "Algebra"};
    QTest::newRow("other course") << QByteArray("console") << QByteArray("Ann")
                                  << QList<QByteArray>{"2", "Ann", "Lee", "G\xE9ographie"};
    QTest::newRow("course nobody teaches")
        << QByteArray("console") << QByteArray("Ann") << QList<QByteArray>{"2", "Ann", "Lee", "Nope"};
    // Sign-in uses " Ann" with a leading space, but the identification says "Ann". The refusal
    // this row expects means the names are compared as typed, without trimming.
    QTest::newRow("names not as typed at sign-in")
        << QByteArray("console") << QByteArray(" Ann") << QList<QByteArray>{"2", "Ann", "Lee", "Algebra"};
    QTest::newRow("only the course office signed in")
        << QByteArray("office") << QByteArray("Ann") << QList<QByteArray>{"2", "Ann", "Lee", "Algebra"};
}

void TestCommServer::identification_refused()
{
    QFETCH(QByteArray, signedIn);
    QFETCH(QByteArray, typedFirst);
    QFETCH(QList<QByteArray>, identification);
    // Declared outside the branch so the office connection stays open until the end of the test.
    LineClient office;
    if (signedIn == "console")
        QVERIFY(SignInConsole(FServer->NamePort(), typedFirst, "Lee", "secret", "Algebra"));
    else if (signedIn == "office")
        QVERIFY(!SignInOffice(office, FServer->NamePort()).isEmpty());

    LineClient comm;
    QVERIFY(comm.Connect(FServer->CommPort()));
    QCOMPARE(comm.ReadLine(), ServerIdentify);
    comm.Send(identification);
    // Every refused row gets the same code-10 failure line, and then the server closes the
    // connection.
    QCOMPARE(comm.ReadLine(),
             QByteArray("\xC2\xC3\xC4$$$Quillon$$$Server$$$10$$$Authentication Failed!\r\n"));
    QVERIFY(comm.WaitForClose());
}

void TestCommServer::quietClass_answersTheTeacher_data()
{
    QTest::addColumn<QList<QByteArray>>("teacher");
    QTest::addColumn<QList<QByteArray>>("expected");

    // Each expected line must arrive in the listed order. An empty list means the teacher's line
    // gets no answer, which the Silent check at the end enforces.
    QTest::newRow("expression") << QList<QByteArray>{"7", "3"}
                                << QList<QByteArray>{"\xC2\xC3\xC4$$$Quillon$$$Server$$$7$$$3\r\n"};
    QTest::newRow("public chat comes back to the teacher")
        << QList<QByteArray>{"2", "128", "-1", "Hi\xC0 there  all "}
        << QList<QByteArray>{"\xC2\xC3\xC4$$$Ann$$$Lee$$$2$$$128$$$-1$$$Hi\xC0 there  all \r\n"};
    // The teacher's private message is first copied back to the teacher, then answered by the
    // named student. The "{n}" field is a number the class chooses, matched by Matches.
    QTest::newRow("private chat copied and answered")
        << QList<QByteArray>{"13", "Mary Ann Okafor", "255", "0", "Hello"}
        << QList<QByteArray>{"\xC2\xC3\xC4$$$Teacher$$$Lee$$$13$$$Mary Ann Okafor$$$255$$$0$$$Hello\r\n",
                             "\xC2\xC3\xC4$$$Mary Ann$$$Okafor$$$12$$${n}$$$0$$$ Thank  you,  understood! "
                             "\xC0 See  you \r\n"};
    QTest::newRow("private chat to nobody in class")
        << QList<QByteArray>{"13", "Cy Young", "0", "0", "Hello"}
        << QList<QByteArray>{"\xC2\xC3\xC4$$$Teacher$$$Lee$$$13$$$Cy Young$$$0$$$0$$$Hello\r\n"};
    QTest::newRow("expression out of range") << QList<QByteArray>{"7", "9"} << QList<QByteArray>{};
    QTest::newRow("chat colour not a number")
        << QList<QByteArray>{"2", "red", "0", "Hi"} << QList<QByteArray>{};
    QTest::newRow("push permission") << QList<QByteArray>{"5", "Zo\xEB", "Martin", "0"}
                                     << QList<QByteArray>{};
    QTest::newRow("code not a number") << QList<QByteArray>{"7x", "3"} << QList<QByteArray>{};
}

void TestCommServer::quietClass_answersTheTeacher()
{
    QFETCH(QList<QByteArray>, teacher);
    QFETCH(QList<QByteArray>, expected);
    LineClient comm;
    QVERIFY(JoinClass(comm));
    comm.Send(teacher);
    for (const QByteArray& line : expected) {
        const QByteArray received = comm.ReadLine();
        // On failure the received line is printed, so the mismatch can be seen.
        QVERIFY2(Matches(received, line), received.constData());
    }
    QVERIFY(comm.Silent());
}

void TestCommServer::reading_toleratesLineEndsAndDropsOverlongLines()
{
    LineClient comm;
    QVERIFY(JoinClass(comm));

    // A line ending in a bare "\n" instead of "\r\n" is still read and answered.
    comm.SendRaw("\xC2\xC3\xC4$$$7$$$2\n");
    QCOMPARE(comm.ReadLine(), Line({"Quillon", "Server", "7", "2"}));

    // Over two megabytes without a line end, in pieces, then the end of that line.
    const QByteArray piece = "\xC2\xC3\xC4$$$7$$$5" + QByteArray(64 * 1024, 'a');
    for (int i = 0; i < 40; ++i)
        comm.SendRaw(piece);
    // This ends the overlong line, which gets no answer.
    comm.SendRaw("\r\n");
    // A line with a space before its first bytes gets no answer either.
    comm.SendRaw(" \xC2\xC3\xC4$$$7$$$6\r\n");
    comm.SendRaw("\xC2\xC3\xC4$$$7$$$4\r\n");
    // Only this line is answered, which shows the connection still reads correctly after the
    // overlong line.
    QCOMPARE(comm.ReadLine(), Line({"Quillon", "Server", "7", "4"}));
    QVERIFY(comm.Silent());
}

QTEST_GUILESS_MAIN(TestCommServer)
#include "test_commserver.moc"
