/*
 * Plays a TCP server on loopback for the program to connect to. Every accepted socket becomes the
 * current client and appends whatever it reads to FReceived. ReceivedLines splits those bytes at
 * CRLF, and the waits spin the event loop through qWaitFor. ResetAfterReading hands the connection
 * to a thread that reads a set number of bytes and then resets it. Packet builds the lines sent
 * both ways.
 */
#include "tests/support/scriptedpeer.h"

#include <QTest>

#include <algorithm>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

ScriptedPeer::ScriptedPeer()
{
    // Port 0 lets the system pick a free port.
    FServer.listen(QHostAddress::LocalHost, 0);
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            ++FConnections;
            // Earlier clients stay parented and connected, so their bytes also land in FReceived;
            // only the last client receives Send.
            socket->setParent(this);
            FClient = socket;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { FReceived += socket->readAll(); });
        }
    });
}

bool ScriptedPeer::WaitForClient(int timeoutMs)
{
    return QTest::qWaitFor([this] { return HasClient(); }, timeoutMs);
}

void ScriptedPeer::Send(const QByteArray& bytes)
{
    if (!FClient)
        return;
    FClient->write(bytes);
    FClient->flush();
}

void ScriptedPeer::SendLine(const QByteArray& line)
{
    // The CRLF ending matches what ReceivedLines splits on.
    Send(line + "\r\n");
}

void ScriptedPeer::CloseClient()
{
    if (FClient) {
        FClient->flush();
        FClient->disconnectFromHost();
    }
}

void ScriptedPeer::ResetAfterReading(qint64 bytes)
{
    if (!FClient)
        return;
    // The duplicated descriptor keeps the connection open after Qt's socket aborts.
    const int fd = ::dup(static_cast<int>(FClient->socketDescriptor()));
    // A small receive buffer keeps the kernel from taking in much more than the thread reads.
    const int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // Closing Qt's descriptor leaves the connection to the duplicate.
    FClient->abort();
    FClient = nullptr;
    // The thread reads until `bytes` have arrived, until 10 s pass with no data, or until the peer
    // closes. Linger {1, 0} then makes close send a reset rather than an orderly shutdown.
    FResetter = std::jthread([fd, bytes] {
        char buffer[4096];
        qint64 read = 0;
        while (read < bytes) {
            pollfd watch{fd, POLLIN, 0};
            if (::poll(&watch, 1, 10000) <= 0)
                break;
            const ssize_t n =
                ::recv(fd, buffer, static_cast<size_t>(std::min<qint64>(bytes - read, sizeof buffer)), 0);
            if (n <= 0)
                break;
            read += n;
        }
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
    });
}

QList<QByteArray> ScriptedPeer::ReceivedLines() const
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Text after the last CRLF is an unfinished line and is left out, so "a\r\nb" gives just "a".
    for (qsizetype end = FReceived.indexOf("\r\n"); end >= 0; end = FReceived.indexOf("\r\n", start)) {
        lines << FReceived.mid(start, end - start);
        start = end + 2;
    }
    return lines;
}

bool ScriptedPeer::WaitForLines(int count, int timeoutMs)
{
    return QTest::qWaitFor([this, count] { return ReceivedLines().size() >= count; }, timeoutMs);
}

QByteArray Packet(const QList<QByteArray>& fields)
{
    // Each field follows "$$$": Packet({"0"}) is the prefix plus "$$$0", and Packet({}) is the
    // prefix alone.
    QByteArray line("\xC2\xC3\xC4", 3);
    for (const QByteArray& field : fields)
        line += "$$$" + field;
    return line;
}
