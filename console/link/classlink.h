#pragma once

#include "common/core/lineconnection.h"
#include "console/protocol/commserverprotocol.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <exception>
#include <functional>

namespace Brivane {

// The console's connection to the communication server and its loop (Timer2): every complete line
// received by a tick, within TickBudgetMs, each with its header checked, its sender shown, and the rest of
// the line after the code handed to the handler registered for that code. Lines of codes nobody registered
// are dropped. Sending goes through here too. Widget-free: the window wires Timer2 to Timer2Timer through the
// general error report, and shows what the callbacks tell it.
class TClassLink : public QObject
{
    Q_OBJECT

public:
    // The handler gets the sender and the rest of the line after the code field.
    using THandler = std::function<void(const CommServer::TSender& sender, QByteArray& rest)>;

    explicit TClassLink(int tickMs, QObject* parent = nullptr);

    // One handler per code. A code already taken throws Quillon::Error naming it: two features
    // reading one code is a mistake in the program, found when the window is made.
    void Register(int code, THandler handler);
    // Told the sender of every line that passed the header check.
    void SetSenderShown(std::function<void(const QByteArray& first, const QByteArray& last)> shown);
    const std::function<void(const QByteArray&, const QByteArray&)>& SenderShown() const
    {
        return FSenderShown;
    }
    // Told once when reading fails; Timer2 has been stopped by then.
    void SetConnectionLost(std::function<void()> lost);
    // Told what a handler threw, while its tick still counts as open (the report's box is one of
    // the boxes below MaxOpenTicks). Without it the error leaves Timer2Timer.
    void SetHandlerFailed(std::function<void(const std::exception& error)> failed);

    // Ticks whose line opened a box that is still open. At this many the ticks read no further
    // line: the lines wait in the connection until a box is closed. Each open box holds a nested
    // event loop on the stack and asks the teacher for one more click; errors join the one open
    // error report, but a server sending a notice per tick would otherwise pile boxes up until
    // the stack runs out. A handful still lets notices and the lines behind them show.
    static constexpr int MaxOpenTicks = 5;
    // The wait for the first line of a tick; later lines of the tick are only those received.
    static constexpr int ReadWaitMs = 5;
    // Handling time after which a tick leaves the remaining lines to the next one, so the window
    // stays responsive under a burst; that next tick follows at once, not after the interval.
    static constexpr int TickBudgetMs = 5;
    int OpenTicks() const { return FOpenTicks; }

    // Blocks until connected (TLineConnection::ConnectTimeoutMs at most); throws ConnectionError.
    // Timer2 runs from then on.
    void Connect(const QString& host, int port);
    bool Connected() const { return TCPClient_QuillonServer.Connected(); }
    // Writes one line (CR LF appended); throws ConnectionError when it cannot.
    void Send(QByteArrayView line);

    // One step of the loop: reads the lines received (waiting at most ReadWaitMs for the first)
    // and handles them in order, until TickBudgetMs is spent or a line opened a box.
    void Timer2Timer();
    // Handles one received line, without its line end.
    void HandleLine(QByteArray line);

    QTimer* Timer2() const { return FTimer2; }

private:
    void HandleReadLine(QByteArray line);

    Quillon::TLineConnection TCPClient_QuillonServer;
    QTimer* FTimer2;
    QHash<int, THandler> FHandlers;
    std::function<void(const QByteArray&, const QByteArray&)> FSenderShown;
    std::function<void()> FConnectionLost;
    std::function<void(const std::exception&)> FHandlerFailed;
    int FTickMs;
    int FOpenTicks = 0; // ticks inside HandleLine (or its error report), nested in boxes
    quint64 FTicks = 0; // ticks begun, to see that a line's box let others run
};

} // namespace Brivane
