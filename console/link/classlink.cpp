#include "console/link/classlink.h"

#include "common/core/error.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <exception>

namespace Brivane {

TClassLink::TClassLink(int tickMs, QObject* parent)
    : QObject(parent), FTimer2(new QTimer(this)), FTickMs(tickMs)
{
    FTimer2->setObjectName(QStringLiteral("Timer2"));
    FTimer2->setInterval(tickMs);
}

void TClassLink::Register(int code, THandler handler)
{
    if (FHandlers.contains(code))
        throw Quillon::Error(
            QStringLiteral("The code %1 of the communication server is read twice.").arg(code));
    FHandlers.insert(code, std::move(handler));
}

void TClassLink::SetSenderShown(std::function<void(const QByteArray&, const QByteArray&)> shown)
{
    FSenderShown = std::move(shown);
}

void TClassLink::SetConnectionLost(std::function<void()> lost)
{
    FConnectionLost = std::move(lost);
}

void TClassLink::SetHandlerFailed(std::function<void(const std::exception&)> failed)
{
    FHandlerFailed = std::move(failed);
}

void TClassLink::Connect(const QString& host, int port)
{
    TCPClient_QuillonServer.SetHost(host);
    TCPClient_QuillonServer.SetPort(port);
    TCPClient_QuillonServer.Connect();
    FTimer2->start();
}

void TClassLink::Send(QByteArrayView line)
{
    TCPClient_QuillonServer.WriteLn(line);
}

void TClassLink::Timer2Timer()
{
    // A timer does not fire again while its own handler runs, and a box opened below runs its
    // event loop inside this handler. Restarting the timer here lets the next ticks run inside
    // such a box, so a notice or an error report left open does not hold later lines back.
    FTimer2->start(FTickMs);
    if (FOpenTicks >= MaxOpenTicks)
        return;

    // Every complete line already received, in order: one line a tick falls behind a class that
    // sends more than two lines a second. The tick stops when a line opened a box (the ticks inside
    // the box have read on meanwhile), when the loop ended, and when its budget is spent.
    const quint64 tick = ++FTicks;
    QElapsedTimer spent;
    spent.start();
    int waitMs = ReadWaitMs;
    for (;;) {
        QByteArray line;
        try {
            line = TCPClient_QuillonServer.ReadLn(waitMs);
        } catch (const std::exception&) {
            FTimer2->stop();
            if (FConnectionLost)
                FConnectionLost();
            return;
        }
        if (line.isEmpty())
            return;
        waitMs = 0;
        HandleReadLine(std::move(line));
        if (FTicks != tick || !FTimer2->isActive())
            return;
        if (spent.hasExpired(TickBudgetMs)) {
            // More may be waiting: the next tick comes once the window has had its turn, not a
            // whole interval later, so a class sending faster than one budget handles is not left
            // behind. That tick sets the interval back.
            FTimer2->start(0);
            return;
        }
    }
}

void TClassLink::HandleReadLine(QByteArray line)
{
    ++FOpenTicks;
    const auto leave = qScopeGuard([this] { --FOpenTicks; });
    if (!FHandlerFailed) {
        HandleLine(std::move(line));
        return;
    }
    try {
        HandleLine(std::move(line));
    } catch (const std::exception& error) {
        FHandlerFailed(error);
    }
}

void TClassLink::HandleLine(QByteArray line)
{
    if (!CommServer::ReadHeader(line))
        return;
    const CommServer::TSender sender = CommServer::ReadSender(line);
    if (FSenderShown)
        FSenderShown(sender.first, sender.last);
    const std::optional<int> code = CommServer::ReadCode(line);
    if (!code)
        return;
    const auto handler = FHandlers.constFind(*code);
    if (handler != FHandlers.constEnd())
        (*handler)(sender, line);
}

} // namespace Brivane
