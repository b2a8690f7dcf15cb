// The undo history: opening, extending and taking back steps.
#include "platform/editor/undo_log.h"

#include <algorithm>

namespace orby {

// The ring is sized on first use, to at least one slot even for a limit of 0, so the modulo in
// step() never divides by zero.
void UndoLog::push_step(std::size_t cursor) {
    if (steps_.empty()) steps_.resize(std::max<std::size_t>(limit_, 1));
    // Example with a limit of 3: the log is full with count 3 and first 0, so first becomes 1 and
    // count 2; the new step lands in slot (1+2)%3 = 0, reusing the oldest step's storage.
    if (count_ == steps_.size()) {  // full: the oldest goes
        first_ = (first_ + 1) % steps_.size();
        --count_;
    }
    UndoStep& fresh = step(count_++);
    fresh.changes.clear();
    fresh.cursor_before = cursor;
}

void UndoLog::begin(EditGroup group, std::size_t cursor, bool joins) {
    // An edit joins the open step only when its group matches, that group is not single, the
    // caller's rule allows it and a step still exists.
    if (open_ && group == group_ && group != EditGroup::single && joins && count_ > 0) return;
    push_step(cursor);
    open_ = true;
    group_ = group;
}

void UndoLog::record(TextChange change) {
    // A change recorded with no step at all opens one, with the change's position as the cursor
    // before it.
    if (count_ == 0) push_step(change.position);
    auto& changes = step(count_ - 1).changes;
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
            // Backspace example: the last change removed "c" at 5 and this one removes "b" at 4;
            // since 4+1 == 5, the last change becomes "bc" at 4.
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
    // Undoing closes the open step, so the next edit cannot merge into a step older than the one
    // just taken back.
    open_ = false;
    if (count_ == 0) return std::nullopt;
    UndoStep last = std::move(step(count_ - 1));
    --count_;
    return last;
}

}  // namespace orby
