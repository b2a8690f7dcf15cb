// The undo history of an edit object: the last changes, each a step the user thinks of as one
// (a typed word, a run of Backspaces, a block moved, a replace-all), with the cursor before it.
//
// A step is a list of replacements (position, bytes removed, bytes inserted) in the order they
// were made; undoing applies their inverses backwards. The history is bounded: the oldest step
// is forgotten when a new one would pass the limit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orby {

struct TextChange {
    std::size_t position = 0;
    std::string removed;
    std::string inserted;
};

struct UndoStep {
    std::vector<TextChange> changes;
    std::size_t cursor_before = 0;
};

// How an edit groups with the one before it.
enum class EditGroup {
    single,     // always a step of its own (blocks, lines, replace)
    typing,     // typed characters of one word and the blanks after it
    deleting,   // a run of Backspace or Del
};

class UndoLog {
public:
    static constexpr std::size_t default_limit = 100;
    explicit UndoLog(std::size_t limit = default_limit) : limit_(limit) {}

    // Starts a step for an edit of the given group, or continues the open one when the edit
    // belongs to it. `joins` is the caller's word-boundary rule for typing.
    void begin(EditGroup group, std::size_t cursor, bool joins);
    // Records one replacement in the open step; a typed byte or a deleted neighbour is merged
    // into the previous replacement so that a long run stays one small record.
    void record(TextChange change);
    // Closes the open step: the next edit starts a new one.
    void seal() { open_ = false; }
    std::optional<UndoStep> take_last();
    std::size_t size() const { return count_; }

private:
    UndoStep& step(std::size_t index) { return steps_[(first_ + index) % steps_.size()]; }
    // Opens a new, empty step after the last one, forgetting the oldest when the log is full.
    void push_step(std::size_t cursor);

    // A ring of `limit` steps, the oldest at `first_`. A new step takes over the storage of
    // the one it replaces, so a long session of typing settles into allocating nothing.
    std::vector<UndoStep> steps_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::size_t limit_;
    bool open_ = false;
    EditGroup group_ = EditGroup::single;
};

}  // namespace orby
