/*
 * Checks TLineConnection, a blocking TCP client that reads and writes lines, against a loopback
 * peer on its own thread. Each test starts a LoopbackPeer with a script, connects to its port,
 * then uses ReadLn and WriteLn while semaphores hold the peer at chosen points. ReadLn returns one
 * line without its line end, or an empty array when no whole line arrived within its wait; WriteLn
 * appends CR LF. Failures throw ConnectionError, after which Connected() shows whether the
 * connection was dropped. The cases cover a peer that closes, a stalled peer, overlong lines, a
 * refused connect and invalid addresses.
 */
#include "common/core/lineconnection.h"

#include "common/core/error.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>
#include <functional>
#include <future>
#include <thread>

using namespace Quillon;
using namespace Qt::StringLiterals;

namespace {

// Blocks until the socket's buffer has drained or a 10-second wait fails, because the peer thread
// runs no event loop that would flush it.
void Send(QTcpSocket& socket, QByteArrayView bytes)
{
    socket.write(bytes.data(), bytes.size());
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(10000)) {
    }
}

// Collects bytes until the requested size is reached; if nothing arrives for 10 seconds it returns
// what it has, so a test sees a short result instead of hanging.
QByteArray Receive(QTcpSocket& socket, qsizetype size)
{
    QByteArray bytes;
    while (bytes.size() < size) {
        bytes.append(socket.readAll());
        if (bytes.size() < size && !socket.waitForReadyRead(10000))
            break;
    }
    return bytes;
}

// A server on loopback in its own thread with blocking sockets: accepts one client, runs
// its script on the connection, then closes it.
class LoopbackPeer
{
public:
    using Script = std::function<void(QTcpSocket&)>;

    // The constructor waits on the future until the thread has bound its port, so Port() is valid
    // as soon as the peer exists.
    explicit LoopbackPeer(Script script)
    {
        std::promise<quint16> portPromise;
        std::future<quint16> port = portPromise.get_future();
        FThread = std::thread([script = std::move(script), portPromise = std::move(portPromise)]() mutable {
            QTcpServer server;
            // Port 0 lets the system choose a free port.
            server.listen(QHostAddress::LocalHost, 0);
            portPromise.set_value(server.serverPort());
            // If no client connects within 10 seconds, the thread ends without running the script.
            if (!server.waitForNewConnection(10000))
                return;
            // The socket is closed and deleted inside the thread, before the server goes out of
            // scope.
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            script(*socket);
            socket->close();
        });
        FPort = port.get();
    }
    // Joining in the destructor keeps the thread from outliving the test locals that the scripts
    // capture by reference.
    ~LoopbackPeer() { Finish(); }

    int Port() const { return FPort; }
    // Waits until the script has run and the peer's end is closed.
    void Finish()
    {
        if (FThread.joinable())
            FThread.join();
    }

private:
    std::thread FThread;
    int FPort = 0;
};

void ConnectTo(TLineConnection& connection, const LoopbackPeer& peer)
{
    connection.SetHost(u"127.0.0.1"_s);
    connection.SetPort(peer.Port());
    connection.Connect();
}

// Reads until a line arrives or the patience runs out.
QByteArray ReadLine(TLineConnection& connection, int patienceMs = 20000)
{
    // Polls in 100 ms steps and skips empty results, so this helper never returns an empty line;
    // an empty return means the patience ran out.
    const QDeadlineTimer deadline(patienceMs);
    while (!deadline.hasExpired()) {
        const QByteArray line = connection.ReadLn(100);
        if (!line.isEmpty())
            return line;
    }
    return QByteArray();
}

} // namespace

class TestLineConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readLn_lineEnds_data();
    void readLn_lineEnds();
    void readLn_lineSplitAcrossPackets();
    void readLn_nothingYet_givesEmptyAndStaysConnected();
    void readLn_peerClosed_linesFirstThenThrows();
    void writeLn_appendsCrLfAndSendsWhole();
    void writeLn_deadConnection_throwsWithoutSigpipe();
    void writeLn_peerStalls_throwsKeepsConnectionAndSendsWholeLater();
    void readLn_overlongLine_droppedAndNextLineRead();
    void connect_refused_throws();
    void connect_invalidAddress_throws_data();
    void connect_invalidAddress_throws();
    void notConnected_readAndWriteThrow();
};

