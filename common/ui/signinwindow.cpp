/*
 * A main-window base class that signs in at the name server by polling it. Timer1 starts ticking
 * in the constructor, and its ticks return at once until the connection exists. The first
 * non-spontaneous show posts FormShow, which logs in and connects with the host and port from the
 * configuration file. Each tick then reads one line, answers the credentials request, the course
 * list and a refusal itself, and passes any other code to HandleNameServerMessage. Subclasses
 * choose, through the virtual hooks, the credentials code, whether course lists append and whether
 * read errors are ignored.
 */
#include "common/ui/signinwindow.h"

#include "common/core/ansi.h"
#include "common/core/apppath.h"
#include "common/core/error.h"
#include "common/core/inifile.h"
#include "common/core/nameserverprotocol.h"
#include "common/core/wire.h"
#include "common/ui/application.h"
#include "common/ui/centerform.h"
#include "common/ui/errorreport.h"
#include "common/ui/guardedconnect.h"
#include "common/ui/loginform.h"
#include "common/ui/messages.h"
#include "common/ui/selectform.h"

#include <QShowEvent>

namespace Quillon {

TSignInWindow::TSignInWindow(const TProgramOptions& options, QWidget* parent)
    : QMainWindow(parent), Timer1(new QTimer(this)), FTickMs(options.TickMs)
{
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(FTickMs);
    ConnectGuarded(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // Started now, before any connection: ticks until ConnectNameServer succeeds return at the
    // Connected check.
    Timer1->start();
}

TSignInWindow::~TSignInWindow() = default;

void TSignInWindow::SetDialogs(TForm_Login* login, TForm_Select* select)
{
    Form_Login = login;
    Form_Select = select;
}

void TSignInWindow::showEvent(QShowEvent* event)
{
    // The base handler runs first on every show, spontaneous or not.
    QMainWindow::showEvent(event);
    if (FShownOnce || event->spontaneous())
        return;
    FShownOnce = true;
    // Runs once the window is on screen, so the login dialog opens over a visible window.
    PostGuarded(this, [this] { FormShow(); });
}

void TSignInWindow::FormShow()
{
    CenterForm(this);
    SetVersionTitle();
    BeforeLogin();
    // Form_Login must be set by SetDialogs before the first show; cancelling ends the program.
    if (!Form_Login->Execute(FLoginFirstName, FLoginLastName, FLoginPassword)) {
        Application().Terminate();
        return;
    }
    ConnectNameServer();
}

void TSignInWindow::SetVersionTitle()
{
    Application().SetTitle(Application().Title() + QStringLiteral(" Version 3.1"));
    setWindowTitle(Application().Title());
    Form_Login->setWindowTitle(Application().Title());
}

void TSignInWindow::ConnectNameServer()
{
    {
        const TIniFile ini(AppPath + ConfigFileName);
        TCPClient_NameServer.SetHost(
            Ansi::ToDisplay(ini.ReadString("NameServer", "Host", DefaultNameServerHost)));
        TCPClient_NameServer.SetPort(ini.ReadInteger("NameServer", "Port", DefaultNameServerPort));
    }
    try {
        TCPClient_NameServer.Connect();
    } catch (const ConnectionError&) {
        ShowNotice(
            this, QStringLiteral(
                      "Error:No Name Server found. Please use Configuration Tool to specify a Name Server!"));
        Application().Terminate();
    }
}

void TSignInWindow::Timer1Timer()
{
    // A timer does not fire again while its own handler runs; restarting it lets the next ticks
    // run inside a box or dialog this tick opens, so later lines are not held back.
    if (Timer1->isActive())
        Timer1->start();
    if (!TCPClient_NameServer.Connected())
        return;
    QByteArray line;
    // With errors ignored, a failed read ends this tick quietly; otherwise the ConnectionError
    // leaves Timer1Timer for its caller to handle.
    if (IgnoresNameServerReadErrors()) {
        try {
            line = TCPClient_NameServer.ReadLn(5);
        } catch (const ConnectionError&) {
            return;
        }
    } else {
        line = TCPClient_NameServer.ReadLn(5);
    }
    // An empty read, or a line without a readable code, is dropped.
    if (line.isEmpty())
        return;
    const std::optional<int> code = NameServer::ReadCode(line);
    if (!code)
        return;

    switch (*code) {
    case NameServer::CredentialsRequest:
        TCPClient_NameServer.WriteLn(
            NameServer::CredentialsLine(CredentialsCode(), FLoginFirstName, FLoginLastName, FLoginPassword));
        break;
    case NameServer::CourseList:
        // Without appending, each list replaces the previous one.
        if (!AppendsCourseList())
            FCourseList.clear();
        NameServer::ReadCourseList(line, FCourseList);
        if (Form_Select->isVisible()) {
            // Only the dialog already open answers, once the teacher has chosen.
            Form_Select->ShowCourses(FCourseList);
            break;
        }
        // The choice Execute leaves in FCourse goes back to the name server.
        Form_Select->Execute(FCourseList, FCourse);
        TCPClient_NameServer.WriteLn(NameServer::CourseChoiceLine(FCourse));
        break;
    case NameServer::Refusal:
        ShowNotice(this, Ansi::ToDisplay(NextField(line, FieldSeparator)));
        Application().Terminate();
        break;
    default:
        // Every other code goes to the subclass with the same line buffer.
        HandleNameServerMessage(*code, line);
        break;
    }
}

} // namespace Quillon
