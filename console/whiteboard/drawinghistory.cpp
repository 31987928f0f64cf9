/*
 * Keeps the whiteboard's sent and pending action lists, with an undo stack and a redo stack over
 * them. Record adds a pending action with an empty undo entry. Clear moves both lists and the
 * board's picture into a filled entry. Undo pops the newest entry: it either moves the last
 * pending action to the redo stack, or restores what a Clear took and leaves a null there. Redo
 * reverses that step, and MoveToSent ends all history.
 */
#include "console/whiteboard/drawinghistory.h"

#include <iterator>

namespace Brivane {

TDrawingHistory::TDrawingHistory() = default;
TDrawingHistory::~TDrawingHistory() = default;

void TDrawingHistory::Record(std::unique_ptr<TDrawAction> action)
{
    FPendingActions.push_back(std::move(action));
    FUndo.emplace_back();
    // A redone action would otherwise land after this new one, out of its order.
    FRedo.clear();
}

void TDrawingHistory::MoveToSent()
{
    FSentActions.insert(FSentActions.end(), std::make_move_iterator(FPendingActions.begin()),
                        std::make_move_iterator(FPendingActions.end()));
    FPendingActions.clear();
    FUndo.clear();
    FRedo.clear();
}

void TDrawingHistory::Clear(QImage pictureBefore)
{
    DoClear(std::move(pictureBefore));
    // Only here, because Redo also calls DoClear and must keep the rest of its stack.
    FRedo.clear();
}

void TDrawingHistory::DoClear(QImage pictureBefore)
{
    FUndo.push_back(TCleared{std::move(FSentActions), std::move(FPendingActions), std::move(pictureBefore)});
    FSentActions.clear();
    FPendingActions.clear();
}

TDrawingHistory::TStep TDrawingHistory::Undo()
{
    if (FUndo.empty())
        return {};
    std::optional<TCleared> entry = std::move(FUndo.back());
    FUndo.pop_back();
    if (!entry) {
        if (FPendingActions.empty()) { // cannot happen: each such entry stands for a pending action
            FUndo.clear();
            return {};
        }
        FRedo.push_back(std::move(FPendingActions.back()));
        FPendingActions.pop_back();
        return {TBoardChange::Repaint, {}};
    }
    // Nothing was recorded since that Clear (it would lie above it), so both lists are empty.
    FSentActions = std::move(entry->sent);
    FPendingActions = std::move(entry->pending);
    // The null tells Redo to clear again.
    FRedo.push_back(nullptr);
    return {TBoardChange::Picture, std::move(entry->picture)};
}

TDrawingHistory::TStep TDrawingHistory::Redo(const QImage& currentPicture)
{
    if (FRedo.empty())
        return {};
    std::unique_ptr<TDrawAction> action = std::move(FRedo.back());
    FRedo.pop_back();
    if (!action) {
        DoClear(currentPicture);
        return {TBoardChange::Blank, {}};
    }
    FPendingActions.push_back(std::move(action));
    FUndo.emplace_back();
    return {TBoardChange::Repaint, {}};
}

} // namespace Brivane
