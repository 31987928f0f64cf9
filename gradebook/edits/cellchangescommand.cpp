/*
 * Implements the QUndoCommand hooks for one step of cell changes: undo and redo replay texts
 * through the writer, and id and mergeWith let QUndoStack fold successive keystrokes in one cell
 * into a single step.
 */
#include "gradebook/edits/cellchangescommand.h"

#include <utility>

namespace Cortelle {

namespace {
// The id shared by every typing step; QUndoStack only tries mergeWith between adjacent commands
// that have the same id, and never for -1.
constexpr int TypingId = 0x47726164;
}

TCellChangesCommand::TCellChangesCommand(QList<TCellChange> changes, TWriter writer, int typingSession,
                                         const QString& text)
    : QUndoCommand(text), FChanges(std::move(changes)), FWriter(std::move(writer)),
      FTypingSession(typingSession)
{
}

void TCellChangesCommand::undo()
{
    // Runs backwards, so that when one cell changed twice, the earliest Before is the text left in
    // it.
    for (auto change = FChanges.crbegin(); change != FChanges.crend(); ++change)
        FWriter(change->Col, change->Row, change->Before);
}

void TCellChangesCommand::redo()
{
    // QUndoStack::push calls redo at once; the cells already hold After, so that first call only
    // clears FMade.
    if (std::exchange(FMade, false))
        return;
    for (const TCellChange& change : FChanges)
        FWriter(change.Col, change.Row, change.After);
}

int TCellChangesCommand::id() const
{
    return FTypingSession == NoTyping ? -1 : TypingId;
}

bool TCellChangesCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const TCellChangesCommand*>(other);
    if (next->FTypingSession != FTypingSession || FChanges.size() != 1 || next->FChanges.size() != 1)
        return false;
    TCellChange& mine = FChanges.first();
    const TCellChange& theirs = next->FChanges.first();
    if (mine.Col != theirs.Col || mine.Row != theirs.Row)
        return false;
    mine.After = theirs.After;
    // Typing back the original text leaves an obsolete step, which QUndoStack drops.
    setObsolete(mine.Before == mine.After);
    return true;
}

} // namespace Cortelle
