#include "common/core/lineconnection.h"

#include "common/core/error.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
    for (;;) {
        pullAvailable();
        if (takeLine(line))
            return line;
        if (FSocket->state() != QAbstractSocket::ConnectedState)
            fail(ClosedMessage(*FSocket));
        if (deadline.hasExpired())
            return QByteArray();
        FSocket->waitForReadyRead(static_cast<int>(deadline.remainingTime()));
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
        if (!FSocket->waitForBytesWritten(WriteTimeoutMs))
            fail(FSocket->state() == QAbstractSocket::ConnectedState ? FSocket->errorString()
                                                                     : ClosedMessage(*FSocket));
    }
}

void TLineConnection::WaitDelivered()
{
    if (!FSocket)
        throw ConnectionError(u"Not Connected"_s);
    const int fd = static_cast<int>(FSocket->socketDescriptor());
    int unacknowledged = -1;
    QDeadlineTimer stalled(WriteTimeoutMs);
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
            stalled.setRemainingTime(WriteTimeoutMs);
        } else if (stalled.hasExpired()) {
            fail(u"The peer took no more of what was written for %1 seconds."_s.arg(WriteTimeoutMs / 1000));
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
    FDiscarding = false;
}

bool TLineConnection::takeLine(QByteArray& line)
{
    for (;;) {
        const qsizetype end = FBuffer.indexOf('\n');
        if (end < 0)
            return false;
        qsizetype length = end;
        if (length > 0 && FBuffer[length - 1] == '\r')
            --length;
        if (length <= MaxLineLength) {
            line = FBuffer.left(length);
            FBuffer.remove(0, end + 1);
            return true;
        }
        FBuffer.remove(0, end + 1);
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
    if (FBuffer.size() > MaxLineLength + 1 && !chunk.contains('\n')) {
        FBuffer.clear();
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
    FDiscarding = false;
    throw ConnectionError(message);
}

} // namespace Quillon
