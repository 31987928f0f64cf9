#pragma once

#include "common/core/session.h"
#include "common/ui/programoptions.h"
#include "gradebook/book/title.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>

#include <memory>

class QCloseEvent;

namespace Quillon {
class TForm_Login;
class TForm_Select;
class TSignIn;
} // namespace Quillon

namespace Cortelle {

namespace Ui {
class TForm_Main;
}

class TGradeBookPage;
class TGradeHistoryTool;
class TGradeExport;
class TMailCenterPage;

// The course office's main window: the sign-in at the name server on the program's session, and
// the units it places on its tabs: the grade book on "Manage Tool" with its export, the mail centre
// on "Message Center". The name-server link stays open for the whole run and carries the grade
// uploads.
class TForm_Main : public QMainWindow
{
    Q_OBJECT

public:
    TGradeHistoryTool& History() const { return *FHistory; }
    // The services in options are used as they are: the options and the session are the
    // program's and outlive the window.
    TForm_Main(const Quillon::TProgramOptions& options, Quillon::TSession& session,
               QWidget* parent = nullptr);
    ~TForm_Main() override;

    // The dialogs are created by the program entry, after the main window.
    void SetDialogs(Quillon::TForm_Login* login, Quillon::TForm_Select* select);

    const QList<QByteArray>& ColumnTitles() const;
    const QList<TTitle>& GroupTitles() const;

protected:
    void closeEvent(QCloseEvent* event) override;

    void FormCloseQuery(bool& CanClose);

    // Run for each titles message and once the roster has been refilled.
    void TitlesArrival(const QList<QByteArray>& columnTitles, const QList<QByteArray>& groupTitleTexts);
    void RosterArrival();
    // The name server's own steps: titles (acknowledged) and the roster.
    void TitlesMessage(QByteArray& rest);
    void RosterMessage(QByteArray& rest);
    void ShowGroupTitles();
    void BuildGradeGrid();

    // Hand-over points of the mail centre, run by the roster arrival.
    void ReadMailSettings();
    void FillRecipientList();

    void Action_SaveDataExecute();
    void Action_ExcelExecute();

private:
    Quillon::TSession& FSession;
    std::unique_ptr<Ui::TForm_Main> ui;
    Quillon::TSignIn* FSignIn = nullptr;   // owned by the window
    TGradeBookPage* FGradeBook = nullptr;  // on ts_mangetool, owned by it
    TGradeHistoryTool* FHistory = nullptr; // owned by the window
    std::unique_ptr<TGradeExport> FExport;
    TMailCenterPage* FMail = nullptr; // on ts_MScenter, owned by it
    bool FCloseAfterMailRun = false;
};

} // namespace Cortelle
