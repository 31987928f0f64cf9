/*
 * Builds the course office's main window around the session's name-server link and answers the
 * titles and roster steps. A titles message goes into the grade book and is acknowledged. A roster
 * message refills the session's roster and then drives the rebuild: mail settings, grid,
 * recipients, draft file and grade history. Closing waits for a running mail run, then asks
 * whether to save.
 */
#include "gradebook/app/officemainform.h"

#include "common/core/apppath.h"
#include "common/core/error.h"
#include "common/core/nameserverprotocol.h"
#include "common/core/recoveryfile.h"
#include "common/ui/application.h"
#include "common/ui/errorreport.h"
#include "common/ui/guardedconnect.h"
#include "common/ui/messages.h"
#include "common/ui/signin.h"
#include "gradebook/book/gradebookpage.h"
#include "gradebook/book/gradegrid.h"
#include "gradebook/edits/gradeedittools.h"
#include "gradebook/export/gradeexport.h"
#include "gradebook/grid/stringgrid.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/history/gradehistorytool.h"
#include "gradebook/import/gradeimport.h"
#include "gradebook/mail/mailcenterpage.h"
#include "gradebook/saveas/gradesaveas.h"
#include "ui_officemainform.h"
#include <QDir>

#include <QAction>
#include <QCloseEvent>

#include <utility>

using namespace Qt::StringLiterals;

