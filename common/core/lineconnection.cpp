#include "common/core/lineconnection.h"

#include "common/core/error.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace Quillon {

namespace {

// What the socket may hold before we take it over; a longer line collects in our own buffer.
constexpr qint64 SocketReadBufferSize = 1024 * 1024;

// The socket is no longer connected: the peer closed it, or it broke with its own error.
QString ClosedMessage(const QTcpSocket& socket)
{
    switch (socket.error()) {
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::SocketTimeoutError: // left over from an earlier wait
    case QAbstractSocket::UnknownSocketError:
        return u"Connection Closed Gracefully."_s;
    default:
        return socket.errorString();
    }
}

} // namespace

TLineConnection::TLineConnection() = default;

TLineConnection::~TLineConnection() = default;

void TLineConnection::Connect()
{
    Disconnect();
    if (FHost.trimmed().isEmpty())
        throw ConnectionError(u"No host given to connect to."_s);
    if (FPort < 1 || FPort > 65535)
        throw ConnectionError(u"%1 is not a valid port number."_s.arg(FPort));
    auto socket = std::make_unique<QTcpSocket>();
    socket->setReadBufferSize(SocketReadBufferSize);
    socket->connectToHost(FHost, static_cast<quint16>(FPort));
    if (!socket->waitForConnected(ConnectTimeoutMs)) {
        const QString message = socket->errorString();
        socket->abort();
        throw ConnectionError(message);
    }
    FSocket = std::move(socket);
}

bool TLineConnection::Connected() const
{
    return FSocket != nullptr;
}

QByteArray TLineConnection::ReadLn(int timeoutMs)
{
    if (!FSocket)
        throw ConnectionError(u"Not Connected"_s);
    QByteArray line;
    if (takeLine(line))
        return line;
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    bool polled = false;
    for (;;) {
        pullAvailable();
        if (takeLine(line))
            return line;
        if (FSocket->state() != QAbstractSocket::ConnectedState)
            fail(ClosedMessage(*FSocket));
        // A wait of 0 still takes in once what the system has received.
        if (deadline.hasExpired() && std::exchange(polled, true))
            return QByteArray();
        FSocket->waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)));
    }
}

void TLineConnection::WriteLn(QByteArrayView line)
{
    if (!FSocket)
        throw ConnectionError(u"Not Connected"_s);
    if (FSocket->state() != QAbstractSocket::ConnectedState)
        fail(ClosedMessage(*FSocket));
    QByteArray data;
    data.reserve(line.size() + 2);
    data.append(line).append("\r\n");
    if (FSocket->write(data) != data.size())
        fail(FSocket->errorString());
    while (FSocket->bytesToWrite() > 0) {
        if (FSocket->waitForBytesWritten(FWriteTimeoutMs))
            continue;
        if (FSocket->state() != QAbstractSocket::ConnectedState)
            fail(ClosedMessage(*FSocket));
        // A peer that stopped reading for a while: the connection stays, and so do the bytes not
        // yet taken, which go out in order once it reads again. Dropping them would leave half
        // a line on the wire; closing would end the class over a slow peer.
        throw ConnectionError(u"The server did not take the line within %1 seconds; it goes out once the "
                              u"server reads again."_s.arg(FWriteTimeoutMs / 1000.0));
    }
}

void TLineConnection::WaitDelivered()
{
    if (!FSocket)
        throw ConnectionError(u"Not Connected"_s);
    const int fd = static_cast<int>(FSocket->socketDescriptor());
    int unacknowledged = -1;
    QDeadlineTimer stalled(FWriteTimeoutMs);
    for (;;) {
        int left = 0;
        if (ioctl(fd, SIOCOUTQ, &left) != 0)
            fail(QString::fromLocal8Bit(std::strerror(errno)));
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0)
            fail(QString::fromLocal8Bit(std::strerror(error)));
        if (left == 0)
            return;
        if (left != unacknowledged) {
            unacknowledged = left;
            stalled.setRemainingTime(FWriteTimeoutMs);
        } else if (stalled.hasExpired()) {
            fail(
                u"The peer took no more of what was written for %1 seconds."_s.arg(FWriteTimeoutMs / 1000.0));
        }
        // Wakes early for a reset; the data waiting to be read stays for ReadLn.
        pollfd watch{fd, 0, 0};
        poll(&watch, 1, 10);
        if ((watch.revents & POLLHUP) != 0 && (watch.revents & POLLERR) == 0)
            fail(u"Connection Closed Gracefully."_s);
    }
}

void TLineConnection::Disconnect()
{
    if (FSocket) {
        FSocket->disconnectFromHost();
        FSocket->abort();
        FSocket.reset();
    }
    FBuffer.clear();
    FStart = 0;
    FDiscarding = false;
}

bool TLineConnection::takeLine(QByteArray& line)
{
    for (;;) {
        const qsizetype end = FBuffer.indexOf('\n', FStart);
        if (end < 0) {
            // Lines are taken from the front by moving FStart; the taken bytes go only now, so a
            // burst of many lines costs no copying of what is behind each.
            FBuffer.remove(0, FStart);
            FStart = 0;
            return false;
        }
        qsizetype length = end - FStart;
        if (length > 0 && FBuffer[end - 1] == '\r')
            --length;
        const qsizetype start = std::exchange(FStart, end + 1);
        if (length <= MaxLineLength) {
            line = FBuffer.mid(start, length);
            return true;
        }
    }
}

void TLineConnection::pullAvailable()
{
    QByteArray chunk = FSocket->readAll();
    if (FDiscarding) {
        const qsizetype end = chunk.indexOf('\n');
        if (end < 0)
            return;
        chunk.remove(0, end + 1);
        FDiscarding = false;
    }
    FBuffer.append(chunk);
    // Longer than any line may be (its CR aside) and still no line end: drop what is there
    // and the rest of the line as it comes. Earlier lines were taken before this pull.
    if (FBuffer.size() - FStart > MaxLineLength + 1 && !chunk.contains('\n')) {
        FBuffer.clear();
        FStart = 0;
        FDiscarding = true;
    }
}

void TLineConnection::fail(const QString& message)
{
    if (FSocket) {
        FSocket->abort();
        FSocket.reset();
    }
    FBuffer.clear();
    FStart = 0;
    FDiscarding = false;
    throw ConnectionError(message);
}

} // namespace Quillon
