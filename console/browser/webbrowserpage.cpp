#include "console/browser/webbrowserpage.h"

#include "common/core/error.h"
#include "common/platform/webview.h"
#include "console/link/classcontext.h"
#include "console/link/classmodel.h"
#include "ui_webbrowserpage.h"

#include <QComboBox>
#include <QLabel>
#include <QMetaObject>

namespace Brivane {

using namespace Qt::StringLiterals;

TWebBrowserPage::TWebBrowserPage(TClassContext& context, Quillon::TWebViewFactory& views, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TWebBrowserPage>()), FViews(views)
{
    ui->setupUi(this);
    // Shown inside the step that asked for it, which reports errors.
    connect(&context.Class(), &TClassModel::AddressShown, this,
            [this](const QString& address) { ShowAddress(address); });
}

// The view's widget is a child of this page and goes with it.
TWebBrowserPage::~TWebBrowserPage() = default;

QComboBox* TWebBrowserPage::URLs() const
{
    return ui->URLs;
}

void TWebBrowserPage::EnsureBrowser()
{
    if (FView || FUnavailable)
        return;
    try {
        FView.reset(FViews.CreateView(this));
    } catch (const Quillon::Error& error) {
        ShowUnavailable(error.message());
        return;
    }
    // Queued: the page's owner hears of a load from the event loop, never from inside the engine.
    FView->SetLoadFinished([this](const QUrl& url, bool ok) {
        QMetaObject::invokeMethod(
            this, [this, url, ok] { Q_EMIT PageLoaded(url, ok); }, Qt::QueuedConnection);
    });
    ui->pageLayout->addWidget(FView->Widget(), 1);
}

void TWebBrowserPage::ShowUnavailable(const QString& reason)
{
    FUnavailable = true;
    auto* label = new QLabel(this);
    label->setObjectName(u"Label_BrowserUnavailable"_s);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setText(reason);
    ui->pageLayout->addWidget(label, 1);
}

void TWebBrowserPage::ShowAddress(const QString& address)
{
    ui->URLs->setEditText(address);
    NavigateToAddress();
}

void TWebBrowserPage::NavigateToAddress()
{
    const QString address = ui->URLs->currentText();
    FAddress = address.isEmpty() ? QUrl(u"about:blank"_s) : QUrl::fromUserInput(address);
    EnsureBrowser();
    if (FView)
        FView->Navigate(FAddress);
}

void TWebBrowserPage::showEvent(QShowEvent* event)
{
    EnsureBrowser();
    QWidget::showEvent(event);
}

} // namespace Brivane
