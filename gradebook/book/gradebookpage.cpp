/*
 * Shows the grade book grid and keeps it in step with the name server's titles and roster, the
 * teacher's edits and a draft on disk. Titles collect through TitlesArrival. On each roster the
 * grid is cleared and rebuilt, and the rebuild puts back unsaved edits and the cell in hand. Cell
 * edits are recorded in the draft, which a claimed recovery file writes after a lag. SaveData
 * uploads the grades and drops the draft only after a successful send.
 */
#include "gradebook/book/gradebookpage.h"

#include "common/core/error.h"
#include "common/core/nameserverprotocol.h"
#include "common/core/recoveryfile.h"
#include "common/ui/errorreport.h"
#include "common/ui/guardedconnect.h"
#include "common/ui/messages.h"
#include "gradebook/book/gradegrid.h"
#include "gradebook/book/gradeupload.h"
#include "gradebook/edits/gradeedittools.h"
#include "gradebook/grid/stringgrid.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/stats/gradestatspanel.h"
#include "ui_gradebookpage.h"

#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QToolButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace Cortelle {

using namespace Quillon;

TGradeBookPage::TGradeBookPage(TGradeBookContext context, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TGradeBookPage>()), FContext(std::move(context))
{
    ui->setupUi(this);
    ui->BitBtn_Save->setDefaultAction(ui->Action_SaveData);
    ui->BitBtn3->setDefaultAction(ui->Action_Excel);

    FGrid = new TStringGridModel(ui->sgrdMain);
    // Only grade cells take edits, also where a short grade book fixes fewer rows or columns.
    FGrid->SetFirstEditableRow(HeaderRows);
    FGrid->SetFirstEditableCol(NameColumns);
    ui->sgrdMain->SetGridModel(FGrid);
    ui->sgrdMain->SetDefaultColWidth(GradeColWidth);
    ui->sgrdMain->hide();
    // Guarded by hand: clang 14 misreads the argument check inside ConnectGuarded for this signal.
    connect(FGrid, &TStringGridModel::CellEdited, this,
            [this](int col, int row) { Guarded(this, [&] { RecordEdit(col, row); }); });
    // The cell in hand, named as an edit so that a rebuilt grid finds it again. A reset clears the
    // cursor; that is not the teacher moving it.
    connect(ui->sgrdMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Skipping invalid indexes keeps the last real cell for PutBackUnsavedEdits; the
                // empty grade means only the cell's student and column are kept.
                if (current.isValid())
                    FCellInHand = EditAt(current.column(), current.row(), {}, FColumnTitles, FContext.Roster);
            });
    FEditTools = new TGradeEditTools(*ui->sgrdMain, *ui->navLayout, *this);
    FStatsPanel = new TGradeStatsPanel(*ui->sgrdMain, NameColumns, HeaderRows, HeaderRows - 1, this);
    ui->gradeBookLayout->insertWidget(1, FStatsPanel);
    FStatsPanel->hide();
}

TGradeBookPage::~TGradeBookPage() = default;

QAction* TGradeBookPage::SaveAction() const
{
    return ui->Action_SaveData;
}

QAction* TGradeBookPage::ExportAction() const
{
    return ui->Action_Excel;
}

void TGradeBookPage::AddButton(QAction* action, const QString& accessibleName)
{
    auto* button = new QToolButton(ui->Panel_Nav);
    button->setDefaultAction(action);
    button->setAccessibleName(accessibleName);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(ui->BitBtn_Save->minimumSize());
    // Each new button goes right before Save, so added buttons keep their order to its left, and
    // each is sized at least like Save.
    ui->navLayout->insertWidget(ui->navLayout->indexOf(ui->BitBtn_Save), button);
}

void TGradeBookPage::TitlesArrival(const QList<QByteArray>& columnTitles,
                                   const QList<QByteArray>& groupTitleTexts)
{
    // Appended, never replaced: each titles message adds to what is held, and nothing in this page
    // clears the lists.
    FColumnTitles += columnTitles;
    for (const QByteArray& text : groupTitleTexts)
        FGroupTitles.append(TTitle(text));
}

