#pragma once

#include "gradebook/edits/gradeblock.h"

#include <QObject>

class QAction;
class QBoxLayout;
class QUndoStack;
class QWidget;

namespace Cortelle {

class TStringGrid;
class TStringGridModel;

// Undo and Redo of grade edits, and copy and paste of cell blocks, on the grade grid: one undo step
// per edited cell (its keystrokes until the cursor leaves it) or pasted block. The actions work
// from the keyboard inside the grid's always open cell editor too, and their buttons go at the
// start of the given button bar.
class TGradeEditTools : public QObject
{
    Q_OBJECT

public:
    TGradeEditTools(TStringGrid& grid, QBoxLayout& buttonBar, QWidget& host);
    ~TGradeEditTools() override;

    // A new roster: the steps no longer fit the grid.
    void Forget();

    QUndoStack& Steps() const { return *FSteps; }
    QAction* UndoAction() const { return FUndo; }
    QAction* RedoAction() const { return FRedo; }
    QAction* CopyAction() const { return FCopy; }
    QAction* PasteAction() const { return FPaste; }

    void Copy();
    void Paste();
    // Makes the changes (their After texts) as one undo step named text.
    void Apply(const QList<TCellChange>& changes, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Replaced(int col, int row, const QByteArray& before);
    void Write(int col, int row, const QByteArray& text);
    QAction* ActionForKey(const QEvent* event) const;
    bool SeveralCellsSelected() const;
    bool ClipboardHoldsBlock() const;

    TStringGrid& FGrid;
    QWidget* FViewport = nullptr; // the grid's, where the cell editor lives
    TStringGridModel& FCells;
    QWidget& FHost;
    QUndoStack* FSteps;
    QAction* FUndo;
    QAction* FRedo;
    QAction* FCopy;
    QAction* FPaste;
    bool FWriting = false;  // the tools write; the grid's own edit signals are theirs
    int FTypingSession = 0; // a new one whenever the cursor moves or a step is undone or redone
};

} // namespace Cortelle
