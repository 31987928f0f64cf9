/*
 * Builds the console's main window and drives a class from sign-in to close. The constructor lays
 * out the status panels, hands the name-server steps to a TSignIn that appends course lists,
 * registers the address and roster codes, wires the class link, and places each feature on its
 * tab. After login, the communication server's address prepares the features and is acknowledged.
 * The roster then finishes the name-server link, connects the class link and tells each feature
 * the class was joined. Closing asks the features in turn unless the application is terminating.
 */
#include "console/app/consolemainform.h"

#include "common/core/ansi.h"
#include "common/core/apppath.h"
#include "common/core/error.h"
#include "common/core/nameserverprotocol.h"
#include "common/core/readabletext.h"
#include "common/ui/application.h"
#include "common/ui/errorreport.h"
#include "common/ui/guardedconnect.h"
#include "common/ui/messages.h"
#include "common/ui/signin.h"
#include "console/browser/webbrowserpage.h"
#include "console/chat/chatpage.h"
#include "console/chat/leftovertranscripts.h"
#include "console/classrecord/classrecordpage.h"
#include "console/classroom/classroompage.h"
#include "console/link/classlines.h"
#include "console/link/classlink.h"
#include "console/link/classmodel.h"
#include "console/link/consolefeature.h"
#include "console/minutes/meetinginfopage.h"
#include "console/overview/overviewpage.h"
#include "console/permission/pushpermissionpage.h"
#include "console/protocol/commserverprotocol.h"
#include "console/push/pushpage.h"
#include "console/whiteboard/whiteboardpage.h"
#include "ui_consolemainform.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

#include <utility>