void TGradeBookPage::ClearGrid()
{
    QWidget* focus = QApplication::focusWidget();
    // Remembers whether the grid or a widget inside it had focus, so PutBackUnsavedEdits can give
    // focus back after the rebuild.
    FRefocusGrid = focus != nullptr && (focus == ui->sgrdMain || ui->sgrdMain->isAncestorOf(focus));
    FGrid->ClearCells();
}

void TGradeBookPage::ShowGroupTitles()
{
    const QList<QByteArray> row = GroupTitleRow(FGroupTitles, static_cast<int>(FColumnTitles.size()));
    FGrid->ResetWith([&] {
        for (int col = 0; col < row.size(); ++col)
            FGrid->SetCells(col, 0, row[col]);
    });
}

void TGradeBookPage::BuildGradeGrid()
{
    const TGradeGridLayout layout = GradeGridLayout(FColumnTitles, FContext.Roster);
    FGrid->ResetWith([&] {
        FGrid->SetRowCount(layout.RowCount);
        FGrid->SetColCount(layout.ColCount);
        FGrid->SetFixedRows(layout.FixedRows);
        FGrid->SetFixedCols(layout.FixedCols);
        for (int r = 0; r < layout.Rows.size(); ++r) {
            const QList<QByteArray>& texts = layout.Rows[r];
            for (int col = 0; col < texts.size(); ++col)
                FGrid->SetCells(col, r + 1, texts[col]);
        }
    });
    // After the reset, which gives every column its default width again.
    for (int col = 0; col < NameColumns; ++col)
        ui->sgrdMain->SetColWidths(col, NameColWidths[col]);
    // Student i of the roster sits at grid row i + HeaderRows, and each roster entry keeps its
    // grade row.
    for (int i = 0; i < FContext.Roster.Count(); ++i)
        FContext.Roster.Items(i)->FGradeRow = FGrid->GradeRow(i + HeaderRows);
    FEditTools->Forget();
    ui->sgrdMain->show();
    FStatsPanel->show();
    FBuilt = true;
    PutBackUnsavedEdits();
}

// A roster sent again rebuilds the grid from the server's grades; what the teacher typed since
// the last Save goes back where its student and column still are, and the cursor with it.
void TGradeBookPage::PutBackUnsavedEdits()
{
    // The draft is emptied and refilled with placed edits only, and its file is marked changed, so
    // unmatched edits leave the draft and go to FLostEdits.
    if (!FDraft.IsEmpty()) {
        const TDraftPlacement placement = PlaceDraft(FDraft, FColumnTitles, FContext.Roster);
        FDraft = {};
        for (const TPlacedGrade& grade : placement.Placed) {
            FGrid->SetCells(grade.Col, grade.Row, grade.Edit.Grade);
            FDraft.Record(grade.Edit);
        }
        if (FDraftFile)
            FDraftFile->Changed();
        if (!placement.Unmatched.isEmpty()) {
            // Two rosters in a row with unmatched edits post one notice: the second only adds to
            // FLostEdits, and the posted call takes them all with std::exchange.
            const bool noticePending = !FLostEdits.isEmpty();
            FLostEdits += placement.Unmatched;
            // Told once the roster is handled; rosters that come meanwhile add to the same notice.
            if (!noticePending)
                PostGuarded(window(), [this] {
                    const QList<TGradeEdit> lost = std::exchange(FLostEdits, {});
                    ShowNotice(window(), UnmatchedEditsMessage(lost));
                });
        }
    }
    // The cell in hand is placed as a one-edit draft, so the cursor follows its student and column
    // to their new cell; if either is gone, the cursor is not set.
    if (FCellInHand) {
        TGradeDraft cell;
        cell.Record(*FCellInHand);
        const TDraftPlacement inHand = PlaceDraft(cell, FColumnTitles, FContext.Roster);
        if (!inHand.Placed.isEmpty())
            ui->sgrdMain->setCurrentIndex(FGrid->index(inHand.Placed.first().Row, inHand.Placed.first().Col));
    }
    // Focus comes back only if ClearGrid found it in the grid; the flag is cleared for the next
    // rebuild.
    if (std::exchange(FRefocusGrid, false))
        ui->sgrdMain->setFocus();
}

