// Edit objects: marking a block, and copying, moving and deleting it.
#include "platform/editor/edit_object.h"

#include "platform/terminal/key_codes.h"

namespace orby {

std::optional<std::pair<std::size_t, std::size_t>> EditObject::block() const {
    if (block_hidden_ || !block_begin_ || !block_end_ || *block_begin_ >= *block_end_) return std::nullopt;
    return std::pair{*block_begin_, *block_end_};
}

// Marking and hiding a block work even when editing is not allowed, and they always return true.
// Copy, move and delete return false on text that cannot be edited, so the owner may use the key.
// With no usable block they only set a notice.
bool EditObject::block_command(int code) {
    const std::size_t at = cursor_.offset;
    switch (code) {
    case key::block_begin:
        block_begin_ = at;
        block_hidden_ = false;
        return true;
    case key::block_end:
        block_end_ = at;
        block_hidden_ = false;
        return true;
    case key::block_hide:
        block_hidden_ = !block_hidden_;
        return true;
    default:
        break;
    }
    if (!editing_allowed_) return false;
    const auto marks = block();
    if (!marks) {
        notice_ = "No block marked";
        return true;
    }
    const auto [begin, end] = *marks;
    const std::size_t length = end - begin;
    switch (code) {
    case key::block_copy: {
        // The copy is taken before it is inserted, so copying into the block itself is sound.
        const std::string copy = buffer_.substr(begin, length);
        // One undo step is opened and never joined to the one before, so the whole block operation
        // undoes with one key; a move's removal and insertion share that step.
        undo_.begin(EditGroup::single, at, false);
        apply(at, 0, copy, true);
        block_begin_ = at;
        block_end_ = at + length;
        move_to(at);
        return true;
    }
    case key::block_move: {
        // The cursor at either end of the block counts as inside it, so a move never lands on its
        // own block's edge.
        if (at >= begin && at <= end) {  // into itself: nothing would change
            notice_ = "Cursor is in the block";
            return true;
        }
        const std::string moved = buffer_.substr(begin, length);
        // Once the block is removed, text after it shifts left by its length. With a block of
        // 10..14 and the cursor at 20, the block is removed and then inserted at 16, which is
        // where the cursor's text now stands.
        const std::size_t target = at > end ? at - length : at;
        undo_.begin(EditGroup::single, at, false);
        apply(begin, length, {}, true);
        apply(target, 0, moved, true);
        block_begin_ = target;
        block_end_ = target + length;
        move_to(target);
        return true;
    }
    case key::block_delete: {
        // A cursor after the block moves back by the block's length, a cursor inside it goes to
        // its start, and one before it stays. With a block of 10..14, a cursor at 12 ends at 10
        // and one at 20 ends at 16.
        const std::size_t target = at >= end ? at - length : (at > begin ? begin : at);
        undo_.begin(EditGroup::single, at, false);
        apply(begin, length, {}, true);
        block_begin_.reset();
        block_end_.reset();
        move_to(target);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace orby
