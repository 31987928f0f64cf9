/*
 * Runs a program's exchange with the name server over one TLineConnection. Connect opens it, Send
 * and SendDelivered write lines, and each Timer1 tick reads at most one line and passes it to
 * HandleLine. HandleLine checks the header and code through NameServer::ReadCode and calls the
 * step registered for that code with the rest of the line. A line whose code has no step yet is
 * dropped, so steps must be registered before the server can send their code.
 */
#include "common/core/nameserverlink.h"

#include "common/core/error.h"
#include "common/core/nameserverprotocol.h"

namespace Quillon {

TNameServerLink::TNameServerLink(int tickMs, QObject* parent) : QObject(parent), FTimer1(new QTimer(this))
{
    FTimer1->setObjectName(QStringLiteral("Timer1"));
    FTimer1->setInterval(tickMs);
    FTimer1->start();
}

void TNameServerLink::Register(int code, TStep step)
{
    if (FSteps.contains(code))
        throw Error(QStringLiteral("The code %1 of the name server is read twice.").arg(code));
    FSteps.insert(code, std::move(step));
}

void TNameServerLink::SetReadFailed(std::function<void(const std::exception&)> failed)
{
    FReadFailed = std::move(failed);
}

void TNameServerLink::Connect(const QString& host, int port)
{
    TCPClient_NameServer.SetHost(host);
    TCPClient_NameServer.SetPort(port);
    TCPClient_NameServer.Connect();
}

void TNameServerLink::Send(QByteArrayView line)
{
    TCPClient_NameServer.WriteLn(line);
}

void TNameServerLink::SendDelivered(QByteArrayView line)
{
    TCPClient_NameServer.WriteLn(line);
    // Waiting after the write keeps a line the system has only buffered from counting as received
    // by the name server.
    TCPClient_NameServer.WaitDelivered();
}

void TNameServerLink::Finish()
{
    TCPClient_NameServer.Disconnect();
    FTimer1->stop();
}

void TNameServerLink::Timer1Timer()
{
    // A timer does not fire again while its own handler runs; restarting it lets the next ticks
    // run inside a box or dialog this tick opens, so later lines are not held back.
    if (FTimer1->isActive())
        FTimer1->start();
    if (!TCPClient_NameServer.Connected())
        return;
    QByteArray line;
    // With a handler, a read error goes to it and the tick ends. ReadLn has already dropped the
    // socket, so Connected() is false and later ticks return early.
    if (FReadFailed) {
        try {
            line = TCPClient_NameServer.ReadLn(5);
        } catch (const ConnectionError& error) {
            FReadFailed(error);
            return;
        }
    } else {
        line = TCPClient_NameServer.ReadLn(5);
    }
    if (!line.isEmpty())
        HandleLine(std::move(line));
}

void TNameServerLink::HandleLine(QByteArray line)
{
    // ReadCode takes the header and the code field off line, so the step receives only what
    // follows them.
    const std::optional<int> code = NameServer::ReadCode(line);
    if (!code)
        return;
    const auto step = FSteps.constFind(*code);
    if (step != FSteps.constEnd())
        (*step)(line);
}

} // namespace Quillon
