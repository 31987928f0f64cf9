/*
 * Runs the shared sign-in on a session's name-server link. The constructor wires Timer1 to the
 * link's loop and registers the credentials, course-list and refusal codes. An event filter on the
 * window catches its first show. From there FormShow logs in and connects to the host and port
 * read from the configuration file, so SetDialogs must have set the dialogs by then.
 */
#include "common/ui/signin.h"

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

#include <QEvent>
#include <QMainWindow>

namespace Quillon {

TSignIn::TSignIn(QMainWindow& window, TSession& session, const QByteArray& credentialsCode,
                 TCourseLists courseLists)
    : QObject(&window), FWindow(window), FSession(session), FCredentialsCode(credentialsCode),
      FCourseLists(courseLists)
{
    TNameServerLink& link = FSession.FNameServer;
    ConnectGuarded(link.Timer1(), &QTimer::timeout, &FWindow, [&link] { link.Timer1Timer(); });
    // The lambda reads the login fields when the request arrives, so it sends what the login
    // dialog filled in, not what they held at construction.
    link.Register(NameServer::CredentialsRequest, [this](QByteArray&) {
        FSession.FNameServer.Send(NameServer::CredentialsLine(
            FCredentialsCode, FSession.FLoginFirstName, FSession.FLoginLastName, FSession.FLoginPassword));
    });
    link.Register(NameServer::CourseList, [this](QByteArray& rest) { CourseListArrival(rest); });
    link.Register(NameServer::Refusal, [this](QByteArray& rest) { Refusal(rest); });
    FWindow.installEventFilter(this);
}

void TSignIn::SetDialogs(TForm_Login* login, TForm_Select* select)
{
    Form_Login = login;
    Form_Select = select;
}

void TSignIn::SetBeforeLogin(std::function<void()> beforeLogin)
{
    FBeforeLogin = std::move(beforeLogin);
}

bool TSignIn::eventFilter(QObject* watched, QEvent* event)
{
    // Shows the window system sends on its own, and every show after the first, are passed over,
    // so the login runs once.
    if (watched == &FWindow && event->type() == QEvent::Show && !event->spontaneous() && !FShownOnce) {
        FShownOnce = true;
        // Runs once the window is on screen, so the login dialog opens over a visible window.
        PostGuarded(&FWindow, [this] { FormShow(); });
    }
    return QObject::eventFilter(watched, event);
}

void TSignIn::FormShow()
{
    CenterForm(&FWindow);
    SetVersionTitle();
    if (FBeforeLogin)
        FBeforeLogin();
    // Cancelling the login ends the program without connecting.
    if (!Form_Login->Execute(FSession.FLoginFirstName, FSession.FLoginLastName, FSession.FLoginPassword)) {
        Application().Terminate();
        return;
    }
    ConnectNameServer();
}

void TSignIn::SetVersionTitle()
{
    Application().SetTitle(Application().Title() + QStringLiteral(" Version 3.1"));
    FWindow.setWindowTitle(Application().Title());
    Form_Login->setWindowTitle(Application().Title());
}

void TSignIn::ConnectNameServer()
{
    QString host;
    int port = 0;
    {
        // The ini object lives only while host and port are read.
        const TIniFile ini(AppPath + ConfigFileName);
        host = Ansi::ToDisplay(ini.ReadString("NameServer", "Host", DefaultNameServerHost));
        port = ini.ReadInteger("NameServer", "Port", DefaultNameServerPort);
    }
    try {
        FSession.FNameServer.Connect(host, port);
    } catch (const ConnectionError&) {
        ShowNotice(
            &FWindow,
            QStringLiteral(
                "Error:No Name Server found. Please use Configuration Tool to specify a Name Server!"));
        Application().Terminate();
    }
}

void TSignIn::CourseListArrival(QByteArray& rest)
{
    // Replace clears the earlier list; Append keeps it, so ReadCourseList writes into the list as
    // it stands.
    if (FCourseLists == TCourseLists::Replace)
        FSession.FCourseList.clear();
    NameServer::ReadCourseList(rest, FSession.FCourseList);
    if (Form_Select->isVisible()) {
        // Only the dialog already open answers, once the teacher has chosen.
        Form_Select->ShowCourses(FSession.FCourseList);
        return;
    }
    // The choice Execute leaves in FCourse is then sent back on the link.
    Form_Select->Execute(FSession.FCourseList, FSession.FCourse);
    FSession.FNameServer.Send(NameServer::CourseChoiceLine(FSession.FCourse));
}

void TSignIn::Refusal(QByteArray& rest)
{
    // Only the first field of the refusal is shown before the program ends.
    ShowNotice(&FWindow, Ansi::ToDisplay(NextField(rest, FieldSeparator)));
    Application().Terminate();
}

} // namespace Quillon
