// Course material pushed by the class: which addresses are opened, how, and what is refused.
#include "console/push/coursemainpage.h"
#include "console/push/pushedaddress.h"
#include "console/push/pushedcontent.h"
#include "tests/support/recordingservices.h"
#include "tests/support/standaloneclass.h"
#include "tests/support/testconfig.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Brivane;
using namespace Qt::StringLiterals;
using Call = Quillon::TRecordingShellOpen::Call;

// Drives the push opener through a standalone class. Lines with the push code reach the opener,
// the shell double records each open with its show mode, and browser navigations are collected in
// FMainPages.
class TestPushedContent : public QObject
{
    Q_OBJECT

    StandaloneClass FClass;
    // Records each request to open an address instead of running it. Calls keeps address and
    // show-mode pairs in order.
    Quillon::TRecordingShellOpen FShell;
    // Addresses handed to the browser callback, in arrival order.
    QStringList FMainPages;
    // Declared after FClass, FShell and FMainPages, so those are already constructed when the
    // opener is given them. The lambda appends each main-page address.
    TPushedContentOpener FOpener{FClass, FShell, [this](const QString& address) { FMainPages << address; }};

    // Feeds the fields to the class as though a line had arrived from the server.
    void receive(const QList<QByteArray>& fields) { FClass.Receive(fields); }

public:
    // Registers the icPush handler, so each received push line reaches OpenPushedContent with its
    // sender and the remaining bytes.
    TestPushedContent()
    {
        FClass.Link().Register(CommServer::icPush,
                               [this](const CommServer::TSender& sender, QByteArray& rest) {
                                   FOpener.OpenPushedContent(sender, rest);
                               });
    }

private Q_SLOTS:
    // Runs before every test slot. The fixture is shared between slots, so all recordings are
    // cleared here and each slot sees only its own calls.
    void init()
    {
        FShell.Calls.clear();
        FMainPages.clear();
        FClass.StatusWrites.clear();
        FClass.MarkedOnline.clear();
    }

    // What is opened for an address from the class: read as a browser reads a typed address,
    // only web (and for media streaming) addresses with a host; empty: refused.
    void openablePushed_data()
    {
        // The incoming address, as received.
        QTest::addColumn<QString>("address");
        // The address the browser should get, or empty where it is refused.
        QTest::addColumn<QString>("asMainPage");
        // The address the player should get, or empty where it is refused.
        QTest::addColumn<QString>("asMedia");
        // An empty string marks a refusal, matching value_or(QString()) in openablePushed.
        const QString no;
        QTest::newRow("http") << u"http://127.0.0.1:8080/lesson.html"_s
                              << u"http://127.0.0.1:8080/lesson.html"_s
                              << u"http://127.0.0.1:8080/lesson.html"_s;
        // The scheme is lower-cased, while the query and fragment are kept.
        QTest::newRow("https, upper-case scheme")
            << u"HTTPS://example.org/a?b=c#d"_s << u"https://example.org/a?b=c#d"_s
            << u"https://example.org/a?b=c#d"_s;
        QTest::newRow("without scheme: the web")
            << u"www.example.org/x.html"_s << u"http://www.example.org/x.html"_s
            << u"http://www.example.org/x.html"_s;
        QTest::newRow("address and port without scheme")
            << u"127.0.0.1:8080/page.html"_s << u"http://127.0.0.1:8080/page.html"_s
            << u"http://127.0.0.1:8080/page.html"_s;
        // Outer blanks are trimmed and an inner blank becomes %20.
        QTest::newRow("blanks: ends dropped, inside encoded")
            << u" http://example.org/a b.mp3 "_s << u"http://example.org/a%20b.mp3"_s
            << u"http://example.org/a%20b.mp3"_s;
        // Streaming schemes are accepted only as media, never as a main page.
        QTest::newRow("rtsp stream") << u"rtsp://media.example.org/lesson"_s << no
                                     << u"rtsp://media.example.org/lesson"_s;
        QTest::newRow("rtmp stream") << u"rtmp://media.example.org/live"_s << no
                                     << u"rtmp://media.example.org/live"_s;
        QTest::newRow("mms stream") << u"mms://media.example.org/a.wmv"_s << no
                                    << u"mms://media.example.org/a.wmv"_s;
        // From here on, each row is refused for both kinds: local files and paths, script and data
        // schemes, unknown schemes, control characters, a missing host, or only blanks.
        QTest::newRow("file address") << u"file:///etc/passwd"_s << no << no;
        QTest::newRow("bare path") << u"/usr/bin/xterm"_s << no << no;
        QTest::newRow("home path") << u"~/bin/run"_s << no << no;
        QTest::newRow("desktop entry") << u"/usr/share/applications/xterm.desktop"_s << no << no;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << no << no;
        QTest::newRow("data") << u"data:text/html,<b>x</b>"_s << no << no;
        QTest::newRow("unknown scheme") << u"steam://run/1"_s << no << no;
        QTest::newRow("control character") << u"http://example.org/\u0085x"_s << no << no;
        QTest::newRow("line break inside") << u"http://example.org/a\nb"_s << no << no;
        QTest::newRow("no host") << u"http:/etc/passwd"_s << no << no;
        QTest::newRow("only blanks") << u"   "_s << no << no;
    }
    void openablePushed()
    {
        QFETCH(QString, address);
        QFETCH(QString, asMainPage);
        QFETCH(QString, asMedia);
        // OpenablePushed returns an optional, and an empty optional compares as an empty string.
        QCOMPARE(OpenablePushed(address, TPushedKind::MainPage).value_or(QString()), asMainPage);
        QCOMPARE(OpenablePushed(address, TPushedKind::Media).value_or(QString()), asMedia);
        // Whatever is opened is one argument that no program reads as an option.
        for (const QString& opened : {asMainPage, asMedia})
            QVERIFY(opened.isEmpty() || (!opened.startsWith(u'-') && !opened.contains(u' ')));
    }

