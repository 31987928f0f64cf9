// A client that sends lines without reading the answers, against one LinePeer over loopback.
#include "devserver/linepeer.h"
#include "devserver/logger.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Quillon::DevServer;

namespace {

constexpr int Lines = 20000;
const QByteArray Answer(1024, 'a'); // 20 MiB of answers in all, far over the bound

} // namespace

class TestLinePeer : public QObject
{
    Q_OBJECT

    Logger FLog;
    QTcpServer FServer;
    QTcpSocket FClient;
    LinePeer* FPeer = nullptr;
    qint64 FMostUnsent = 0;

    // Connects a client that takes in at most a small buffer on its own, so it reads only when
    // the test does; every line it sends is answered with its number and a KiB.
    void connectClient()
    {
        QVERIFY(FServer.listen(QHostAddress::LocalHost));
        FClient.setReadBufferSize(64 * 1024);
        FClient.connectToHost(QHostAddress::LocalHost, FServer.serverPort());
        QVERIFY(FServer.waitForNewConnection(5000));
        FPeer = new LinePeer(FServer.nextPendingConnection(), QStringLiteral("client"), FLog, this);
        connect(FPeer, &LinePeer::LineReceived, this, [this](const QByteArray& line) {
            FPeer->Send(line + ' ' + Answer);
            FMostUnsent = std::max(FMostUnsent, FPeer->UnsentBytes());
        });
        QTRY_COMPARE(FClient.state(), QAbstractSocket::ConnectedState);
        QByteArray lines;
        for (int i = 0; i < Lines; ++i)
            lines += QByteArray::number(i) + "\r\n";
        FClient.write(lines);
    }

private Q_SLOTS:
    void cleanup()
    {
        FClient.abort();
        delete FPeer;
        FPeer = nullptr;
        FServer.close();
        FMostUnsent = 0;
    }

    void slowReader_unsentStaysBounded_everyAnswerArrivesInOrder()
    {
        connectClient();
        QTest::qWait(1000); // the client reads nothing meanwhile
        QVERIFY(FMostUnsent > 0);
        int next = 0;
        QByteArray received;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                received += FClient.readAll();
                qsizetype start = 0;
                for (qsizetype lf = received.indexOf('\n'); lf >= 0; lf = received.indexOf('\n', start)) {
                    const QByteArray line = received.mid(start, lf - start);
                    start = lf + 1;
                    if (line != QByteArray::number(next) + ' ' + Answer + '\r')
                        return true; // out of order or garbled: stop and fail below
                    ++next;
                }
                received.remove(0, start);
                return next == Lines;
            }(),
            30000);
        QCOMPARE(next, Lines);
        QVERIFY2(FMostUnsent <= LinePeer::MaxUnsentBytes + Answer.size() + 16,
                 QByteArray::number(FMostUnsent).constData());
    }

    void clientReadingNothing_dropped()
    {
        connectClient();
        FPeer->SetStalledMs(300);
        QSignalSpy closed(FPeer, &LinePeer::Closed);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
        QVERIFY(FPeer->Closing());
        QVERIFY(FMostUnsent <= LinePeer::MaxUnsentBytes + Answer.size() + 16);
    }

    // A carriage return inside a line would end a field the server sends on as a line of its own.
    void carriageReturnInsideALine_lineDropped_neighboursKept()
    {
        QVERIFY(FServer.listen(QHostAddress::LocalHost));
        FClient.connectToHost(QHostAddress::LocalHost, FServer.serverPort());
        QVERIFY(FServer.waitForNewConnection(5000));
        FPeer = new LinePeer(FServer.nextPendingConnection(), QStringLiteral("client"), FLog, this);
        QSignalSpy received(FPeer, &LinePeer::LineReceived);
        FClient.write("first\r\nsplit\rhere\r\nlast\n");
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(received.at(0).at(0).toByteArray(), QByteArray("first"));
        QCOMPARE(received.at(1).at(0).toByteArray(), QByteArray("last"));
    }
};

QTEST_GUILESS_MAIN(TestLinePeer)
#include "test_linepeer.moc"