void TGradeBookPage::KeepDraft(const QByteArray& teacher)
{
    // Once a file is claimed, later rosters keep it; a failed claim is tried again on the next
    // roster.
    if (FDraftFile)
        return;
    const QString folder = RecoveryFolder(OfficeRecoveryProgram);
    FDraftFile = TRecoveryFile::Claim(QDir(folder).filePath(GradeDraftFileName(teacher, FContext.Course)),
                                      GradeDraftLagMs);
    // Without a claimed file the draft stays in memory only, and each later use checks FDraftFile.
    if (!FDraftFile)
        return;
    // The content is the draft as it stands at each write; Due, fired after the lag, writes it.
    FDraftFile->SetContent([this] { return FDraft.ToBytes(); });
    ConnectGuarded(FDraftFile.get(), &TRecoveryFile::Due, this, [this] { FDraftFile->Write(); });
    // A file already there holds an earlier session's draft; Guarded reports any error in reading
    // it against the window.
    if (FDraftFile->Exists())
        Guarded(window(), [this] { OfferEarlierDraft(); });
}

// An unreadable draft is reported and left in place; nothing in it is guessed at.
void TGradeBookPage::OfferEarlierDraft()
{
    const TGradeDraft earlier = TGradeDraft::FromBytes(FDraftFile->Read());
    // An empty draft, or any answer but Yes, removes the file.
    if (earlier.IsEmpty() || Ask(window(),
                                 u"Grades edited in an earlier session of this course were not saved. Do you "
                                 u"want to put them back "
                                 u"into the grid? If not, they are discarded."_s,
                                 TQuestion::YesNo) != TAnswer::Yes) {
        FDraftFile->Remove();
        return;
    }
    // Only edits that still match a student and column go into the grid and the draft, and the
    // file is rewritten at once so it holds just those.
    const TDraftPlacement placement = PlaceDraft(earlier, FColumnTitles, FContext.Roster);
    for (const TPlacedGrade& grade : placement.Placed) {
        FGrid->SetCells(grade.Col, grade.Row, grade.Edit.Grade);
        FDraft.Record(grade.Edit);
    }
    FDraftFile->Write();
    if (!placement.Unmatched.isEmpty())
        ShowNotice(window(), UnmatchedEditsMessage(placement.Unmatched));
}

void TGradeBookPage::RecordEdit(int col, int row)
{
    // Kept also without a draft file: a rebuilt grid puts the edits back.
    if (const std::optional<TGradeEdit> edit =
            EditAt(col, row, FGrid->Cells(col, row), FColumnTitles, FContext.Roster)) {
        // An edit that EditAt cannot name yields nothing and is not recorded.
        FDraft.Record(*edit);
        if (FDraftFile)
            FDraftFile->Changed();
    }
}

void TGradeBookPage::DiscardDraft()
{
    FDraft = {};
    if (FDraftFile)
        FDraftFile->Remove();
}

void TGradeBookPage::Action_SaveDataExecute()
{
    SaveData();
}

bool TGradeBookPage::SaveData()
{
    // The cells are read as they stand: the grid's editor has already written what is typed.
    if (const std::optional<TUnsendableGrade> grade = FindUnsendableGrade(FContext.Roster)) {
        ShowNotice(window(), UnsendableGradeMessage(*grade, FColumnTitles));
        Q_EMIT UploadDone(false);
        return false;
    }
    const QByteArray line = NameServer::GradeUploadLine(FContext.Course, FContext.Roster.GradesText());
    try {
        FContext.SendToNameServer(line);
    } catch (const ConnectionError& error) {
        // Rethrown with the reason; the draft stays, and UploadDone is not emitted.
        throw ConnectionError(u"The grades were not saved: %1"_s.arg(error.message()));
    }
    // The draft is dropped only after the send returned without error.
    DiscardDraft();
    Q_EMIT UploadDone(true);
    return true;
}

} // namespace Cortelle