// SIGPIPE's default action ends the process, so the write tests below would crash unless
// TLineConnection keeps the signal from reaching it.
void TestLineConnection::initTestCase()
{
    // A write into a closed connection must not kill the process, whatever the default is.
    std::signal(SIGPIPE, SIG_DFL);
}

void TestLineConnection::readLn_lineEnds_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("crLf") << QByteArray("\xC2\xC3\xC4$$$0\r\n") << QList<QByteArray>{"\xC2\xC3\xC4$$$0"};
    QTest::newRow("lfOnly") << QByteArray("a\n") << QList<QByteArray>{"a"};
    // Only the CR directly before the LF is dropped; an earlier CR stays in the line.
    QTest::newRow("oneCrDropped") << QByteArray("a\r\r\n") << QList<QByteArray>{"a\r"};
    QTest::newRow("crInside_kept") << QByteArray("a\rb\r\n") << QList<QByteArray>{"a\rb"};
    QTest::newRow("severalInOnePacket") << QByteArray("1\r\n2\r\n3\r\n") << QList<QByteArray>{"1", "2", "3"};
    // The explicit length of 6 keeps the NUL in the data; NUL and bytes above 0x7F must pass
    // through untouched.
    QTest::newRow("highBytesAndNul") << QByteArray("\xC0\x81\0z\r\n", 6)
                                     << QList<QByteArray>{QByteArray("\xC0\x81\0z", 4)};
}

void TestLineConnection::readLn_lineEnds()
{
    QFETCH(QByteArray, sent);
    QFETCH(QList<QByteArray>, lines);
    QSemaphore done;
    LoopbackPeer peer([&](QTcpSocket& s) {
        Send(s, sent);
        // While the peer waits here it keeps the connection open, so the final ReadLn sees no
        // close.
        done.acquire(); // keep the connection open until the client has read
    });
    TLineConnection connection;
    ConnectTo(connection, peer);
    QCOMPARE(ReadLine(connection), lines.front());
    // The rest came in the same packet: no further wait on the socket is needed.
    for (qsizetype i = 1; i < lines.size(); ++i)
        QCOMPARE(connection.ReadLn(0), lines[i]);
    // Once the buffer is empty, a short wait gives an empty result while the connection stays up.
    QCOMPARE(connection.ReadLn(5), QByteArray());
    QVERIFY(connection.Connected());
    done.release();
}

void TestLineConnection::readLn_lineSplitAcrossPackets()
{
    QSemaphore partSent;
    QSemaphore partRead;
    LoopbackPeer peer([&](QTcpSocket& s) {
        Send(s, "\xC2\xC3");
        partSent.release();
        partRead.acquire();
        // The CR and the LF arrive in separate sends 100 ms apart, so a CR at the end of the
        // buffer must not end the line early.
        Send(s, "\xC4$$$3$$$Ann\r");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Send(s, "\nnext\r\n");
    });
    TLineConnection connection;
    ConnectTo(connection, peer);
    partSent.acquire();
    // A partial line gives an empty result, and its bytes are kept for the next read.
    QCOMPARE(connection.ReadLn(50), QByteArray()); // half a line is no line
    partRead.release();
    QCOMPARE(ReadLine(connection), QByteArray("\xC2\xC3\xC4$$$3$$$Ann"));
    QCOMPARE(ReadLine(connection), QByteArray("next"));
}

void TestLineConnection::readLn_nothingYet_givesEmptyAndStaysConnected()
{
    QSemaphore go;
    LoopbackPeer peer([&](QTcpSocket& s) {
        go.acquire();
        Send(s, "late\r\n");
        Receive(s, 4);
    });
    TLineConnection connection;
    ConnectTo(connection, peer);
    // Both the default wait and a zero wait return empty while nothing has arrived.
    QCOMPARE(connection.ReadLn(), QByteArray());
    QCOMPARE(connection.ReadLn(0), QByteArray());
    QVERIFY(connection.Connected());
    go.release();
    QCOMPARE(ReadLine(connection), QByteArray("late"));
    // The peer waits for four bytes, which "ok" plus CR LF provides, so it finishes at once
    // instead of after its 10-second timeout.
    connection.WriteLn("ok");
}