namespace Cortelle {

using namespace Quillon;

namespace {

// Each of these getters throws Error when the options lack its service, so construction stops
// there instead of keeping a null reference.
TSpreadsheetLauncher& SpreadsheetOf(const TProgramOptions& options)
{
    if (!options.Services.Spreadsheet)
        throw Error(u"The course office was started without a spreadsheet program."_s);
    return *options.Services.Spreadsheet;
}

TMailTransport& MailOf(const TProgramOptions& options)
{
    if (!options.Services.Mail)
        throw Error(u"The course office was started without a mail transport."_s);
    return *options.Services.Mail;
}

TFileDialogs& DialogsOf(const TProgramOptions& options)
{
    if (!options.Services.Dialogs)
        throw Error(u"The course office was started without file dialogs."_s);
    return *options.Services.Dialogs;
}

} // namespace

TForm_Main::TForm_Main(const TProgramOptions& options, TSession& session, QWidget* parent)
    : QMainWindow(parent), FSession(session), ui(std::make_unique<Ui::TForm_Main>())
{
    ui->setupUi(this);
    // Emptied before the sign-in is created, and that sign-in is set to replace course lists.
    FSession.FCourseList.clear();

    FSignIn = new TSignIn(*this, FSession, NameServer::OfficeCredentialsCode, TSignIn::TCourseLists::Replace);
    // The office carries on past a failed read: the link then counts as closed and its later
    // ticks read nothing.
    FSession.FNameServer.SetReadFailed([](const std::exception&) {});
    FSession.FNameServer.Register(NameServer::Titles, [this](QByteArray& rest) { TitlesMessage(rest); });
    FSession.FNameServer.Register(NameServer::Roster, [this](QByteArray& rest) { RosterMessage(rest); });

    TNameServerLink& link = FSession.FNameServer;
    // The send callback holds the link by reference; the link lives in the session, not in the
    // window.
    FGradeBook = new TGradeBookPage(
        {FSession.FRoster, FSession.FCourse, [&link](const QByteArray& line) { link.SendDelivered(line); }},
        ui->ts_mangetool);
    ui->mangetoolLayout->addWidget(FGradeBook);
    // Each tool becomes a button on the grade book's panel, inserted just before Save.
    FGradeBook->AddButton((new TGradeSaveAs(FGradeBook->Cells(), DialogsOf(options), *this))->Action(),
                          u"Save grades as a file"_s);
    FGradeBook->AddButton(
        (new TGradeImport(
             {FGradeBook->Cells(), FSession.FRoster, FGradeBook->ColumnTitles(), NameColumns, HeaderRows},
             DialogsOf(options),
             [this](const QList<TCellChange>& changes) {
                 // Imported changes are applied by the grade book's edit tools under the name
                 // Import grades.
                 FGradeBook->EditTools().Apply(changes, u"Import grades"_s);
             },
             *this))
            ->Action(),
        u"Import grades from a CSV file"_s);
    // Uses the grade book's grid widget, found as its child, so the page must already be built.
    FHistory = new TGradeHistoryTool({*FGradeBook->findChild<TStringGrid*>(), FSession.FRoster,
                                      FGradeBook->ColumnTitles(), DialogsOf(options)},
                                     *this);
    FGradeBook->AddButton(FHistory->Action(), u"Grade history"_s);
    // The history tool gets each outcome the page reports: false when a grade cannot be sent, true
    // once the send returned without error.
    ConnectGuarded(FGradeBook, &TGradeBookPage::UploadDone, this,
                   [this](bool sent) { FHistory->Upload(sent); });
    FExport = std::make_unique<TGradeExport>(this, SpreadsheetOf(options));
    FMail = new TMailCenterPage({FSession.FRoster, FGradeBook->ColumnTitles(), AppPath + ConfigFileName,
                                 MailOf(options), DialogsOf(options)},
                                ui->ts_MScenter);
    ui->mscenterLayout->addWidget(FMail);
    ui->PageControl_Main->setCurrentWidget(ui->ts_MScenter);

    ConnectGuarded(FGradeBook->SaveAction(), &QAction::triggered, this, [this] { Action_SaveDataExecute(); });
    ConnectGuarded(FGradeBook->ExportAction(), &QAction::triggered, this, [this] { Action_ExcelExecute(); });
    // A close asked for during a mail run comes back once the letter in flight is out.
    ConnectGuarded(FMail, &TMailCenterPage::RunEnded, this, [this] {
        // std::exchange reads and clears the flag, so only a close asked for during this run is
        // replayed, and the close is posted rather than called inside the signal.
        if (std::exchange(FCloseAfterMailRun, false))
            PostGuarded(this, [this] { close(); });
    });
}

TForm_Main::~TForm_Main() = default;

void TForm_Main::SetDialogs(TForm_Login* login, TForm_Select* select)
{
    FSignIn->SetDialogs(login, select);
}

const QList<QByteArray>& TForm_Main::ColumnTitles() const
{
    return FGradeBook->ColumnTitles();
}

const QList<TTitle>& TForm_Main::GroupTitles() const
{
    return FGradeBook->GroupTitles();
}

// Reads the column and group titles out of the message, passes them to the grade book, then
// acknowledges the step.
void TForm_Main::TitlesMessage(QByteArray& rest)
{
    QList<QByteArray> columnTitles;
    QList<QByteArray> groupTitleTexts;
    NameServer::ReadTitles(rest, columnTitles, groupTitleTexts);
    TitlesArrival(columnTitles, groupTitleTexts);
    FSession.FNameServer.Send(NameServer::AcknowledgementLine());
}

void TForm_Main::RosterMessage(QByteArray& rest)
{
    NameServer::ReadOfficeRoster(rest, FSession.FRoster);
    RosterArrival();
}

void TForm_Main::TitlesArrival(const QList<QByteArray>& columnTitles,
                               const QList<QByteArray>& groupTitleTexts)
{
    FGradeBook->TitlesArrival(columnTitles, groupTitleTexts);
}

void TForm_Main::RosterArrival()
{
    // Order counts: ClearGrid notes grid focus before the rebuild, and the grid is built before
    // KeepDraft, so an earlier draft it offers can be placed into it.
    ReadMailSettings();
    FGradeBook->ClearGrid();
    ShowGroupTitles();
    BuildGradeGrid();
    FillRecipientList();
    FGradeBook->KeepDraft(FSession.FLoginFirstName + ' ' + FSession.FLoginLastName);
    // The history file sits in the office's recovery folder and is named from the signed-in
    // teacher's first and last name and the course.
    FHistory->Open(QDir(RecoveryFolder(OfficeRecoveryProgram))
                       .filePath(GradeHistoryFileName(
                           FSession.FLoginFirstName + ' ' + FSession.FLoginLastName, FSession.FCourse)));
}

void TForm_Main::ShowGroupTitles()
{
    FGradeBook->ShowGroupTitles();
}

void TForm_Main::BuildGradeGrid()
{
    FGradeBook->BuildGradeGrid();
}

void TForm_Main::ReadMailSettings()
{
    FMail->ReadMailSettings();
}

void TForm_Main::FillRecipientList()
{
    FMail->FillRecipientList();
}

void TForm_Main::Action_SaveDataExecute()
{
    FGradeBook->Action_SaveDataExecute();
}

void TForm_Main::Action_ExcelExecute()
{
    // Until a roster has built the grid, the export gets null instead of cells.
    FExport->Action_ExcelExecute(FGradeBook->Built() ? &FGradeBook->Cells() : nullptr);
}

void TForm_Main::closeEvent(QCloseEvent* event)
{
    // During a mail run the close is refused for now: the run stops after its letter in flight,
    // and RunEnded closes the window again.
    if (FMail->Running()) {
        FMail->StopAfterLetterInFlight();
        FCloseAfterMailRun = true;
        event->ignore();
        return;
    }
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TForm_Main::FormCloseQuery(bool& CanClose)
{
    // Ending from inside (login cancelled, refusal, no name server) asks nothing.
    if (Application().Terminated())
        return;
    // False before the question, so Cancel, or a save that throws inside Guarded, keeps the window
    // open.
    CanClose = false;
    // Handled here rather than by the caller: a failed upload must keep the window open.
    Guarded(this, [this, &CanClose] {
        switch (Ask(this, u"Do you want to save grades"_s, TQuestion::YesNoCancel)) {
        case TAnswer::Yes:
            // A refused or failed upload keeps the window open, so no grades are lost.
            CanClose = FGradeBook->SaveData();
            break;
        case TAnswer::No:
            // No also removes the draft file, so no earlier draft is offered at the next sign-in.
            FGradeBook->DiscardDraft();
            CanClose = true;
            break;
        // Cancel, or any other answer, leaves CanClose false.
        default:
            break;
        }
    });
}

} // namespace Cortelle
