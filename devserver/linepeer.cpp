/*
 * Wraps one accepted TCP socket as a peer that speaks in lines. Incoming bytes go from readyRead
 * into FBuffer, HandleBufferedLines cuts them at each LF, and Deliver emits each line as
 * LineReceived; Send writes answers with CR LF. While more than MaxUnsentBytes of answers wait,
 * FHolding stops reading. AnswersWritten, run on bytesWritten, resumes reading once the backlog is
 * at or below half. The single-shot FStalled timer aborts the connection if the peer takes nothing
 * for its interval. FClosing, set by Close or by that abort, stops both delivery and sending.
 */
#include "devserver/linepeer.h"

#include "devserver/logger.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace Quillon::DevServer {

LinePeer::LinePeer(QTcpSocket* socket, QString name, Logger& log, QObject* parent)
    : QObject(parent), FSocket(socket), FName(std::move(name)), FLog(log), FStalled(new QTimer(this))
{
    FStalled->setSingleShot(true);
    FStalled->setInterval(DefaultStalledMs);
    // The timer is only started while holding, so this runs only for a peer that stopped reading;
    // abort drops the queued answers at once instead of waiting for them to drain, and FClosing
    // makes later Sends and the line loop stop.
    connect(FStalled, &QTimer::timeout, this, [this] {
        FLog.Info(
            FName,
            u"dropped: %1 bytes of answers unread for %2 ms"_s.arg(UnsentBytes()).arg(FStalled->interval()));
        FClosing = true;
        FBuffer.clear();
        FSocket->abort();
    });
    connect(FSocket, &QTcpSocket::bytesWritten, this, &LinePeer::AnswersWritten);
    // Making the socket a child means it is freed together with this peer.
    FSocket->setParent(this);
    // Bounds what Qt itself buffers; ReadAvailable bounds the rest.
    FSocket->setReadBufferSize(256 * 1024);
    connect(FSocket, &QTcpSocket::readyRead, this, &LinePeer::ReadAvailable);
    // Closed is what owners listen to; a session connects it to deleteLater so it goes away with
    // the connection.
    connect(FSocket, &QTcpSocket::disconnected, this, [this] {
        FLog.Info(FName, u"connection closed"_s);
        Q_EMIT Closed();
    });
    connect(FSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A remote close is the normal end and is already reported through disconnected, so it is
        // not logged twice.
        if (error != QAbstractSocket::RemoteHostClosedError)
            FLog.Info(FName, u"socket error: "_s + FSocket->errorString());
    });
}

LinePeer::~LinePeer()
{
    // Disconnecting first keeps the signals that abort may raise from reaching the lambdas of an
    // object being destroyed.
    FSocket->disconnect(this);
    FSocket->abort();
}

void LinePeer::Send(const QByteArray& line)
{
    // After Close, or on a socket that is no longer connected, an answer is only logged at detail
    // level and then dropped.
    if (FClosing || FSocket->state() != QAbstractSocket::ConnectedState) {
        FLog.Detail(FName, u"not sent, connection closing: "_s + Logger::Describe(line));
        return;
    }
    FLog.Message(FName, false, line);
    // write only queues the bytes; each chunk that goes out triggers bytesWritten and so
    // AnswersWritten.
    FSocket->write(line + "\r\n");
}

qint64 LinePeer::UnsentBytes() const
{
    return FSocket->bytesToWrite();
}

void LinePeer::SetStalledMs(int ms)
{
    FStalled->setInterval(ms);
}

void LinePeer::AnswersWritten()
{
    if (!FHolding)
        return;
    // Resuming only at half gives hysteresis: with the 1 MiB limit, reading stays held until at
    // most 512 KiB remain, instead of toggling on every written chunk. Progress still restarts the
    // stall timer.
    if (UnsentBytes() > MaxUnsentBytes / 2) {
        FStalled->start(); // the peer reads, slowly: it is not stalled
        return;
    }
    FHolding = false;
    FStalled->stop();
    // This handles the lines already left in FBuffer and then what the socket kept while reading
    // was held.
    ReadAvailable();
}

void LinePeer::Close()
{
    // A second Close does nothing.
    if (FClosing)
        return;
    FClosing = true;
    // disconnectFromHost lets pending answers go out first; disconnected, and so Closed, follows
    // later.
    FSocket->disconnectFromHost();
}

void LinePeer::ReadAvailable()
{
    // Leaving the data unread keeps it in Qt's read buffer, which is capped at 256 KiB, so TCP
    // flow control pushes back on the peer.
    if (FHolding)
        return; // the socket keeps what came; the peer's further lines wait on its side
    FBuffer.append(FSocket->readAll());
    HandleBufferedLines();
}

void LinePeer::Deliver(QByteArray line)
{
    // Only one CR directly before the LF counts as part of the line ending.
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.contains('\r')) {
        FLog.Info(FName, u"dropped: the line holds a carriage return"_s);
        return;
    }
    Q_EMIT LineReceived(line);
}

void LinePeer::HandleBufferedLines()
{
    // A handler may close the connection or free this object's parent's interest in it.
    const QPointer<LinePeer> alive(this);
    // Lines are consumed by moving start forward, and the buffer is trimmed once after the loop,
    // not once per line.
    qsizetype start = 0;
    while (alive && !FClosing) {
        // The check runs before each line, so a burst whose answers pass the limit stops part-way
        // and the rest stays buffered.
        if (UnsentBytes() > MaxUnsentBytes) {
            FHolding = true;
            FStalled->start();
            break;
        }
        const qsizetype lf = FBuffer.indexOf('\n', start);
        if (lf < 0)
            break;
        const qsizetype length = lf - start;
        // FDiscarding means the previous read ended inside an over-long line, so the LF found here
        // ends that line and its tail is skipped without logging again. A fresh line of 1,048,577
        // bytes is logged and dropped.
        if (FDiscarding || length > MaxLineLength) {
            if (!FDiscarding)
                FLog.Info(FName, u"dropped a line of %1 bytes (over %2)"_s.arg(length).arg(MaxLineLength));
            FDiscarding = false;
            start = lf + 1;
            continue;
        }
        const QByteArray line = FBuffer.mid(start, length);
        start = lf + 1;
        Deliver(line);
    }
    // If a handler freed this object, no member may be touched any more.
    if (!alive)
        return;
    // This keeps only the unfinished line after the last LF.
    FBuffer.remove(0, start);
    if (FHolding)
        return; // the lines left in the buffer are handled when the peer has read
    // An unfinished line already longer than the limit cannot become valid, so it is thrown away
    // now and its remainder up to the next LF is skipped.
    if (FBuffer.size() > MaxLineLength) {
        if (!FDiscarding)
            FLog.Info(FName, u"dropping a line longer than %1 bytes"_s.arg(MaxLineLength));
        FDiscarding = true;
        FBuffer.clear();
    }
    // Once closing, leftover lines are never delivered.
    if (FClosing)
        FBuffer.clear();
}

} // namespace Quillon::DevServer
