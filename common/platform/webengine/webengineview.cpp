/*
 * A TWebView backed by a QWebEngineView with a TBrowserWebPage as its page, which the factory
 * creates under the given parent widget. Each page load that completes is passed on to the
 * callback set by SetLoadFinished.
 */
#include "common/platform/webengine/webengineview.h"

#include "common/platform/webengine/browserwebpage.h"

#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

namespace Quillon {

using namespace Qt::StringLiterals;

namespace {

class TWebEngineView final : public TWebView
{
public:
    explicit TWebEngineView(QWidget* parent)
        : FView(new QWebEngineView(parent)), FPage(new TBrowserWebPage(FView))
    {
        FView->setObjectName(u"WebBrowser1"_s);
        // Pages from the class are web pages: none of them reads the teacher's files.
        FPage->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        FView->setPage(FPage);
        // The connection lasts as long as the view. It reports the URL that was asked for, not
        // where redirects led, and does nothing while no callback is set.
        QObject::connect(FPage, &QWebEnginePage::loadFinished, FView, [this](bool ok) {
            if (FFinished)
                FFinished(FPage->requestedUrl(), ok);
        });
    }

    QWidget* Widget() override { return FView; }
    void Navigate(const QUrl& url) override { FView->setUrl(url); }
    void SetLoadFinished(std::function<void(const QUrl&, bool)> finished) override
    {
        FFinished = std::move(finished);
    }

private:
    QWebEngineView* FView; // owned by its parent widget
    TBrowserWebPage* FPage;
    std::function<void(const QUrl&, bool)> FFinished;
};

} // namespace

TWebView* TWebEngineViewFactory::CreateView(QWidget* parent)
{
    return new TWebEngineView(parent);
}

} // namespace Quillon
