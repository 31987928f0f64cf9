#pragma once

#include "common/core/studentlist.h"
#include "common/ui/signinwindow.h"
#include "console/link/classcontext.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <vector>

class QCloseEvent;
class QLabel;

namespace Brivane {

namespace Ui {
class TForm_Main;
}
class TClassLink;
class TClassModel;
class TConsoleFeature;

// The teacher console's main window: the host of the console's features. It signs in, joins the
// class through the link, places each feature of its list on the tab the feature names and tells
// the features of each step of joining the class. The status bar's panels are named
// Panel_Status, Panel_Notice, Panel_Message and Panel_Position, left to right.
class TForm_Main : public Quillon::TSignInWindow, public TClassContext
{
    Q_OBJECT

public:
    explicit TForm_Main(const Quillon::TProgramOptions& options, QWidget* parent = nullptr);
    ~TForm_Main() override;

    const QByteArray& CommHost() const { return FCommHost; }
    int CommPort() const { return FCommPort; }
    const Quillon::TStudent& Teacher() const { return *FTeacher; }

    // The class context the features share.
    Quillon::TStudentList& Roster() override { return *FRoster; }
    using TSignInWindow::Roster;
    Quillon::TStudent& Teacher() override { return *FTeacher; }
    const QByteArray& ClassCourse() const override { return FCourse; }
    TClassLink& Link() override { return *FLink; }
    TClassModel& Class() override { return *FClass; }

protected:
    // --- sign-in hand-over
    const QByteArray& CredentialsCode() const override;
    bool AppendsCourseList() const override { return true; }
    bool IgnoresNameServerReadErrors() const override { return false; }
    void BeforeLogin() override;
    void HandleNameServerMessage(int code, QByteArray& rest) override;
    void closeEvent(QCloseEvent* event) override;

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

    QByteArray FCommHost;
    int FCommPort = 0;
    std::unique_ptr<Quillon::TStudent> FTeacher;

private:
    void MakeFeatures();
    void Place(std::unique_ptr<TConsoleFeature> feature);

    const Quillon::TProgramOptions& FOptions;
    std::unique_ptr<Ui::TForm_Main> ui;
    QList<QLabel*> FPanels;
    TClassLink* FLink = nullptr;   // owned by the window
    TClassModel* FClass = nullptr; // owned by the window
    // Made after and gone before everything above, the roster and the link included.
    std::vector<std::unique_ptr<TConsoleFeature>> FFeatures;
};

} // namespace Brivane
