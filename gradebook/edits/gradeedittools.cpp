/*
 * Records every change to a grade cell as an undo step and offers Undo, Redo, Copy and Paste on
 * the grid. Text typed into the grid reaches Replaced through the model's CellReplaced signal and
 * is pushed as a mergeable typing step. Pastes and other Apply calls write their cells first and
 * then push one step that never merges. Undo and redo write back through Write, whose flag keeps
 * those writes from being recorded a second time. The typing-session counter decides which
 * keystrokes merge, and an event filter on the cell editor sends the shortcut keys to these
 * actions.
 */
#include "gradebook/edits/gradeedittools.h"

#include "common/ui/guardedconnect.h"
#include "gradebook/edits/cellchangescommand.h"
#include "gradebook/edits/gradeblock.h"
#include "gradebook/grid/stringgrid.h"
#include "gradebook/grid/stringgridmodel.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace Cortelle {

using namespace Quillon;

namespace {

QToolButton* Button(QAction* action, const QString& accessibleName, QWidget& parent)
{
    // A text-only tool button driven by the action, so it follows the action's enabled state.
    auto* button = new QToolButton(&parent);
    button->setDefaultAction(action);
    button->setAccessibleName(accessibleName);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(60, 28);
    return button;
}

} // namespace

TGradeEditTools::TGradeEditTools(TStringGrid& grid, QBoxLayout& buttonBar, QWidget& host)
    : QObject(&host), FGrid(grid), FCells(*grid.GridModel()), FHost(host), FSteps(new QUndoStack(this))
{
    FUndo = new QAction(u"Undo"_s, &host);
    FUndo->setShortcuts(QKeySequence::Undo);
    FRedo = new QAction(u"Redo"_s, &host);
    FRedo->setShortcuts({QKeySequence(u"Ctrl+Y"_s), QKeySequence(u"Ctrl+Shift+Z"_s)});
    FCopy = new QAction(u"Copy"_s, &host);
    FCopy->setShortcuts(QKeySequence::Copy);
    FPaste = new QAction(u"Paste"_s, &host);
    FPaste->setShortcuts(QKeySequence::Paste);
    for (QAction* action : {FUndo, FRedo, FCopy, FPaste}) {
        // WidgetWithChildrenShortcut makes the shortcuts fire only while the focus is inside host.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        host.addAction(action);
    }
    // Stay disabled until the stack reports something to undo or redo.
    FUndo->setEnabled(false);
    FRedo->setEnabled(false);
    ConnectGuarded(FSteps, &QUndoStack::canUndoChanged, &host,
                   [this] { FUndo->setEnabled(FSteps->canUndo()); });
    ConnectGuarded(FSteps, &QUndoStack::canRedoChanged, &host,
                   [this] { FRedo->setEnabled(FSteps->canRedo()); });
    ConnectGuarded(FUndo, &QAction::triggered, &host, [this] {
        // A new session after an undo or redo keeps the next keystroke from merging into the step
        // just undone or redone.
        ++FTypingSession;
        FSteps->undo();
    });
    ConnectGuarded(FRedo, &QAction::triggered, &host, [this] {
        ++FTypingSession;
        FSteps->redo();
    });
    ConnectGuarded(FCopy, &QAction::triggered, &host, [this] { Copy(); });
    ConnectGuarded(FPaste, &QAction::triggered, &host, [this] { Paste(); });

    // Indexes 0 and 1 put Undo and Redo ahead of any buttons already in the bar.
    buttonBar.insertWidget(0, Button(FUndo, u"Undo grade edit"_s, host));
    buttonBar.insertWidget(1, Button(FRedo, u"Redo grade edit"_s, host));

    // Guarded by hand, as the page does for the grid's edit signals.
    connect(&FCells, &TStringGridModel::CellReplaced, this,
            [this](int col, int row, const QByteArray& before) {
                Guarded(&FHost, [&] { Replaced(col, row, before); });
            });
    // Moving the cursor starts a new session, so each visit to a cell gives its own step.
    connect(FGrid.selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ++FTypingSession; });
    // The cell editor lives on the viewport; it would keep these keys for its own line.
    FViewport = FGrid.viewport();
    // Children added to the viewport later, such as the cell editor, get the filter from
    // eventFilter.
    FViewport->installEventFilter(this);
}

// The undo stack goes with this object and tells of its steps going, when nobody is left to hear.
TGradeEditTools::~TGradeEditTools()
{
    FSteps->disconnect();
}

void TGradeEditTools::Forget()
{
    // The steps hold the cell positions and texts of the previous grid; the new session keeps
    // later typing from merging into any of them.
    FSteps->clear();
    ++FTypingSession;
}