void TestLineConnection::readLn_peerClosed_linesFirstThenThrows()
{
    QSemaphore close;
    LoopbackPeer peer([&](QTcpSocket& s) {
        Send(s, "one\r\n");
        close.acquire();
        Send(s, "two\r\nthree\r\npartial");
    });
    TLineConnection connection;
    ConnectTo(connection, peer);
    QCOMPARE(ReadLine(connection), QByteArray("one"));
    QCOMPARE(connection.ReadLn(5), QByteArray()); // a wait that timed out must not colour the error
    close.release();
    // Joining the peer ensures its last sends and its close have happened before the reads below.
    peer.Finish();
    QCOMPARE(ReadLine(connection), QByteArray("two"));
    // "three" is already buffered, so ReadLn with its default wait returns it.
    QCOMPARE(connection.ReadLn(), QByteArray("three"));
    QVERIFY(connection.Connected()); // the close is found by the read, not before
    try {
        // Reads repeat until the close is noticed; within 100 tries one of them must throw.
        for (int i = 0; i < 100; ++i)
            connection.ReadLn(100);
        QFAIL("no error after the peer closed");
    } catch (const ConnectionError& e) {
        QCOMPARE(e.message(), u"Connection Closed Gracefully."_s);
    }
    QVERIFY(!connection.Connected());
    // After the close, every further read throws instead of returning empty.
    QVERIFY_THROWS_EXCEPTION(ConnectionError, connection.ReadLn());
}

void TestLineConnection::writeLn_appendsCrLfAndSendsWhole()
{
    // A 4 MiB line makes WriteLn send in many pieces; the peer expects 9 bytes for the first line
    // (its seven bytes plus CR LF), then the big line and its CR LF.
    const QByteArray big(4 * 1024 * 1024, '\xC0');
    QByteArray received;
    LoopbackPeer peer([&](QTcpSocket& s) { received = Receive(s, 9 + big.size() + 2); });
    TLineConnection connection;
    ConnectTo(connection, peer);
    connection.WriteLn("\xC2\xC3\xC4$$$0");
    connection.WriteLn(big);
    peer.Finish();
    QCOMPARE(received.size(), 9 + big.size() + 2);
    QVERIFY(received.startsWith("\xC2\xC3\xC4$$$0\r\n\xC0"));
    QVERIFY(received.endsWith("\xC0\r\n"));
}

void TestLineConnection::writeLn_deadConnection_throwsWithoutSigpipe()
{
    // The script does nothing, so the peer closes right after accepting.
    LoopbackPeer peer([](QTcpSocket&) {});
    TLineConnection connection;
    ConnectTo(connection, peer);
    peer.Finish();
    bool thrown = false;
    try {
        // The first write may still succeed because the close is not always seen by the first
        // send; the pause lets the peer's reply arrive, so by the second write at the latest one
        // must throw.
        connection.WriteLn("first");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        connection.WriteLn("second");
    } catch (const ConnectionError& e) {
        thrown = true;
        QVERIFY(!e.message().isEmpty());
    }
    QVERIFY(thrown);
    // A failed write into a dead connection drops it, unlike the timed-out write below.
    QVERIFY(!connection.Connected());
    QVERIFY_THROWS_EXCEPTION(ConnectionError, connection.WriteLn("third"));
}

