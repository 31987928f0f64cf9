// The "Web Browser" page when no view can be made (the engine would not start as root, or its
// plugin is missing): the page says why and the console goes on.
#include "common/core/error.h"
#include "common/platform/webview.h"
#include "console/browser/webbrowserpage.h"
#include "tests/support/standaloneclass.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class TRefusingViews final : public Quillon::TWebViewFactory
{
public:
    int Attempts = 0;
    Quillon::TWebView* CreateView(QWidget*) override
    {
        ++Attempts;
        throw Quillon::Error(u"The web browser cannot show pages: <b>root</b>"_s);
    }
};

} // namespace

class TestWebBrowserPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noView_pageShowsWhy_addressesStillTaken()
    {
        StandaloneClass lesson;
        TRefusingViews views;
        Brivane::TWebBrowserPage page(lesson, views, nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.ShowAddress(u"http://127.0.0.1:8080/lesson.html"_s);
        page.ShowAddress(u"http://127.0.0.1:8080/other.html"_s);

        auto* why = page.findChild<QLabel*>(u"Label_BrowserUnavailable"_s);
        QVERIFY(why);
        QCOMPARE(why->text(), u"The web browser cannot show pages: <b>root</b>"_s);
        QCOMPARE(why->textFormat(), Qt::PlainText);
        QCOMPARE(page.findChildren<QLabel*>(u"Label_BrowserUnavailable"_s).size(), 1);
        QCOMPARE(views.Attempts, 1); // not tried again at every address
        QCOMPARE(page.URLs()->currentText(), u"http://127.0.0.1:8080/other.html"_s);
    }
};

QTEST_MAIN(TestWebBrowserPage)
#include "test_webbrowserpage.moc"