void TGradeEditTools::Replaced(int col, int row, const QByteArray& before)
{
    // Writes made by the tools themselves are already recorded as steps.
    if (FWriting)
        return;
    const QByteArray after = FCells.Cells(col, row);
    // A replacement that leaves the same text makes no step.
    if (after == before)
        return;
    // The command gets FTypingSession, so that further keystrokes in the same cell merge into this
    // step.
    FSteps->push(new TCellChangesCommand(
        {{col, row, before, after}}, [this](int c, int r, const QByteArray& text) { Write(c, r, text); },
        FTypingSession, u"Edit grade"_s));
}

void TGradeEditTools::Write(int col, int row, const QByteArray& text)
{
    FWriting = true;
    try {
        // FWriting is cleared on both paths, so a write that throws does not leave later edits
        // unrecorded.
        FCells.EditCells(col, row, text);
    } catch (...) {
        FWriting = false;
        throw;
    }
    FWriting = false;
}

void TGradeEditTools::Copy()
{
    const QModelIndexList selected = FGrid.selectionModel()->selectedIndexes();
    QRect area;
    // Takes the bounding rectangle of the selection, so cells lying between two separate
    // selections are copied too.
    for (const QModelIndex& index : selected)
        area |= QRect(index.column(), index.row(), 1, 1);
    // With nothing selected, only the current cell is copied.
    if (area.isEmpty() && FGrid.currentIndex().isValid())
        area = QRect(FGrid.currentIndex().column(), FGrid.currentIndex().row(), 1, 1);
    if (!area.isEmpty())
        QApplication::clipboard()->setText(CopiedBlock(FCells, area));
}

void TGradeEditTools::Paste()
{
    const QModelIndex at = FGrid.currentIndex();
    if (!at.isValid())
        return;
    // The block is read only as far as the grid reaches from the current cell.
    const QList<TCsvRow> block = PastedBlock(QApplication::clipboard()->text(), FCells.RowCount() - at.row(),
                                             FCells.ColCount() - at.column());
    Apply(PasteChanges(FCells, at.column(), at.row(), block), u"Paste grades"_s);
}

void TGradeEditTools::Apply(const QList<TCellChange>& changes, const QString& text)
{
    if (changes.isEmpty())
        return;
    // The cells are written before the push, as the command takes its first redo to have nothing
    // to do.
    for (const TCellChange& change : changes)
        Write(change.Col, change.Row, change.After);
    // Ends the typing session, so that keystrokes after the paste do not join an earlier typing
    // step.
    ++FTypingSession;
    // NoTyping gives id -1, so this step never merges.
    FSteps->push(new TCellChangesCommand(
        changes, [this](int c, int r, const QByteArray& after) { Write(c, r, after); },
        TCellChangesCommand::NoTyping, text));
}

bool TGradeEditTools::SeveralCellsSelected() const
{
    return FGrid.selectionModel()->selectedIndexes().size() > 1;
}

bool TGradeEditTools::ClipboardHoldsBlock() const
{
    return IsBlock(QApplication::clipboard()->text());
}

// Undo and Redo always act on the grid; Copy only when a block is selected, and Paste only with a
// block on the clipboard, so that single texts still go into and out of the line being edited.
QAction* TGradeEditTools::ActionForKey(const QEvent* event) const
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The pressed keys as one sequence, which is compared with each action's shortcuts.
    const QKeySequence pressed(key->keyCombination());
    auto matches = [&](const QAction* action) { return action->shortcuts().contains(pressed); };
    if (matches(FUndo))
        return FUndo;
    if (matches(FRedo))
        return FRedo;
    if (matches(FCopy) && SeveralCellsSelected())
        return FCopy;
    if (matches(FPaste) && ClipboardHoldsBlock())
        return FPaste;
    return nullptr;
}

bool TGradeEditTools::eventFilter(QObject* watched, QEvent* event)
{
    // The grid itself is not asked: its events come in while it is being destroyed too.
    if (watched == FViewport) {
        // ChildAdded on the viewport puts the filter on the cell editor, so its keys come here
        // first.
        if (event->type() == QEvent::ChildAdded)
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
        return false;
    }
    // Accepting ShortcutOverride keeps the key from being used as a shortcut, so it arrives as the
    // KeyPress handled below.
    if (event->type() == QEvent::ShortcutOverride && ActionForKey(event)) {
        // Taken as a key press here rather than by the editor's own undo or clipboard.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        if (QAction* action = ActionForKey(event)) {
            // A disabled action still swallows the key, so the editor's own undo or clipboard
            // never acts on it.
            if (action->isEnabled())
                action->trigger();
            return true;
        }
    }
    return false;
}

} // namespace Cortelle
