// Edit objects: key dispatch, typing, deleting, line breaks, word wrap and undo.
#include "platform/editor/edit_object.h"

#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::size_t breaks_in(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

EditObject::EditObject(Screen& screen, int window, const EditObjectSpec& spec, const EditorSettings& settings)
    : screen_(screen),
      window_(window),
      settings_(settings),
      buffer_(spec.text),
      left_header_(spec.left_header),
      right_header_(spec.right_header),
      message_(spec.message),
      help_file_(spec.help_file),
      editing_allowed_(spec.editing_allowed),
      auto_indent_(spec.auto_indent),
      insert_(spec.insert),
      word_wrap_(spec.word_wrap),
      header_line_(spec.header_line) {
    measure();
    move_to(spec.cursor);
    keep_cursor_visible();
}

EditStatus EditObject::status() const {
    EditStatus status;
    status.text = buffer_.text();
    status.auto_indent = auto_indent_;
    status.insert = insert_;
    status.word_wrap = word_wrap_;
    status.cursor = cursor_.offset;
    status.line = cursor_.line;
    status.column = cursor_.offset - cursor_.line_start;
    return status;
}

bool EditObject::handle_key(int code) {
    notice_.clear();
    measure();
    if (prompting()) return prompt_key(code);
    bool used = false;
    if (code == key::escape || code == key::accept) {
        used = false;
    } else if (code == key::backspace) {
        used = command(key::delete_previous);
    } else if (code == key::tab) {
        used = command(key::tab_command);
    } else if (code == key::enter) {
        used = split_line(true);
    } else if (code >= 32 && code <= 255) {
        used = type_character(static_cast<char>(code));
    } else if (code >= key::first_command && code <= key::last_command) {
        used = command(code);
    }
    if (used) keep_cursor_visible();
    return used;
}

bool EditObject::command(int code) {
    // A run of Backspaces or of Dels is one undo step; every other command ends the run of
    // typing or deleting before it.
    if (code != key::delete_previous && code != key::delete_char) undo_.seal();
    const std::size_t at = cursor_.offset;
    switch (code) {
    case key::new_line:
        return split_line(false);
    case key::tab_command:
        return type_character('\t');
    case key::insert_toggle:
        insert_ = !insert_;
        return true;
    case key::delete_previous:
        if (at == 0) return editing_allowed_;
        return delete_range(at - 1, at, EditGroup::deleting);
    case key::delete_char:
        return delete_range(at, std::min(at + 1, buffer_.size()), EditGroup::deleting);
    case key::delete_word: {
        if (at < buffer_.size() && buffer_.at(at) == '\n') return delete_range(at, at + 1, EditGroup::single);
        return delete_range(at, std::min(word_right(at), line_end(cursor_.line_start)), EditGroup::single);
    }
    case key::delete_to_line_end:
        return delete_range(at, line_end(cursor_.line_start), EditGroup::single);
    case key::delete_line: {
        const std::size_t end = line_end(cursor_.line_start);
        return delete_range(cursor_.line_start, std::min(end + 1, buffer_.size()), EditGroup::single);
    }
    case key::block_begin:
    case key::block_end:
    case key::block_copy:
    case key::block_move:
    case key::block_delete:
    case key::block_hide:
        return block_command(code);
    case key::find:
    case key::find_replace:
    case key::find_again:
        return search_command(code);
    case key::undo:
        return undo();
    default:
        return move_command(code);
    }
}

bool EditObject::type_character(char character) {
    if (!editing_allowed_) return false;
    const std::size_t at = cursor_.offset;
    // A word and the blanks after it are one undo step: a new step starts where a word does.
    const bool joins = at == last_edit_end_ && !(is_blank(last_typed_) && !is_blank(character));
    undo_.begin(EditGroup::typing, at, joins);
    const bool overwrite = !insert_ && at < buffer_.size() && buffer_.at(at) != '\n';
    apply(at, overwrite ? 1 : 0, std::string_view(&character, 1), true);
    move_to(at + 1);
    last_typed_ = character;
    last_edit_end_ = at + 1;
    if (word_wrap_ && character != '\t') wrap_typed_line();
    return true;
}

bool EditObject::split_line(bool move_cursor) {
    if (!editing_allowed_) return false;
    const std::size_t at = cursor_.offset;
    std::string inserted = "\n";
    if (auto_indent_ && move_cursor) {
        std::size_t end = cursor_.line_start;
        while (end < at && (buffer_.at(end) == ' ' || buffer_.at(end) == '\t')) ++end;
        inserted += buffer_.substr(cursor_.line_start, end - cursor_.line_start);
    }
    if (move_cursor) {
        undo_.begin(EditGroup::typing, at, at == last_edit_end_);
        apply(at, 0, inserted, true);
        move_to(at + inserted.size());
        last_typed_ = '\n';
        last_edit_end_ = cursor_.offset;
    } else {
        undo_.begin(EditGroup::single, at, false);
        apply(at, 0, inserted, true);
        move_to(at);
    }
    return true;
}

