// The undo history: opening, extending and taking back steps.
#include "platform/editor/undo_log.h"

namespace orby {

void UndoLog::begin(EditGroup group, std::size_t cursor, bool joins) {
    if (open_ && group == group_ && group != EditGroup::single && joins && !steps_.empty()) return;
    steps_.push_back(UndoStep{{}, cursor});
    if (steps_.size() > limit_) steps_.pop_front();
    open_ = true;
    group_ = group;
}

void UndoLog::record(TextChange change) {
    if (steps_.empty()) steps_.push_back(UndoStep{{}, change.position});
    auto& changes = steps_.back().changes;
    if (!changes.empty()) {
        TextChange& last = changes.back();
        // Typing on at the end of what was typed.
        if (change.removed.empty() && last.removed.empty() &&
            change.position == last.position + last.inserted.size()) {
            last.inserted += change.inserted;
            return;
        }
        // Del at the same place, or Backspace just before it.
        if (change.inserted.empty() && last.inserted.empty()) {
            if (change.position == last.position) {
                last.removed += change.removed;
                return;
            }
            if (change.position + change.removed.size() == last.position) {
                last.removed.insert(0, change.removed);
                last.position = change.position;
                return;
            }
        }
    }
    changes.push_back(std::move(change));
}

std::optional<UndoStep> UndoLog::take_last() {
    open_ = false;
    if (steps_.empty()) return std::nullopt;
    UndoStep step = std::move(steps_.back());
    steps_.pop_back();
    return step;
}

}  // namespace orby
