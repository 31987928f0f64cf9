// Content push on the console's real window: the course addresses on the chat room, their
// preview, the push to the class, pushes from the class, and the embedded browser on a loopback
// web server.
#include "common/platform/webviewplugin.h"
#include "console/browser/webbrowserpage.h"
#include "console/push/pushpage.h"
#include "tests/support/consolesession.h"
#include "tests/support/pageserver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Call = Quillon::TRecordingShellOpen::Call;

// A new ConsoleSession is built in init and dropped in cleanup for each test. FPages, the loopback
// web server, lives for the whole run, so the addresses it gives stay the same from one test to
// the next.
class TestPush : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConsoleSession> FSession;
    PageServer FPages;

    // Looks up a widget of type T in the current session by an object name given as a Latin-1
    // string.
    template <typename T> T* control(const char* name) const
    {
        return FSession->Control<T>(QString::fromLatin1(name));
    }
    Brivane::TWebBrowserPage& browser() const { return FSession->Feature<Brivane::TWebBrowserPage>(); }
    // These are the calls taken by the session's recording shell, each an address or path with a
    // number; the tests compare them instead of launching anything.
    QList<Call> opened() const { return FSession->Shell()->Calls; }

    // Joins with the course main page of config_teacher.ini served by the loopback server, with
    // the real web engine or with views that only record.
    void joinClass(bool realBrowser = false)
    {
        // This adds a [Course] section to the session's config, pointing MainPage at the loopback
        // server, with the CRLF line ends of an ini file.
        FSession->SetExtraConfig("[Course]\r\nMainPage=" + FPages.Url(u"course/index.html"_s).toEncoded() +
                                 "\r\n");
        Quillon::TPlatformServices services;
        if (realBrowser)
            services.WebView = std::make_unique<Quillon::TPluginWebViewFactory>();
        // Create has to run before JoinClass so that the chosen services are in place when sign-in
        // starts the browser.
        FSession->Create(std::move(services));
        FSession->JoinClass();
    }

    // Waits for the browser to finish loading `url`.
    void waitForPage(QSignalSpy& loads, const QUrl& url)
    {
        // The real web engine can be slow to start, hence the 30-second limit. Each PageLoaded
        // emission carries the URL first and a success flag second, and only the most recent load
        // is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty() && loads.last().at(0).toUrl() == url, 30000);
        QVERIFY(loads.last().at(1).toBool());
    }

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { FSession = std::make_unique<ConsoleSession>(); }
    void cleanup() { FSession.reset(); }

    void push_sendsTheThreeTextsAsTypedAndFalse_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QByteArray>("line");
        // When all three texts are empty, their fields stay empty between the "$$$" separators,
        // and the line ends in "0".
        QTest::newRow("all empty") << QString() << QString() << QString()
                                   << QByteArray("\xC2\xC3\xC4$$$1$$$$$$$$$$$$0");
        // The blanks around the address are sent as they are, and é goes as the single code-page
        // byte \xE9, not as UTF-8.
        QTest::newRow("blanks kept, accents in the code page")
            << u" http://h/caf\u00e9 "_s << u"a.mp3"_s << QString()
            << QByteArray("\xC2\xC3\xC4$$$1$$$ http://h/caf\xE9 $$$a.mp3$$$$$$0");
    }
    void push_sendsTheThreeTextsAsTypedAndFalse()
    {
        QFETCH(QString, main);
        QFETCH(QString, audio);
        QFETCH(QString, video);
        QFETCH(QByteArray, line);
        joinClass();
        control<QLineEdit>("Edit_Main")->setText(main);
        control<QLineEdit>("Edit_Audio")->setText(audio);
        control<QLineEdit>("Edit_Video")->setText(video);
        QTest::mouseClick(control<QToolButton>("BitBtn_Push"), Qt::LeftButton);
        // This waits until the scripted server has the line, then checks that it received exactly
        // that one line.
        QVERIFY(FSession->CommServer().WaitForLines(1));
        QCOMPARE(FSession->CommServer().ReceivedLines(), QList<QByteArray>{line});
        // A push opens nothing on the teacher's machine and leaves the typed text in place.
        QCOMPARE(opened(), QList<Call>());
        QCOMPARE(control<QLineEdit>("Edit_Main")->text(), main);
    }

    void preview_opensTheTrimmedTextShown_blanksOpenNothing()
    {
        joinClass();
        control<QLineEdit>("Edit_Main")->setText(u"  http://h/main  "_s);
        control<QLineEdit>("Edit_Audio")->setText(u"   "_s);
        control<QLineEdit>("Edit_Video")->setText(u"\t/home/ann/lesson 1.mp4 "_s);
        // BitBtn1, Preview_Audio and Preview_Video are clicked in turn. The main address and the
        // video path are opened trimmed; the all-blank audio text opens nothing, so there are two
        // calls and nothing goes to the communication server.
        for (const char* button : {"BitBtn1", "Preview_Audio", "Preview_Video"})
            QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        QCOMPARE(opened(), (QList<Call>{{u"http://h/main"_s, 5}, {u"/home/ann/lesson 1.mp4"_s, 5}}));
        QCOMPARE(FSession->CommServer().Received(), QByteArray());
    }

    void clear_emptiesTheThreeInputs()
    {
        joinClass();
        for (const char* input : {"Edit_Main", "Edit_Audio", "Edit_Video"})
            control<QLineEdit>(input)->setText(u"x"_s);
        QTest::mouseClick(control<QToolButton>("BitBtn4"), Qt::LeftButton);
        for (const char* input : {"Edit_Main", "Edit_Audio", "Edit_Video"})
            QCOMPARE(control<QLineEdit>(input)->text(), QString());
    }

    void browser_notStartedBeforeSignIn()
    {
        // Create without JoinClass: no browser exists, the web view factory has never been called,
        // and the main input holds its starting address.
        FSession->Create();
        QVERIFY(!browser().HasBrowser());
        QCOMPARE(FSession->WebViews()->CreateCount, 0);
        QCOMPARE(control<QLineEdit>("Edit_Main")->text(), u"http://localhost/"_s);
    }

    // After sign-in the browser holds the course main page; a push from the class replaces it,
    // opens its media and leaves the shown page as it was.
    void browser_loadsTheMainPageAfterSignInAndAfterAPush()
    {
        joinClass(true);
        QSignalSpy loads(&browser(), &Brivane::TWebBrowserPage::PageLoaded);
        const QUrl course = FPages.Url(u"course/index.html"_s);
        QCOMPARE(browser().URLs()->currentText(), course.toString());
        waitForPage(loads, course);
        // The WebBrowser1 widget from the form has been moved into the browser page.
        QVERIFY(control<QWidget>("WebBrowser1")->parentWidget() == &browser());

        auto* pages = control<QTabWidget>("PageControl_Main");
        // The current tab is remembered so the test can check that a push from the class does not
        // switch pages.
        const int shownPage = pages->currentIndex();
        const QUrl pushed = FPages.Url(u"pushed/lesson2.html"_s);
        // This is a push from the class: the page is loaded in the browser, while the audio is
        // opened with 6 and the video with 5, as the recorded calls below show.
        FSession->Deliver({"Jane", "Doe", "1", pushed.toEncoded(), "http://h/a.mp3", "http://h/v.mp4", "0"});
        waitForPage(loads, pushed);
        QCOMPARE(browser().URLs()->currentText(), pushed.toString());
        QCOMPARE(opened(), (QList<Call>{{u"http://h/a.mp3"_s, 6}, {u"http://h/v.mp4"_s, 5}}));
        QCOMPARE(pages->currentIndex(), shownPage);
    }

    void browser_refusesAPushedLocalFile()
    {
        joinClass();
        const QUrl course = FPages.Url(u"course/index.html"_s);
        // Navigations holds every address the views were told to load; after sign-in that is only
        // the course page.
        QCOMPARE(*FSession->WebViews()->Navigations, QList<QUrl>{course});
        // A pushed file: address is not loaded; a notice names it, and nothing is opened.
        FSession->Deliver({"Jane", "Doe", "1", "file:///etc/hostname", "", "", "0"});
        QCOMPARE(*FSession->WebViews()->Navigations, QList<QUrl>{course});
        QCOMPARE(FSession->PanelText(u"Panel_Notice"_s),
                 u"Pushed address not opened: file:///etc/hostname"_s);
        QCOMPARE(opened(), QList<Call>());
    }
};

// A hand-written main instead of QTEST_MAIN, because the attribute below must be set before the
// QApplication is built.
int main(int argc, char* argv[])
{
    // As the console's own main does: the web engine shares the window's GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestPush test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_push.moc"
