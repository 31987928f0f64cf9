// The class link without any window: lines handed to it directly, and a scripted communication
// server on loopback for reading, sending and the lost connection.
#include "common/core/error.h"
#include "console/link/classlink.h"
#include "tests/support/scriptedpeer.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>

using Brivane::TClassLink;
using namespace Qt::StringLiterals;

namespace {

// The line start HandleLine takes; on its own it gives a sender with two empty names and no code.
const QByteArray Header("\xC2\xC3\xC4", 3);

} // namespace

class TestClassLink : public QObject
{
    Q_OBJECT

    // What one line did: the sender shown, and the code and rest that reached a handler.
    struct Seen
    {
        // Each sender shown, as "first|last".
        QList<QByteArray> shown;
        // Each dispatch, as "code:first|last:rest".
        QList<QByteArray> handled;
    };

    // The callbacks keep a reference to `seen`, so it must outlive every line `link` handles.
    static void Watch(TClassLink& link, Seen& seen, QList<int> codes)
    {
        link.SetSenderShown(
            [&seen](const QByteArray& first, const QByteArray& last) { seen.shown << first + '|' + last; });
        for (int code : codes)
            link.Register(code, [&seen, code](const Brivane::CommServer::TSender& sender, QByteArray& rest) {
                seen.handled << QByteArray::number(code) + ':' + sender.first + '|' + sender.last + ':' +
                                    rest;
            });
    }

private Q_SLOTS:
    void handleLine_showsSenderThenDispatchesByCode_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QList<QByteArray>>("shown");
        QTest::addColumn<QList<QByteArray>>("handled");
        // The handler gets the fields after the code as one piece, still separated by "$$$", with
        // the code itself removed.
        QTest::newRow("registered code: the rest after the code")
            << Packet({"Ann", "Lee", "2", "255", "0", "hi"}) << QList<QByteArray>{"Ann|Lee"}
            << QList<QByteArray>{"2:Ann|Lee:255$$$0$$$hi"};
        QTest::newRow("another registered code")
            << Packet({"Ann", "Lee", "4", "1"}) << QList<QByteArray>{"Ann|Lee"}
            << QList<QByteArray>{"4:Ann|Lee:1"};
        // 5 has no handler: the sender is still shown first, then the line is dropped.
        QTest::newRow("code nobody registered: shown, dropped")
            << Packet({"Ann", "Lee", "5"}) << QList<QByteArray>{"Ann|Lee"} << QList<QByteArray>{};
        // -2 is not -1, the registered negative code, so nothing handles it.
        QTest::newRow("negative code: shown, dropped")
            << Packet({"Ann", "Lee", "-2", "x"}) << QList<QByteArray>{"Ann|Lee"} << QList<QByteArray>{};
        QTest::newRow("no code field: shown, dropped")
            << Packet({"Ann", "Lee"}) << QList<QByteArray>{"Ann|Lee"} << QList<QByteArray>{};
        // "2x" is not read as 2: a code that doesn't convert in full matches no handler.
        QTest::newRow("code 2x: shown, dropped")
            << Packet({"Ann", "Lee", "2x", "1"}) << QList<QByteArray>{"Ann|Lee"} << QList<QByteArray>{};
        QTest::newRow("header alone: two empty names")
            << Header << QList<QByteArray>{"|"} << QList<QByteArray>{};
        // The header lacks its last byte, so not even the sender is shown.
        QTest::newRow("wrong header: nothing")
            << QByteArray("\xC2\xC3$$$Ann$$$Lee$$$2") << QList<QByteArray>{} << QList<QByteArray>{};
        QTest::newRow("no header: nothing")
            << QByteArray("Ann$$$Lee$$$2") << QList<QByteArray>{} << QList<QByteArray>{};
    }
    void handleLine_showsSenderThenDispatchesByCode()
    {
        QFETCH(QByteArray, line);
        QFETCH(QList<QByteArray>, shown);
        QFETCH(QList<QByteArray>, handled);
        // 40 is the tick interval in milliseconds, checked against Timer2 in the tests below.
        TClassLink link(40);
        Seen seen;
        // -1 is registered to show that a negative code must match exactly.
        Watch(link, seen, {2, 4, -1});
        link.HandleLine(line);
        QCOMPARE(seen.shown, shown);
        QCOMPARE(seen.handled, handled);
    }

    // Two features reading one code is refused when the second registers; the first keeps it.
    void register_codeTakenTwice_refusedFirstKept()
    {
        TClassLink link(40);
        QList<int> calls;
        link.Register(8, [&calls](const auto&, QByteArray&) { calls << 1; });
        try {
            link.Register(8, [&calls](const auto&, QByteArray&) { calls << 2; });
            QFAIL("a code taken twice was accepted");
        } catch (const Quillon::Error& error) {
            // The second Register throws this message, and code 8 stays with the first handler.
            QCOMPARE(error.message(), u"The code 8 of the communication server is read twice."_s);
        }
        link.HandleLine(Packet({"S", "V", "8", "Hello"}));
        QCOMPARE(calls, QList<int>{1});
    }

    void connected_readsOneLinePerTick_sendsWholeLines()
    {
        ScriptedPeer server;
        TClassLink link(40);
        Seen seen;
        Watch(link, seen, {2});
        link.Connect(u"127.0.0.1"_s, server.Port());
        QVERIFY(server.WaitForClient());
        QVERIFY(link.Timer2()->isActive());
        QCOMPARE(link.Timer2()->interval(), 40);
        // The test wires the timer to Timer2Timer itself, so each timeout runs one tick here.
        QObject::connect(link.Timer2(), &QTimer::timeout, &link, [&link] { link.Timer2Timer(); });

        // Two lines in one send, each ended by CR LF; both are handled, in order.
        server.Send(Packet({"A", "1", "2", "x"}) + "\r\n" + Packet({"B", "2", "2", "y"}) + "\r\n");
        QTRY_COMPARE(seen.handled.size(), 2);
        QCOMPARE(seen.handled, (QList<QByteArray>{"2:A|1:x", "2:B|2:y"}));

        link.Send(Packet({"2", "128", "0", "Hello"}));
        QVERIFY(server.WaitForLines(1));
        // The line reaches the server ended by CR LF, though it was sent without one.
        QCOMPARE(server.Received(), Packet({"2", "128", "0", "Hello"}) + "\r\n");
    }

    // One tick takes every line already received, in order; a tick whose handling runs past its
    // budget leaves the rest to the next ticks; a line whose handling opens a box (an event loop
    // of its own) is followed by the lines the ticks inside it read, in order.
    void burst_ticksTakeAllReceivedInOrder_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("handlingMs");
        QTest::addColumn<int>("boxAt"); // the line whose handling runs an event loop, -1 none
        QTest::newRow("quick lines: one tick") << 300 << 0 << -1;
        // Twelve lines at 2 ms each, long enough that one tick stops before the end of them.
        QTest::newRow("slow lines: budget splits them") << 12 << 2 << -1;
        QTest::newRow("a box in the middle") << 40 << 0 << 10;
    }
    void burst_ticksTakeAllReceivedInOrder()
    {
        QFETCH(int, lines);
        QFETCH(int, handlingMs);
        QFETCH(int, boxAt);
        ScriptedPeer server;
        TClassLink link(40);
        link.Connect(u"127.0.0.1"_s, server.Port());
        QVERIFY(server.WaitForClient());
        // Stopped so that no tick reads part of the burst before the test's own call.
        link.Timer2()->stop();
        QList<int> handled;
        link.Register(2, [&](const Brivane::CommServer::TSender&, QByteArray& rest) {
            handled << rest.toInt();
            if (handlingMs > 0)
                QTest::qSleep(handlingMs);
            if (handled.last() == boxAt) {
                QEventLoop box;
                QTimer::singleShot(200, &box, &QEventLoop::quit);
                box.exec();
            }
        });
        QByteArray burst;
        QList<int> expected;
        for (int i = 0; i < lines; ++i) {
            burst += Packet({"S", "V", "2", QByteArray::number(i)}) + "\r\n";
            expected << i;
        }
        server.Send(burst);
        // Waits until the whole burst has been received, before the first tick.
        QTest::qWait(100); // all of it on the client's side
        QObject::connect(link.Timer2(), &QTimer::timeout, &link, [&link] { link.Timer2Timer(); });
        // One tick run by hand; with quick lines it handles all 300 before returning.
        link.Timer2Timer();
        if (handlingMs == 0 && boxAt < 0)
            QCOMPARE(handled, expected);
        if (handlingMs > 0) {
            QVERIFY2(!handled.isEmpty() && handled.size() < lines,
                     qPrintable(QString::number(handled.size())));
            QCOMPARE(link.Timer2()->interval(), 0); // the rest follows at once, not a tick later
        }
        QTRY_COMPARE(handled, expected);
        // Once the backlog is gone the interval returns to 40 ms.
        QTRY_COMPARE(link.Timer2()->interval(), 40);
        // No tick is left open, including those that began inside the nested loop.
        QCOMPARE(link.OpenTicks(), 0);
    }

    void serverCloses_timerStoppedThenLostToldOnce()
    {
        ScriptedPeer server;
        TClassLink link(40);
        int lost = 0;
        // Starts true, so the check fails if the callback never runs.
        bool timerActiveWhenTold = true;
        link.SetConnectionLost([&] {
            ++lost;
            timerActiveWhenTold = link.Timer2()->isActive();
        });
        link.Connect(u"127.0.0.1"_s, server.Port());
        QVERIFY(server.WaitForClient());
        QObject::connect(link.Timer2(), &QTimer::timeout, &link, [&link] { link.Timer2Timer(); });
        server.CloseClient();
        QTRY_COMPARE(lost, 1);
        QVERIFY(!timerActiveWhenTold);
        // Waits past the first notice to check that the loss is not reported twice.
        QTest::qWait(200);
        QCOMPARE(lost, 1);
    }

    void connect_nothingListening_throwsTimerOff()
    {
        quint16 port = 0;
        {
            // The peer listens only while it exists; leaving the scope closes it, so nothing
            // listens on that port.
            ScriptedPeer closed;
            port = closed.Port();
        }
        TClassLink link(40);
        QVERIFY_THROWS_EXCEPTION(Quillon::ConnectionError, link.Connect(u"127.0.0.1"_s, port));
        // A failed Connect leaves the timer stopped.
        QVERIFY(!link.Timer2()->isActive());
    }
};

QTEST_GUILESS_MAIN(TestClassLink)
#include "test_classlink.moc"
