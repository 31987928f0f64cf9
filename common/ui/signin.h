#pragma once

#include "common/core/session.h"

#include <QByteArray>
#include <QObject>

#include <functional>

class QMainWindow;

namespace Quillon {

class TForm_Login;
class TForm_Select;

inline const QByteArray DefaultNameServerHost("localhost");
inline constexpr int DefaultNameServerPort = 22;

// The sign-in both main windows share, wired onto a plain main window and the program's session:
// once the window is first shown, the version title, the login dialog and the connection to the
// name server named in config_teacher.ini; then the name server's common steps on the session's
// link: the credentials, the course list and its dialog, the refusal. Each program registers its
// other codes on the link itself.
class TSignIn : public QObject
{
    Q_OBJECT

public:
    // The console adds a second course list to the first; the course office replaces it.
    enum class TCourseLists { Append, Replace };

    // A child of the window; Timer1 is wired to the link's loop through the general error report
    // over the window.
    TSignIn(QMainWindow& window, TSession& session, const QByteArray& credentialsCode,
            TCourseLists courseLists);

    // The dialogs are created by the program entry, after the main window.
    void SetDialogs(TForm_Login* login, TForm_Select* select);
    // Runs between the version title and the login dialog.
    void SetBeforeLogin(std::function<void()> beforeLogin);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void SetVersionTitle();
    void ConnectNameServer();
    void CourseListArrival(QByteArray& rest);
    void Refusal(QByteArray& rest);

    QMainWindow& FWindow;
    TSession& FSession;
    const QByteArray FCredentialsCode;
    const TCourseLists FCourseLists;
    std::function<void()> FBeforeLogin;
    TForm_Login* Form_Login = nullptr;
    TForm_Select* Form_Select = nullptr;
    bool FShownOnce = false;
};

} // namespace Quillon
