// The console's lag behind a burst: N chat lines arrive at once, and the row is the time until the
// last of them has been handled by the class link's loop, counting the timer's interval before
// every further tick it takes (the phase of the first tick left out: the burst is there when it
// fires). Floor: the same lines read one after the other from the same connection, nothing else
// done with them; the loop also checks each header, cuts the sender and converts the code (about
// half a microsecond a line here), hence the goal. One line a tick made the last of 1000 lines
// 500 s late.
#include "bench/benchapplication.h"
#include "bench/benchtable.h"
#include "common/core/lineconnection.h"
#include "common/core/wire.h"
#include "console/link/classlink.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr int TickMs = 500;

// A server in its own thread that writes a burst of lines each time it is asked.
class TBurstPeer
{
public:
    TBurstPeer()
    {
        QSemaphore listening;
        FThread = std::thread([this, &listening] {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            FPort = server.serverPort();
            listening.release();
            if (!server.waitForNewConnection(10000))
                return;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            for (;;) {
                FAsk.acquire();
                if (FBurst.isEmpty())
                    break;
                socket->write(FBurst);
                while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(10000)) {
                }
                FWritten.release();
            }
        });
        listening.acquire();
    }
    ~TBurstPeer()
    {
        FBurst.clear();
        FAsk.release();
        FThread.join();
    }
    quint16 Port() const { return FPort; }
    // Writes the burst and returns once it is all on the client's side of the connection.
    void Send(const QByteArray& burst)
    {
        FBurst = burst;
        FAsk.release();
        FWritten.acquire();
    }

private:
    std::thread FThread;
    quint16 FPort = 0;
    QByteArray FBurst;
    QSemaphore FAsk;
    QSemaphore FWritten;
};

QByteArray Burst(std::int64_t lines)
{
    QByteArray burst;
    for (std::int64_t i = 0; i < lines; ++i)
        burst += Quillon::BuildPacket(Quillon::JoinFields({"Student" + QByteArray::number(i % 200), "Lee",
                                                           "2", "128", "0", "Good morning, everyone!"})) +
                 "\r\n";
    return burst;
}

void LinkLag(benchmark::State& state)
{
    BenchApplication();
    const QByteArray burst = Burst(state.range(0));
    TBurstPeer peer;
    Brivane::TClassLink link(TickMs);
    link.Connect(u"127.0.0.1"_s, peer.Port());
    link.Timer2()->stop(); // the ticks are called here, their 500 ms counted
    std::int64_t handled = 0;
    link.Register(2, [&handled](const Brivane::CommServer::TSender&, QByteArray&) { ++handled; });
    std::int64_t ticks = 0;
    for (auto _ : state) {
        handled = 0;
        peer.Send(burst);
        QElapsedTimer wall;
        wall.start();
        ticks = 0;
        double waited = 0;
        for (;;) {
            link.Timer2Timer();
            ++ticks;
            if (handled >= state.range(0))
                break;
            waited += link.Timer2()->interval() / 1e3;
        }
        state.SetIterationTime(wall.nsecsElapsed() / 1e9 + waited);
    }
    state.SetLabel(std::to_string(ticks) + " ticks");
}

void PlainRead(benchmark::State& state)
{
    BenchApplication();
    const QByteArray burst = Burst(state.range(0));
    TBurstPeer peer;
    Quillon::TLineConnection connection;
    connection.SetHost(u"127.0.0.1"_s);
    connection.SetPort(peer.Port());
    connection.Connect();
    for (auto _ : state) {
        peer.Send(burst);
        QElapsedTimer wall;
        wall.start();
        for (std::int64_t read = 0; read < state.range(0);) {
            if (!connection.ReadLn(5).isEmpty())
                ++read;
        }
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
}

const bool registered = [] {
    QuillonBench::TRowTiming timing;
    timing.unit = benchmark::kMillisecond;
    timing.bothTimeThemselves = true;
    QuillonBench::RegisterRow("class link: lag of the last of a burst (lines)", 10, {10, 100, 1000, 2000},
                              LinkLag, PlainRead, timing);
    return true;
}();

} // namespace