// A peer that stops reading (a large whiteboard to a stalled server): the write is reported, but
// the connection stays and what was not yet taken goes out whole, in order, once the peer reads.
void TestLineConnection::writeLn_peerStalls_throwsKeepsConnectionAndSendsWholeLater()
{
    // The line is large enough that the write cannot complete while the peer reads nothing.
    const QByteArray big(64 * 1024 * 1024, 'x');
    QSemaphore stalled;
    QByteArray received;
    LoopbackPeer peer([&](QTcpSocket& s) {
        stalled.acquire();
        received = Receive(s, 3 + big.size() + 2);
        Send(s, "after\r\n");
    });
    TLineConnection connection;
    ConnectTo(connection, peer);
    // A short write timeout makes the stalled write give up quickly.
    connection.SetWriteTimeout(300);
    connection.WriteLn("a");
    // The write throws on its timeout, yet the connection must stay up and keep the unsent rest of
    // the line.
    QVERIFY_THROWS_EXCEPTION(ConnectionError, connection.WriteLn(big));
    QVERIFY(connection.Connected());
    stalled.release();
    QCOMPARE(ReadLine(connection), QByteArray("after"));
    peer.Finish();
    // The peer got "a" with CR LF (3 bytes), then every byte of the big line and its CR LF, so the
    // rest of the timed-out line went out later in order, with no byte lost.
    QCOMPARE(received.size(), 3 + big.size() + 2);
    QVERIFY(received.startsWith("a\r\nxxx"));
    QVERIFY(received.endsWith("xx\r\n"));
}

void TestLineConnection::readLn_overlongLine_droppedAndNextLineRead()
{
    // MaxLineLength counts bytes without the line end, as the kept line of exactly max 'a's shows.
    const qsizetype max = TLineConnection::MaxLineLength;
    LoopbackPeer peer([&](QTcpSocket& s) {
        Send(s, QByteArray(max, 'a') + "\r\n");   // longest line kept
        // A line one byte too long is dropped whole, and so is the 17 MiB line; reading must
        // resume at "next".
        Send(s, QByteArray(max + 1, 'b') + "\n"); // one byte too long
        Send(s, QByteArray(17 * 1024 * 1024, 'c') + "\r\n");
        Send(s, "next\r\n");
        // Waiting for the client's "ok" plus CR LF keeps the peer open until every line above has
        // been read.
        Receive(s, 4);
    });
    TLineConnection connection;
    ConnectTo(connection, peer);
    const QByteArray longest = ReadLine(connection);
    QCOMPARE(longest.size(), max);
    QVERIFY(longest.count('a') == max);
    QCOMPARE(ReadLine(connection), QByteArray("next"));
    connection.WriteLn("ok");
}

void TestLineConnection::connect_refused_throws()
{
    // Listening and then closing leaves a port that was free a moment ago and now has no listener,
    // so the connect should be refused.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();
    TLineConnection connection;
    connection.SetHost(u"127.0.0.1"_s);
    connection.SetPort(port);
    try {
        connection.Connect();
        QFAIL("connected to a closed port");
    } catch (const ConnectionError& e) {
        QCOMPARE(e.message(), u"Connection refused"_s);
    }
    QVERIFY(!connection.Connected());
}

void TestLineConnection::connect_invalidAddress_throws_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("portZero") << u"127.0.0.1"_s << 0;
    QTest::newRow("portNegative") << u"127.0.0.1"_s << -1;
    QTest::newRow("portTooLarge") << u"127.0.0.1"_s << 65536 + 22; // would wrap to 22 as 16 bits
    // An empty host must be rejected like the bad ports above.
    QTest::newRow("emptyHost") << QString() << 22;
}

void TestLineConnection::connect_invalidAddress_throws()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    TLineConnection connection;
    connection.SetHost(host);
    connection.SetPort(port);
    // Each invalid host or port must throw from Connect and leave the connection unconnected.
    QVERIFY_THROWS_EXCEPTION(ConnectionError, connection.Connect());
    QVERIFY(!connection.Connected());
}

void TestLineConnection::notConnected_readAndWriteThrow()
{
    TLineConnection connection;
    QVERIFY(!connection.Connected());
    try {
        connection.ReadLn();
        QFAIL("read without a connection");
    } catch (const ConnectionError& e) {
        QCOMPARE(e.message(), u"Not Connected"_s);
    }
    QVERIFY_THROWS_EXCEPTION(ConnectionError, connection.WriteLn("x"));
    connection.Disconnect(); // harmless when not connected
}

QTEST_GUILESS_MAIN(TestLineConnection)
#include "test_lineconnection.moc"
