#pragma once

#include "gradebook/history/gradehistory.h"

#include <QObject>

#include <optional>

class QAction;
class QWidget;

namespace Quillon {
class TFileDialogs;
class TStudentList;
} // namespace Quillon

namespace Cortelle {

class TStringGrid;
class TStringGridModel;

// The course's history: every grade change (the cell's text before the teacher started on it and
// after they left it, or each cell of a paste, import, undo or redo) and every upload, appended to
// a file beside the drafts as it happens and listed, with an export as CSV, by the History action.
class TGradeHistoryTool : public QObject
{
    Q_OBJECT

public:
    struct TContext
    {
        TStringGrid& Grid;
        const Quillon::TStudentList& Roster;
        const QList<QByteArray>& ColumnTitles;
        Quillon::TFileDialogs& Dialogs;
    };
    TGradeHistoryTool(TContext context, QWidget& window);
    ~TGradeHistoryTool() override;

    QAction* Action() const { return FAction; }
    // The course is known: its earlier history is read and new entries go to its file.
    void Open(const QString& path);
    // An upload was sent or refused.
    void Upload(bool sent);
    const QList<THistoryEntry>& Entries() const { return FEntries; }
    void Show();

private:
    struct TPending
    {
        int Col = 0;
        int Row = 0;
        QByteArray Before;
    };
    void Replaced(int col, int row, const QByteArray& before);
    void Flush();
    void Add(THistoryEntry entry);

    TContext FContext;
    TStringGridModel& FCells;
    QWidget& FWindow;
    QAction* FAction;
    QString FPath;
    QList<THistoryEntry> FEntries;
    std::optional<TPending> FPending;
};

} // namespace Cortelle
