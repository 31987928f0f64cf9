#pragma once

#include "common/core/lineconnection.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <exception>
#include <functional>

namespace Quillon {

// A program's connection to the name server and its loop (Timer1): at most one line per tick,
// its header checked, and the rest of the line after the code handed to the step registered for
// that code. Lines with a bad header, without a code or of a code nobody registered are dropped.
// Widget-free, the twin of the console's class link: the window wires Timer1 to Timer1Timer
// through the general error report, and the steps show what they need to.
class TNameServerLink : public QObject
{
    Q_OBJECT

public:
    // The step gets the rest of the line after the code field.
    using TStep = std::function<void(QByteArray& rest)>;

    // Timer1 runs from the start; its ticks read nothing until the link is connected.
    explicit TNameServerLink(int tickMs, QObject* parent = nullptr);

    // One step per code. A code already taken throws Error naming it.
    void Register(int code, TStep step);
    // Told what a failed read threw; the connection then counts as closed and later ticks read
    // nothing. Without it the error leaves Timer1Timer.
    void SetReadFailed(std::function<void(const std::exception& error)> failed);

    // Blocks until connected (TLineConnection::ConnectTimeoutMs at most); throws ConnectionError.
    void Connect(const QString& host, int port);
    // Writes one line (CR LF appended); throws ConnectionError when it cannot.
    void Send(QByteArrayView line);
    // Sends and waits until the name server has taken every byte (a grade upload): a reset or a
    // stall meanwhile throws instead of passing for saved.
    void SendDelivered(QByteArrayView line);
    // Closes the connection and stops Timer1: the exchange is over.
    void Finish();

    // One step of the loop: reads a line, waiting at most 5 ms, and hands it on.
    void Timer1Timer();
    // Hands one received line, without its line end, to its step.
    void HandleLine(QByteArray line);

    const TLineConnection& Connection() const { return TCPClient_NameServer; }
    QTimer* Timer1() const { return FTimer1; }

private:
    TLineConnection TCPClient_NameServer;
    QTimer* FTimer1;
    QHash<int, TStep> FSteps;
    std::function<void(const std::exception&)> FReadFailed;
};

} // namespace Quillon
