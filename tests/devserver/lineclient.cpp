/*
 * Provides a blocking TCP client for tests. Send frames the fields with the shared codec and adds
 * CR LF, while SendRaw writes bytes as given. ReadLine returns one LF-ended line at a time from a
 * buffer it refills from the socket. Silent and WaitForClose share that buffer, so bytes already
 * read but not yet returned count as having arrived.
 */
#include "tests/devserver/lineclient.h"

#include "common/core/wire.h"

#include <QDeadlineTimer>

bool LineClient::Connect(quint16 port)
{
    FSocket.connectToHost(QHostAddress::LocalHost, port);
    return FSocket.waitForConnected(5000);
}

void LineClient::Send(const QList<QByteArray>& fields)
{
    SendRaw(Quillon::BuildPacket(Quillon::JoinFields(fields)) + "\r\n");
}

void LineClient::SendRaw(const QByteArray& bytes)
{
    FSocket.write(bytes);
    // The loop writes until everything is flushed or a five-second wait fails.
    while (FSocket.bytesToWrite() > 0 && FSocket.waitForBytesWritten(5000)) {
    }
}

QByteArray LineClient::ReadLine(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype lf;
    while ((lf = FBuffer.indexOf('\n')) < 0) {
        // On expiry, a closed link or a failed wait, what is left is read once more, so a line
        // that came with the close is still returned; otherwise the result is empty.
        if (deadline.hasExpired() || FSocket.state() != QAbstractSocket::ConnectedState ||
            !FSocket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            FBuffer.append(FSocket.readAll());
            if ((lf = FBuffer.indexOf('\n')) >= 0)
                break;
            return QByteArray();
        }
        FBuffer.append(FSocket.readAll());
    }
    const QByteArray line = FBuffer.left(lf + 1);
    FBuffer.remove(0, lf + 1);
    return line;
}

bool LineClient::Silent(int waitMs)
{
    if (!FBuffer.isEmpty())
        return false;
    if (FSocket.bytesAvailable() == 0)
        FSocket.waitForReadyRead(waitMs);
    return FSocket.bytesAvailable() == 0;
}

bool LineClient::WaitForClose(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // What arrives before the close is kept, so lines sent just before it can still be read.
    while (FSocket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        FSocket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        FBuffer.append(FSocket.readAll());
    }
    return FSocket.state() != QAbstractSocket::ConnectedState;
}

QByteArray Line(const QList<QByteArray>& fields)
{
    return Quillon::BuildPacket(Quillon::JoinFields(fields)) + "\r\n";
}
