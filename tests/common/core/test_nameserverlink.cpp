#include "common/core/nameserverlink.h"

#include "common/core/error.h"
#include "tests/support/scriptedpeer.h"

#include <QTest>

using namespace Quillon;

namespace {

// A link connected to a scripted name server, recording each step as "code:rest". Its loop is
// ticked by hand, the way the window's Timer1 would.
struct LinkFixture
{
    ScriptedPeer peer;
    TNameServerLink link{40};
    QList<QByteArray> steps;

    LinkFixture()
    {
        for (const int code : {0, 2, 3})
            link.Register(code, [this, code](QByteArray& rest) {
                steps << QByteArray::number(code) + ':' + rest;
                if (code == 0)
                    link.Send("answer");
                if (code == 3)
                    link.Finish();
            });
    }

    bool Connect()
    {
        link.Connect(QStringLiteral("127.0.0.1"), peer.Port());
        return peer.WaitForClient();
    }

    // Ticks until the first step comes (lines in flight have arrived then); false when none did.
    bool TickUntilAStep()
    {
        return QTest::qWaitFor(
            [this] {
                link.Timer1Timer();
                return !steps.isEmpty();
            },
            5000);
    }
};

} // namespace

class TestNameServerLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void beforeConnecting_timerRunsAndTicksReadNothing()
    {
        LinkFixture f;
        QCOMPARE(f.link.Timer1()->objectName(), QStringLiteral("Timer1"));
        QCOMPARE(f.link.Timer1()->interval(), 40);
        QVERIFY(f.link.Timer1()->isActive());
        f.link.Timer1Timer();
        QVERIFY(f.steps.isEmpty());
    }

    // Lines already received wait for their own tick; a bad header, a line without a code and a
    // code nobody registered each take a tick and reach no step.
    void oneLinePerTick_headerChecked_restHandedOn()
    {
        LinkFixture f;
        QVERIFY(f.Connect());
        f.peer.Send(Packet({"0"}) + "\r\n" +                      // credentials asked
                    "XYZ$$$2$$$wrong header\r\n" +                // dropped
                    Packet({"2", " 10.0.0.1", "5000"}) + "\r\n" + // handed on
                    Packet({"x1"}) + "\r\n" +                     // no code: dropped
                    Packet({"7", "nobody"}) + "\r\n" +            // not registered: dropped
                    Packet({"2", "last"}) + "\r\n");
        QVERIFY(f.TickUntilAStep());
        QCOMPARE(f.steps, QList<QByteArray>{"0:"});
        QVERIFY(f.peer.WaitForLines(1));
        QCOMPARE(f.peer.Received(), QByteArray("answer\r\n"));

        const QList<QList<QByteArray>> afterEachTick = {
            {"0:"},
            {"0:", "2: 10.0.0.1$$$5000"},
            {"0:", "2: 10.0.0.1$$$5000"},
            {"0:", "2: 10.0.0.1$$$5000"},
            {"0:", "2: 10.0.0.1$$$5000", "2:last"},
        };
        for (const QList<QByteArray>& expected : afterEachTick) {
            f.link.Timer1Timer();
            QCOMPARE(f.steps, expected);
        }
    }

    void codeTakenTwice_refused()
    {
        LinkFixture f;
        QVERIFY_THROWS_EXCEPTION(Error, f.link.Register(2, [](QByteArray&) {}));
    }

    // The step that ends the exchange leaves the link closed and Timer1 stopped, though the
    // tick restarted it before handing the line on.
    void finishInsideAStep_stopsTimer1()
    {
        LinkFixture f;
        QVERIFY(f.Connect());
        f.peer.SendLine(Packet({"3", "Jane", "Doe"}));
        QVERIFY(f.TickUntilAStep());
        QCOMPARE(f.steps, QList<QByteArray>{"3:Jane$$$Doe"});
        QVERIFY(!f.link.Connection().Connected());
        QVERIFY(!f.link.Timer1()->isActive());
        f.link.Timer1Timer();
        QCOMPARE(f.steps.size(), 1);
    }

    // A lost connection: the lines received before it are still handed on; then the read error
    // leaves the tick (the window reports it) or goes to the program's callback, once; later
    // ticks read nothing.
    void lostConnection_data()
    {
        QTest::addColumn<bool>("callback");
        QTest::newRow("error leaves the tick") << false;
        QTest::newRow("told the callback") << true;
    }
    void lostConnection()
    {
        QFETCH(bool, callback);
        LinkFixture f;
        int failures = 0;
        if (callback)
            f.link.SetReadFailed([&failures](const std::exception& error) {
                QVERIFY(dynamic_cast<const ConnectionError*>(&error));
                ++failures;
            });
        QVERIFY(f.Connect());
        f.peer.SendLine(Packet({"2", "before"}));
        f.peer.CloseClient();
        QVERIFY(f.TickUntilAStep());
        QCOMPARE(f.steps, QList<QByteArray>{"2:before"});

        const auto tickUntilClosed = [&] {
            return QTest::qWaitFor(
                [&] {
                    f.link.Timer1Timer();
                    return !f.link.Connection().Connected();
                },
                5000);
        };
        if (callback) {
            QVERIFY(tickUntilClosed());
            QCOMPARE(failures, 1);
        } else {
            QVERIFY_THROWS_EXCEPTION(ConnectionError, tickUntilClosed());
            QVERIFY(!f.link.Connection().Connected());
        }
        f.link.Timer1Timer();
        QCOMPARE(failures, callback ? 1 : 0);
        QCOMPARE(f.steps.size(), 1);
        QVERIFY(f.link.Timer1()->isActive());
    }
};

QTEST_GUILESS_MAIN(TestNameServerLink)
#include "test_nameserverlink.moc"
