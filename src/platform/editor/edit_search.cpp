// Edit objects: the prompt on the message line, find, find-and-replace and repeat.
//
// Searching ignores the difference of upper and lower case (code page 437's letters, accented
// ones included), which is what a merchant looking for "hammer" in "Claw Hammer" expects.
#include "platform/editor/edit_object.h"

#include "platform/base/cp437.h"
#include "platform/terminal/key_codes.h"

#include <array>
#include <vector>

namespace orby {

bool EditObject::search_command(int code) {
    switch (code) {
    case key::find:
        prompt_ = Prompt::find;
        answer_.clear();
        return true;
    case key::find_replace:
        if (!editing_allowed_) return false;
        prompt_ = Prompt::replace_what;
        answer_.clear();
        return true;
    case key::find_again:
        if (last_search_ == Search::find) {
            find_next(cursor_.offset + 1);
            return true;
        }
        if (last_search_ == Search::replace) {
            if (!editing_allowed_) return false;
            replace_next();
        }
        return true;
    default:
        return false;
    }
}

bool EditObject::prompt_key(int code) {
    if (code == key::escape) {
        prompt_ = Prompt::none;
        return true;
    }
    if (prompt_ == Prompt::replace_all) {
        if (code == 'y' || code == 'Y') {
            prompt_ = Prompt::none;
            last_search_ = Search::replace;
            replace_all();
        } else if (code == 'n' || code == 'N' || code == key::enter || code == key::accept) {
            prompt_ = Prompt::none;
            last_search_ = Search::replace;
            replace_next();
        }
        return true;
    }
    if (code == key::enter || code == key::accept) {
        finish_prompt();
    } else if (code == key::backspace || code == key::delete_previous) {
        if (!answer_.empty()) answer_.pop_back();
    } else if (code >= 32 && code <= 255) {
        answer_ += static_cast<char>(code);
    }
    // Every other key waits until the prompt is answered or cancelled.
    return true;
}

void EditObject::finish_prompt() {
    switch (prompt_) {
    case Prompt::find:
        prompt_ = Prompt::none;
        if (!answer_.empty()) pattern_ = answer_;  // Enter alone repeats the last search
        if (pattern_.empty()) return;
        last_search_ = Search::find;
        find_next(cursor_.offset);
        return;
    case Prompt::replace_what:
        if (!answer_.empty()) pattern_ = answer_;
        answer_.clear();
        prompt_ = pattern_.empty() ? Prompt::none : Prompt::replace_with;
        return;
    case Prompt::replace_with:
        replacement_ = answer_;
        answer_.clear();
        prompt_ = Prompt::replace_all;
        return;
    default:
        prompt_ = Prompt::none;
        return;
    }
}

std::optional<std::size_t> EditObject::find_from(std::size_t from) const {
    const std::size_t length = pattern_.size();
    const std::size_t size = buffer_.size();
    if (length == 0 || length > size || from > size - length) return std::nullopt;
    std::array<unsigned char, 256> upper{};
    for (int byte = 0; byte < 256; ++byte) upper[static_cast<std::size_t>(byte)] = cp437::to_upper(static_cast<std::uint8_t>(byte));
    auto up = [&](char c) { return upper[static_cast<unsigned char>(c)]; };
    std::string wanted;
    for (char c : pattern_) wanted += static_cast<char>(up(c));
    for (std::size_t at = from; at + length <= size; ++at) {
        if (up(buffer_.at(at)) != static_cast<unsigned char>(wanted[0])) continue;
        std::size_t k = 1;
        while (k < length && up(buffer_.at(at + k)) == static_cast<unsigned char>(wanted[k])) ++k;
        if (k == length) return at;
    }
    return std::nullopt;
}

void EditObject::find_next(std::size_t from) {
    if (const auto found = find_from(from))
        move_to(*found);
    else
        notice_ = "Not found";
}

void EditObject::replace_next() {
    const auto found = find_from(cursor_.offset);
    if (!found) {
        notice_ = "Not found";
        return;
    }
    undo_.begin(EditGroup::single, cursor_.offset, false);
    apply(*found, pattern_.size(), replacement_, true);
    move_to(*found + replacement_.size());
}

void EditObject::replace_all() {
    std::vector<std::size_t> hits;
    for (auto found = find_from(0); found; found = find_from(*found + pattern_.size())) hits.push_back(*found);
    if (hits.empty()) {
        notice_ = "Not found";
        return;
    }
    // The cursor keeps its place in the text around it; inside a replaced word it goes to
    // the word's start.
    const std::size_t at = cursor_.offset;
    std::size_t cursor = at;
    for (std::size_t hit : hits) {
        if (hit + pattern_.size() <= at)
            cursor = cursor + replacement_.size() - pattern_.size();
        else if (hit < at)
            cursor -= at - hit;
    }
    // From the back, so that the positions in front stay true while replacing.
    undo_.begin(EditGroup::single, at, false);
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) apply(*hit, pattern_.size(), replacement_, true);
    move_to(cursor);
    notice_ = std::to_string(hits.size()) + " replaced";
}

}  // namespace orby
