#pragma once

#include "gradebook/edits/gradeblock.h"

#include <QUndoCommand>

#include <functional>

namespace Cortelle {

// One undo step: a set of cell changes, already made when the step is pushed. Undo writes every
// Before back, redo every After, through the writer given. A step made while typing in a cell
// takes in the later keystrokes of the same cell and typing session.
class TCellChangesCommand : public QUndoCommand
{
public:
    using TWriter = std::function<void(int col, int row, const QByteArray& text)>;
    static constexpr int NoTyping = -1;

    TCellChangesCommand(QList<TCellChange> changes, TWriter writer, int typingSession, const QString& text);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    const QList<TCellChange>& Changes() const { return FChanges; }

private:
    QList<TCellChange> FChanges;
    TWriter FWriter;
    int FTypingSession;
    bool FMade = true; // the cells hold After already: the first redo has nothing to do
};

} // namespace Cortelle
