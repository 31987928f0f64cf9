#pragma once

#include "console/link/consolefeature.h"

#include <QUrl>
#include <QWidget>

#include <memory>

class QComboBox;

namespace Quillon {
class TWebView;
class TWebViewFactory;
} // namespace Quillon

namespace Brivane {

namespace Ui {
class TWebBrowserPage;
}
class TClassContext;

// The "Web Browser" page: a web view filling the page, sent to the address in the hidden URLs box.
// The web engine is heavy to start, so the view is made at the first navigation or when the page
// is first shown, never while the program starts up. Addresses other features show in the
// browser come as the class model's AddressShown.
class TWebBrowserPage : public QWidget, public TConsoleFeature
{
    Q_OBJECT

public:
    TWebBrowserPage(TClassContext& context, Quillon::TWebViewFactory& views, QWidget* parent);
    ~TWebBrowserPage() override;

    // The one source of the address the browser goes to; the teacher never sees it.
    QComboBox* URLs() const;
    // Writes the address into URLs and navigates to it.
    void ShowAddress(const QString& address);
    // Sends the browser to the text of URLs; an empty text shows an empty page.
    void NavigateToAddress();

    // Makes the web view if there is none yet. Without the web engine the page says why instead.
    void EnsureBrowser();
    bool HasBrowser() const { return FView != nullptr; }

    // --- as a feature of the console: the "Web Browser" tab
    QWidget* Page() override { return this; }
    QString TabTitle() const override { return QStringLiteral("Web Browser"); }
    QString TabName() const override { return QStringLiteral("ts_WebBrowser"); }

Q_SIGNALS:
    // A page finished loading, with the address it was asked for.
    void PageLoaded(const QUrl& url, bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowUnavailable(const QString& reason);

    std::unique_ptr<Ui::TWebBrowserPage> ui;
    Quillon::TWebViewFactory& FViews;
    std::unique_ptr<Quillon::TWebView> FView;
    bool FUnavailable = false;
    QUrl FAddress;
};

} // namespace Brivane