namespace Brivane {

using namespace Quillon;
using namespace Qt::StringLiterals;

namespace {
// The character limit passed to Readable for each name in the message panel.
constexpr qsizetype PanelNameChars = 100;
}

TForm_Main::TForm_Main(const TProgramOptions& options, TConsoleSession& session, QWidget* parent)
    : QMainWindow(parent), FOptions(options), FSession(session), ui(std::make_unique<Ui::TForm_Main>())
{
    ui->setupUi(this);
    setFixedSize(792, 560);
    // Filled with the login names in PrepareClassroom.
    FTeacher = std::make_unique<TStudent>();

    // Their order fixes the panel indices that SetPanelText and StatusShown use: 0 status, 1
    // notice, 2 message, 3 position.
    const std::pair<const char16_t*, int> panels[] = {
        {u"Panel_Status", 50}, {u"Panel_Notice", 300}, {u"Panel_Message", 200}, {u"Panel_Position", 50}};
    for (const auto& [name, width] : panels) {
        auto* panel = new QLabel(ui->StatusBar);
        panel->setObjectName(QString::fromUtf16(name));
        panel->setFixedWidth(width);
        // Plain text, so names and notices from the servers are never read as markup.
        panel->setTextFormat(Qt::PlainText);
        ui->StatusBar->addWidget(panel);
        FPanels << panel;
    }
    FPanels[0]->setText(u"Status:"_s);

    // The console keeps earlier course lists; its own name-server codes are registered on the same
    // link right after.
    FSignIn = new TSignIn(*this, FSession, NameServer::ConsoleCredentialsCode, TSignIn::TCourseLists::Append);
    FSignIn->SetBeforeLogin([this] { BeforeLogin(); });
    FSession.FNameServer.Register(NameServer::CommServer,
                                  [this](QByteArray& rest) { CommServerArrival(rest); });
    FSession.FNameServer.Register(NameServer::Roster, [this](QByteArray& rest) { RosterArrival(rest); });

    // The model works on the session's roster and reports status text as a panel index, which must
    // be 0 to 3 since SetPanelText uses at().
    FClass = new TClassModel(FSession.FRoster, this);
    connect(FClass, &TClassModel::StatusShown, this,
            [this](int panel, const QString& text) { SetPanelText(panel, text); });

    FLink = new TClassLink(FOptions.TickMs, this);
    ConnectGuarded(FLink->Timer2(), &QTimer::timeout, this, [this] { FLink->Timer2Timer(); });
    FLink->SetSenderShown(
        [this](const QByteArray& first, const QByteArray& last) { ShowLastSender(first, last); });
    FLink->SetConnectionLost([this] { LostConnection(); });
    FLink->SetHandlerFailed([this](const std::exception& error) { ReportError(this, error); });
    FLink->Register(CommServer::icIdentify, [this](const CommServer::TSender&, QByteArray&) { Identify(); });
    FLink->Register(CommServer::icNotice,
                    [this](const CommServer::TSender&, QByteArray& rest) { ShowServerNotice(rest); });
    FLink->Register(CommServer::icVerdict,
                    [this](const CommServer::TSender&, QByteArray& rest) { ShowServerVerdict(rest); });

    // The tab signal is connected only after every feature is placed, so tab changes while tabs
    // are added reach no feature.
    MakeFeatures();
    ConnectGuarded(ui->PageControl_Main, &QTabWidget::currentChanged, this,
                   [this](int index) { PageControl_MainChange(index); });

    FormCreate();
}

TForm_Main::~TForm_Main()
{
    // Before the features go, so that each closes what it keeps while the others still stand.
    FClass->EndClass();
}

void TForm_Main::SetDialogs(TForm_Login* login, TForm_Select* select)
{
    FSignIn->SetDialogs(login, select);
}

// The console's features in tab order; a new feature is one line here.
void TForm_Main::MakeFeatures()
{
    const TPlatformServices& services = FOptions.Services;
    // Each feature takes the services it needs; the pages are made without a parent and get one
    // when Place puts them into a tab's layout.
    Place(std::make_unique<TPushPage>(*this, *services.Shell, nullptr));
    Place(std::make_unique<TChatPage>(*this, *services.Voice, *services.Dialogs, nullptr));
    Place(std::make_unique<TWhiteBoardPage>(*this, nullptr));
    Place(std::make_unique<TClassroomPage>(*this, nullptr));
    Place(std::make_unique<TWebBrowserPage>(*this, *services.WebView, nullptr));
    Place(std::make_unique<TPushPermissionPage>(*this, nullptr));
    Place(std::make_unique<TMeetingInfoPage>(*this, nullptr));
    Place(std::make_unique<TClassRecordPage>(*this, *services.Shell, nullptr));
    Place(std::make_unique<TOverviewPage>(*this, *services.Dialogs, nullptr));
}

// Features naming the same tab share it: one across the top, two side by side below, each as
// wide as it makes itself.
void TForm_Main::Place(std::unique_ptr<TConsoleFeature> feature)
{
    // A tab is found by the object name the first of its features gave it; findChild searches all
    // descendants of the tab widget.
    auto* tab = ui->PageControl_Main->findChild<QWidget*>(feature->TabName());
    if (!tab) {
        tab = new QWidget;
        tab->setObjectName(feature->TabName());
        auto* layout = new QGridLayout(tab);
        // Only the feature that makes the tab sets its margins: none for a whole-tab page, 4
        // pixels otherwise.
        const int margin = feature->Area() == TConsoleFeature::TArea::Whole ? 0 : 4;
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->setSpacing(4);
        // Column 1 takes the spare width, so the left page stays as wide as it makes itself.
        layout->setColumnStretch(1, 1);
        ui->PageControl_Main->addTab(tab, feature->TabTitle());
    }
    auto* layout = static_cast<QGridLayout*>(tab->layout());
    // Whole covers rows 0 to 1 and columns 0 to 1; Top covers row 0 across both columns; Left and
    // Right take row 1, which then takes the spare height.
    switch (feature->Area()) {
    case TConsoleFeature::TArea::Whole:
        layout->addWidget(feature->Page(), 0, 0, 2, 2);
        break;
    case TConsoleFeature::TArea::Top:
        layout->addWidget(feature->Page(), 0, 0, 1, 2, Qt::AlignLeft);
        break;
    case TConsoleFeature::TArea::Left:
        layout->addWidget(feature->Page(), 1, 0, Qt::AlignLeft);
        layout->setRowStretch(1, 1);
        break;
    case TConsoleFeature::TArea::Right:
        layout->addWidget(feature->Page(), 1, 1, Qt::AlignLeft);
        layout->setRowStretch(1, 1);
        break;
    }
    if (QWidget* status = feature->StatusWidget())
        ui->StatusBar->addWidget(status);
    // FFeatures keeps the tab order, and every loop over it calls the features in that order.
    FFeatures.push_back(std::move(feature));
}

void TForm_Main::FormCreate()
{
    FSession.FCourseList.clear();
    for (const auto& feature : FFeatures)
        feature->Started();
}

void TForm_Main::SetPanelText(int index, const QString& text)
{
    FPanels.at(index)->setText(text);
}

// --- sign-in

void TForm_Main::BeforeLogin()
{
    for (const auto& feature : FFeatures)
        feature->BeforeLogin();
    // Offered after every feature's BeforeLogin, before the login dialog.
    OfferLeftoverTranscripts(this, *FOptions.Services.Dialogs);
}

void TForm_Main::CommServerArrival(QByteArray& rest)
{
    // Host and port are kept in the session for ConnectCommServer; the features are prepared
    // before the name server is acknowledged.
    const NameServer::CommServerAddress address = NameServer::ReadCommServer(rest);
    FSession.FCommHost = address.host;
    FSession.FCommPort = address.port;
    PrepareClassroom();
    FSession.FNameServer.Send(NameServer::AcknowledgementLine());
}

void TForm_Main::RosterArrival(QByteArray& rest)
{
    // Features see the roster before the name-server link is finished and the class link connects,
    // and ClassJoined comes last.
    NameServer::ReadConsoleRoster(rest, FSession.FRoster);
    for (const auto& feature : FFeatures)
        feature->RosterArrived();
    FSession.FNameServer.Finish();
    ConnectCommServer();
    for (const auto& feature : FFeatures)
        feature->ClassJoined();
}

void TForm_Main::PrepareClassroom()
{
    for (const auto& feature : FFeatures)
        feature->PrepareClass();
    // The teacher record takes the names typed at login.
    FTeacher->FFirstName = FSession.FLoginFirstName;
    FTeacher->FLastName = FSession.FLoginLastName;
}

void TForm_Main::ConnectCommServer()
{
    try {
        FLink->Connect(Ansi::ToDisplay(FSession.FCommHost), FSession.FCommPort);
    } catch (const ConnectionError&) {
        ShowNotice(this, u"No Communication Server found. Please contact Administrator."_s);
        Application().Terminate();
    }
}

// --- the loop's own codes

void TForm_Main::ShowLastSender(const QByteArray& first, const QByteArray& last)
{
    // The panel is a fixed 200 pixels: a name longer than a line would only cost layout time.
    SetPanelText(2, u"Last msg by: "_s + Readable(Ansi::ToDisplay(first), PanelNameChars, 1) + u' ' +
                        Readable(Ansi::ToDisplay(last), PanelNameChars, 1));
}

void TForm_Main::Identify()
{
    // Answers the server's identify request with the login names and the course chosen from the
    // name server's list.
    FLink->Send(
        CommServer::IdentificationLine(FSession.FLoginFirstName, FSession.FLoginLastName, FSession.FCourse));
}

void TForm_Main::ShowServerNotice(QByteArray& rest)
{
    ShowNotice(this, Ansi::ToDisplay(CommServer::ReadNotice(rest)));
}

void TForm_Main::ShowServerVerdict(QByteArray& rest)
{
    const QByteArray verdict = CommServer::ReadVerdict(rest);
    // Every verdict is shown; the program ends only when it is an authentication failure.
    ShowNotice(this, Ansi::ToDisplay(verdict));
    if (CommServer::IsAuthenticationFailure(verdict))
        Application().Terminate();
}

void TForm_Main::LostConnection()
{
    // The class ends before the box, which waits for a click, and before the application
    // terminates.
    FClass->EndClass();
    ShowPlainBox(this, u"System Error"_s,
                 u"Lost Network Connection! Please check your network and restart the tool."_s);
    Application().Terminate();
}

void TForm_Main::PageControl_MainChange(int index)
{
    // Each feature whose page sits directly in the new tab gets TabShown, so features sharing a
    // tab each get it.
    const QWidget* tab = ui->PageControl_Main->widget(index);
    for (const auto& feature : FFeatures)
        if (feature->Page()->parentWidget() == tab)
            feature->TabShown();
}

// --- closing

void TForm_Main::FormCloseQuery(bool& CanClose)
{
    // Asking stops at the first feature that sets CanClose to false; later features are not asked.
    for (const auto& feature : FFeatures)
        if (CanClose)
            feature->CloseQuery(CanClose);
}

void TForm_Main::closeEvent(QCloseEvent* event)
{
    bool CanClose = true;
    // Once the application is terminating, features are not asked and the window closes.
    if (!Application().Terminated())
        FormCloseQuery(CanClose);
    if (CanClose)
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

} // namespace Brivane
