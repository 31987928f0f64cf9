#pragma once

#include "common/core/studentlist.h"
#include "gradebook/book/gradedraft.h"
#include "gradebook/book/title.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;

namespace Quillon {
class TRecoveryFile;
}

namespace Cortelle {

namespace Ui {
class TGradeBookPage;
}

class TGradeEditTools;
class TGradeStatsPanel;
class TStringGridModel;

// What the grade book is handed by its window: the roster the sign-in refills, the course chosen
// at sign-in and the way to the name server, over which every upload goes. Roster and course
// belong to the window and outlive the page.
struct TGradeBookContext
{
    Quillon::TStudentList& Roster;
    const QByteArray& Course;
    // Writes one line on the name-server connection and waits until the server has taken all of
    // it; throws Quillon::ConnectionError when it cannot or the connection is lost meanwhile.
    std::function<void(const QByteArray& line)> SendToNameServer;
};

// The "Manage Tool" page: the grade grid sgrdMain above the Save and Export buttons, the titles it
// is built from, and the grade upload. The window wires the page's actions.
class TGradeBookPage : public QWidget
{
    Q_OBJECT

public:
    explicit TGradeBookPage(TGradeBookContext context, QWidget* parent = nullptr);
    ~TGradeBookPage() override;

    const QList<QByteArray>& ColumnTitles() const { return FColumnTitles; }
    const QList<TTitle>& GroupTitles() const { return FGroupTitles; }
    // The cells of sgrdMain, as the upload, the export and the mail read them.
    const TStringGridModel& Cells() const { return *FGrid; }
    // Whether a roster has built the grid since the page was made.
    bool Built() const { return FBuilt; }

    QAction* SaveAction() const;
    QAction* ExportAction() const;
    TGradeEditTools& EditTools() const { return *FEditTools; }
    // A button for a tool of the window, in the button bar before Save.
    void AddButton(QAction* action, const QString& accessibleName);

    // Every column title is appended, then a TTitle of every group-title text; nothing is cleared
    // first. A group-title text that does not convert throws: it and the ones after it stay out.
    void TitlesArrival(const QList<QByteArray>& columnTitles, const QList<QByteArray>& groupTitleTexts);
    // Drops every text of the previous roster, also those beyond the grid's size: a class with
    // fewer grades would otherwise show and upload the old trailing ones.
    void ClearGrid();
    void ShowGroupTitles();
    void BuildGradeGrid();

    // Once the grid is built: every grade typed from now on is kept in the course's draft file
    // until a Save, and a draft an earlier session left is offered back first.
    void KeepDraft(const QByteArray& teacher);
    // The teacher chose not to save: the draft goes too.
    void DiscardDraft();

    void Action_SaveDataExecute();
    // The upload itself; false when a grade was refused (the teacher has been told). Throws when
    // the write fails.
    bool SaveData();

Q_SIGNALS:
    // An upload went out (sent) or was refused for a grade it cannot carry.
    void UploadDone(bool sent);

private:
    void OfferEarlierDraft();
    void RecordEdit(int col, int row);
    void PutBackUnsavedEdits();

    std::unique_ptr<Ui::TGradeBookPage> ui;
    TGradeBookContext FContext;
    TStringGridModel* FGrid = nullptr;       // owned by sgrdMain
    TGradeEditTools* FEditTools = nullptr;   // owned by the page
    TGradeStatsPanel* FStatsPanel = nullptr; // owned by the page
    bool FBuilt = false;
    QList<QByteArray> FColumnTitles;
    QList<TTitle> FGroupTitles;
    TGradeDraft FDraft;
    std::optional<TGradeEdit> FCellInHand;              // the grid's current cell, by student and title
    bool FRefocusGrid = false;                          // the grid had the focus when a roster came
    QList<TGradeEdit> FLostEdits;                       // edits a rebuild could not put back, not yet told
    std::unique_ptr<Quillon::TRecoveryFile> FDraftFile; // none while another office keeps the course
};

} // namespace Cortelle
