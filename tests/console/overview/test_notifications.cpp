// Desktop notifications against a notification server on a private session bus: what arrives,
// one per sender while the earlier shows, a click told, nothing without a service; and the page's
// rule: private messages and public ones naming the teacher, not while quiet or active.
#include "console/link/classmodel.h"
#include "console/overview/desktopnotifier.h"
#include "console/overview/overviewpage.h"
#include "tests/console/overview/notificationserver.h"
#include "tests/support/recordingservices.h"
#include "tests/support/standaloneclass.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

using namespace Brivane;
using namespace Qt::StringLiterals;

namespace {

// Each entry becomes "summary: body", in arrival order.
QStringList Summaries(const QList<ArrivedNotification>& arrived)
{
    QStringList texts;
    for (const ArrivedNotification& notification : arrived)
        texts << notification.summary + u": "_s + notification.body;
    return texts;
}

} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT

    std::unique_ptr<NotificationServer> FServer;

private Q_SLOTS:
    void init()
    {
        // Each test gets a fresh daemon; destroying it in cleanup drops the named connections and
        // stops the daemon.
        FServer = std::make_unique<NotificationServer>();
        QVERIFY2(!FServer->Address().isEmpty(), "dbus-daemon did not start");
    }
    void cleanup() { FServer.reset(); }

    void onePerSenderWhileShowing_plainBodyCut()
    {
        QVERIFY(FServer->Register());
        TDesktopNotifier notifier(FServer->ClientBus());
        // Capabilities are awaited first because they decide how the body is sent, as the markup
        // test shows.
        QTRY_VERIFY(notifier.CapabilitiesKnown());
        notifier.Notify("Jane Doe", u"Jane Doe"_s, u"<b>hi</b>"_s);
        // Jane's first notice is still showing, so this one is not sent. Only Jane's first and
        // Bo's arrive.
        notifier.Notify("Jane Doe", u"Jane Doe"_s, u"again, while the first shows"_s);
        notifier.Notify("Bo Li", u"Bo Li"_s, QString(100000, u'x'));
        QTRY_COMPARE(FServer->Arrived.size(), 2);
        QCOMPARE(FServer->Arrived[0].summary, u"Jane Doe"_s);
        QCOMPARE(FServer->Arrived[0].body, u"<b>hi</b>"_s);
        // Actions come as key/label pairs: the key "default" with the label "Show the questions".
        QCOMPARE(FServer->Arrived[0].actions, (QStringList{u"default"_s, u"Show the questions"_s}));
        // Bo's 100000-character body is cut to BodyChars characters plus an ellipsis.
        QCOMPARE(FServer->Arrived[1].body, QString(TDesktopNotifier::BodyChars, u'x') + QChar(0x2026));

        // Closing Jane's notice leaves only Bo's showing, so a new notice for Jane goes through.
        FServer->Close(FServer->Arrived[0].id);
        QTRY_COMPARE(notifier.Showing(), 1);
        notifier.Notify("Jane Doe", u"Jane Doe"_s, u"after it closed"_s);
        QTRY_COMPARE(FServer->Arrived.size(), 3);
        QCOMPARE(FServer->Arrived[2].body, u"after it closed"_s);
    }

    void serverReadingMarkup_bodyEscaped()
    {
        // This server declares body-markup, so the notifier escapes the body's markup characters;
        // without it the body stays as given.
        QVERIFY(FServer->Register({u"body"_s, u"body-markup"_s}));
        TDesktopNotifier notifier(FServer->ClientBus());
        QTRY_VERIFY(notifier.CapabilitiesKnown());
        notifier.Notify("Jane Doe", u"<i>Jane</i>"_s, u"<a href=\"x\">click</a> & go"_s);
        QTRY_COMPARE(FServer->Arrived.size(), 1);
        QCOMPARE(FServer->Arrived[0].body, u"&lt;a href=&quot;x&quot;&gt;click&lt;/a&gt; &amp; go"_s);
        QCOMPARE(FServer->Arrived[0].summary, u"<i>Jane</i>"_s); // plain text by the interface
    }

    void click_toldOnceForItsOwn()
    {
        QVERIFY(FServer->Register());
        TDesktopNotifier notifier(FServer->ClientBus());
        QSignalSpy clicked(&notifier, &TDesktopNotifier::Clicked);
        notifier.Notify("Jane Doe", u"Jane Doe"_s, u"?"_s);
        QTRY_COMPARE(FServer->Arrived.size(), 1);
        QTRY_COMPARE(notifier.Showing(), 1);
        const uint id = FServer->Arrived[0].id;
        // A click on an unknown id and a click on another action key are both ignored. Only the
        // default action on its own id emits Clicked, and the 100 ms wait checks that no extra
        // signal follows.
        FServer->Click(id + 100); // another program's
        FServer->Click(id, u"other"_s);
        FServer->Click(id);
        QTRY_COMPARE(clicked.size(), 1);
        QTest::qWait(100);
        QCOMPARE(clicked.size(), 1);
    }

    void noService_orNoBus_nothingHappens()
    {
        // Register is never called, so no service owns the name.
        TDesktopNotifier lonely(FServer->ClientBus());
        lonely.Notify("Jane Doe", u"Jane Doe"_s, u"?"_s);
        QCOMPARE(lonely.Showing(), 1);
        QTRY_COMPARE(lonely.Showing(), 0); // the bus said there is no such service
        // A connection name that was never connected gives no bus, so nothing counts as showing.
        TDesktopNotifier nowhere(QDBusConnection(u"never connected"_s));
        nowhere.Notify("Jane Doe", u"Jane Doe"_s, u"?"_s);
        QCOMPARE(nowhere.Showing(), 0);
    }

    // The page on the session bus: private messages and public ones naming the teacher (Ann Lee),
    // none while "Quiet" is on or the window is active.
    void page_notifiesWhatTheTeacherMustSee()
    {
        QVERIFY(FServer->Register());
        // The address is set before the page is built, so the page's notifier reaches this server.
        qputenv("DBUS_SESSION_BUS_ADDRESS", FServer->Address().toUtf8());
        StandaloneClass lesson({"Jane", "Doe", "Bo", "Li", "Al", "Ng", "Cy", "Ro", "Di", "Yu"});
        Quillon::TRecordingFileDialogs dialogs;
        QWidget window;
        TOverviewPage page(lesson, dialogs, &window);
        QTRY_VERIFY(page.Notifier().CapabilitiesKnown());
        TClassModel& model = lesson.Class();
        const auto said = [&model](const QByteArray& first, const QByteArray& last,
                                   TClassModel::TChatKind kind, const QByteArray& text) {
            model.ChatRead(nullptr, first, last, kind, {text});
        };
        using K = TClassModel::TChatKind;
        said("Jane", "Doe", K::ToTeacher, "help");
        // "Annie" holds the teacher's first name only inside a word, so it is not notified. "ANN!"
        // matches despite case.
        said("Bo", "Li", K::Public, "hello class, hi Annie");
        said("Bo", "Li", K::Public, "thanks ANN!");
        page.findChild<QCheckBox*>(u"chb_Quiet"_s)->setChecked(true);
        said("Al", "Ng", K::ToTeacher, "while quiet");
        page.findChild<QCheckBox*>(u"chb_Quiet"_s)->setChecked(false);

        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        said("Cy", "Ro", K::ToTeacher, "while active");
        window.hide();
        QTRY_VERIFY(!window.isActiveWindow());
        // "lee" matches the teacher's last name despite case, in a public message sent while the
        // window is not active.
        said("Di", "Yu", K::Public, "Mr lee?");

        QTRY_COMPARE(FServer->Arrived.size(), 3);
        // Waiting after the third arrival gives a late fourth notice time to show up before the
        // compare.
        QTest::qWait(100);
        QCOMPARE(Summaries(FServer->Arrived),
                 (QStringList{u"Jane Doe: help"_s, u"Bo Li: thanks ANN!"_s, u"Di Yu: Mr lee?"_s}));
    }
};

QTEST_MAIN(TestNotifications)
#include "test_notifications.moc"
