#pragma once

#include "common/core/studentlist.h"
#include "common/ui/programoptions.h"
#include "console/app/consolesession.h"
#include "console/link/classcontext.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>

#include <memory>
#include <vector>

class QCloseEvent;
class QLabel;

namespace Quillon {
class TForm_Login;
class TForm_Select;
class TSignIn;
} // namespace Quillon

namespace Brivane {

namespace Ui {
class TForm_Main;
}
class TClassLink;
class TClassModel;
class TConsoleFeature;

// The teacher console's main window: the host of the console's features. It signs in on the
// program's session, joins the class through the link, places each feature of its list on the tab
// the feature names and tells the features of each step of joining the class. The status bar's
// panels are named Panel_Status, Panel_Notice, Panel_Message and Panel_Position, left to right.
class TForm_Main : public QMainWindow, public TClassContext
{
    Q_OBJECT

public:
    // The options and the session are the program's and outlive the window.
    TForm_Main(const Quillon::TProgramOptions& options, TConsoleSession& session, QWidget* parent = nullptr);
    ~TForm_Main() override;

    // The dialogs are created by the program entry, after the main window.
    void SetDialogs(Quillon::TForm_Login* login, Quillon::TForm_Select* select);

    const Quillon::TStudent& Teacher() const { return *FTeacher; }

    // The class context the features share.
    Quillon::TStudentList& Roster() override { return FSession.FRoster; }
    Quillon::TStudent& Teacher() override { return *FTeacher; }
    const QByteArray& ClassCourse() const override { return FSession.FCourse; }
    TClassLink& Link() override { return *FLink; }
    TClassModel& Class() override { return *FClass; }

protected:
    void closeEvent(QCloseEvent* event) override;

    // --- sign-in hand-over
    void BeforeLogin();
    void CommServerArrival(QByteArray& rest);
    void RosterArrival(QByteArray& rest);

    void FormCreate();
    void FormCloseQuery(bool& CanClose);

    void PrepareClassroom();
    void ConnectCommServer();

    // --- the communication loop's own codes and status bar
    void ShowLastSender(const QByteArray& first, const QByteArray& last);
    void SetPanelText(int index, const QString& text);
    void Identify();
    void ShowServerNotice(QByteArray& rest);
    void ShowServerVerdict(QByteArray& rest);
    void LostConnection();

    void PageControl_MainChange(int index);

    std::unique_ptr<Quillon::TStudent> FTeacher;

private:
    void MakeFeatures();
    void Place(std::unique_ptr<TConsoleFeature> feature);

    const Quillon::TProgramOptions& FOptions;
    TConsoleSession& FSession;
    std::unique_ptr<Ui::TForm_Main> ui;
    QList<QLabel*> FPanels;
    Quillon::TSignIn* FSignIn = nullptr; // owned by the window
    TClassLink* FLink = nullptr;         // owned by the window
    TClassModel* FClass = nullptr;       // owned by the window
    // Made after and gone before everything above and the session, the roster and the links included.
    std::vector<std::unique_ptr<TConsoleFeature>> FFeatures;
};

} // namespace Brivane