bool EditObject::delete_range(std::size_t from, std::size_t to, EditGroup group) {
    if (!editing_allowed_) return false;
    if (from >= to) return true;
    const bool joins = from == last_edit_end_ || to == last_edit_end_;
    undo_.begin(group, cursor_.offset, joins);
    apply(from, to - from, {}, true);
    move_to(from);
    last_edit_end_ = from;
    last_typed_ = '\0';
    return true;
}

void EditObject::apply(std::size_t position, std::size_t count, std::string_view inserted, bool record) {
    std::string removed = buffer_.erase(position, count);
    buffer_.insert(position, inserted);
    const std::size_t inserted_breaks = breaks_in(inserted);
    // A change within the cursor's line that breaks or joins no line redraws that row alone.
    const bool one_row = inserted_breaks == 0 && breaks_in(removed) == 0 && position >= cursor_.line_start &&
                         position <= cursor_.offset && (!dirty_line_ || *dirty_line_ == cursor_.line);
    if (one_row)
        dirty_line_ = cursor_.line;
    else
        redraw_all_ = true;
    if (position < column_memo_.offset) column_memo_ = ColumnMemo{};
    adjust(cursor_, position, removed, inserted.size(), inserted_breaks);
    adjust(top_, position, removed, inserted.size(), inserted_breaks);
    top_.offset = top_.line_start;
    auto shift = [&](std::optional<std::size_t>& mark) {
        if (!mark || *mark <= position) return;
        if (*mark >= position + removed.size())
            *mark = *mark - removed.size() + inserted.size();
        else
            *mark = position;  // its text was removed
    };
    shift(block_begin_);
    shift(block_end_);
    if (record) undo_.record(TextChange{position, std::move(removed), std::string(inserted)});
}

void EditObject::adjust(Place& place, std::size_t position, const std::string& removed, std::size_t inserted_size,
                        std::size_t inserted_breaks) const {
    if (position >= place.offset) return;  // the change is after the place
    if (position >= place.line_start) {    // within the place's line, before it
        place.offset = position;
        return;
    }
    const std::size_t removed_size = removed.size();
    // Wholly before the line break that starts the place's line.
    if (position + removed_size < place.line_start) {
        place.line = place.line + inserted_breaks - breaks_in(removed);
        place.line_start = place.line_start - removed_size + inserted_size;
        place.offset = place.offset - removed_size + inserted_size;
        return;
    }
    // The change took away the line break before the place's line: fall back to where the
    // change is, whose line is the old one less the line breaks removed before it.
    place.line -= breaks_in(std::string_view(removed).substr(0, place.line_start - position));
    place.offset = position;
    place.line_start = buffer_.line_start(position);
}

void EditObject::wrap_typed_line() {
    // The margin leaves the last column free, so that the cursor after the last character of
    // a line is still inside the window.
    if (width_ <= 1 || display_column(cursor_.line_start, cursor_.offset) < static_cast<std::size_t>(width_)) return;
    const std::size_t at = cursor_.offset;
    const std::size_t typed = at - 1;
    if (buffer_.at(typed) == ' ') {  // a blank at the margin ends the line
        apply(typed, 1, "\n", true);
        move_to(at);
        return;
    }
    // Break at the last blank before the word being typed; a word longer than the line stays
    // whole and the window scrolls sideways instead, so the search never looks further back
    // than a line's width.
    const std::size_t stop = std::max(cursor_.line_start, at - std::min(at, static_cast<std::size_t>(width_)));
    std::size_t blank = typed;
    while (blank > stop && buffer_.at(blank) != ' ') --blank;
    if (blank <= cursor_.line_start || buffer_.at(blank) != ' ') return;
    apply(blank, 1, "\n", true);
    move_to(at);
}

bool EditObject::undo() {
    if (!editing_allowed_) return false;
    auto step = undo_.take_last();
    if (!step) return true;
    for (auto change = step->changes.rbegin(); change != step->changes.rend(); ++change)
        apply(change->position, change->inserted.size(), change->removed, false);
    move_to(step->cursor_before);
    last_edit_end_ = static_cast<std::size_t>(-1);
    last_typed_ = '\0';
    return true;
}

}  // namespace orby