    void allThree_audioMinimizedVideoShownMainPageToBrowser()
    {
        // After the sender's two names come code 1, the main page, the audio and the video
        // address, then 0. The extra field is ignored. Audio opens minimized, video is shown, and
        // the main page goes to the browser.
        receive({"Jane", "Doe", "1", "http://h/main", "http://h/a.mp3", "http://h/v.mp4", "0", "ignored"});
        QCOMPARE(FClass.MarkedOnline, QList<QByteArray>{"Jane Doe"});
        QCOMPARE(FShell.Calls,
                 (QList<Call>{{u"http://h/a.mp3"_s, SW_MINIMIZE}, {u"http://h/v.mp4"_s, SW_SHOW}}));
        QCOMPARE(FMainPages, QStringList{u"http://h/main"_s});
        QCOMPARE(FClass.StatusWrites, QStringList());
    }

    void emptyAddresses_noPlayerAndTheBrowserStillSent()
    {
        // Empty addresses start no player, yet the browser callback is still called, with an empty
        // address.
        receive({"Jane", "Doe", "1", "", "", "", "0"});
        QCOMPARE(FShell.Calls, QList<Call>());
        QCOMPARE(FMainPages, QStringList{QString()});
    }

    void addressesAsTyped_openedAsTheWebReadsThem()
    {
        // Typed forms are normalized as in openablePushed before anything is opened.
        receive({"Jane", "Doe", "1", "www.example.org/x.html", "h.test/a b.mp3", "", "0"});
        QCOMPARE(FShell.Calls, (QList<Call>{{u"http://h.test/a%20b.mp3"_s, SW_MINIMIZE}}));
        QCOMPARE(FMainPages, QStringList{u"http://www.example.org/x.html"_s});
        QCOMPARE(FClass.StatusWrites, QStringList());
    }

    void localAddresses_neitherOpenedNorNavigated_statusNamesThem()
    {
        // Each refused address writes one status line naming it, the audio's before the main
        // page's. The valid video still opens, and the sender is still marked online.
        receive({"Jane", "Doe", "1", "file:///etc/passwd", "/usr/bin/xterm", "http://h/v.mp4", "0"});
        QCOMPARE(FShell.Calls, (QList<Call>{{u"http://h/v.mp4"_s, SW_SHOW}}));
        QCOMPARE(FMainPages, QStringList());
        QCOMPARE(FClass.StatusWrites, (QStringList{u"1: Pushed address not opened: /usr/bin/xterm"_s,
                                                   u"1: Pushed address not opened: file:///etc/passwd"_s}));
        QCOMPARE(FClass.MarkedOnline, QList<QByteArray>{"Jane Doe"});
    }

    void refusedAddress_shownCut()
    {
        // A 5000-character address is cut below 120 characters and ends with an ellipsis.
        const QString shown = RefusedAddressText(u"file:///"_s + QString(5000, u'x'));
        QVERIFY2(shown.size() < 120, qPrintable(shown));
        QVERIFY(shown.endsWith(u'\u2026'));
    }

    void courseMainPage_fromConfigOrDefault()
    {
        // The temporary directory and its files are removed when dir goes out of scope.
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"config_teacher.ini"_s);
        // With no file present yet, the default main page is returned.
        QCOMPARE(ReadCourseMainPage(ini), DefaultCourseMainPage);
        // The file uses CRLF line ends and holds the single byte 0xE9. The expected value requires
        // that byte to come back as U+00E9.
        QVERIFY(WriteTeacherConfig(dir.path(), "[course]\r\nmainpage=http://127.0.0.1:9/caf\xE9.html\r\n"));
        QCOMPARE(ReadCourseMainPage(ini), u"http://127.0.0.1:9/caf\u00e9.html"_s);
    }
};

// QTEST_GUILESS_MAIN creates a core application without a GUI.
QTEST_GUILESS_MAIN(TestPushedContent)
#include "test_pushedcontent.moc"
