// The text of an edit object: a gap buffer of code page 437 bytes.
//
// The free gap sits where the last edit happened, so typing or deleting next to the cursor
// moves no text at all; an edit elsewhere moves only the bytes between the gap and the edit.
// The buffer also keeps its count of line breaks, so that the editor knows the last line of a
// megabyte of text without reading it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

class GapBuffer {
public:
    GapBuffer() : GapBuffer(std::string_view{}) {}
    explicit GapBuffer(std::string_view text);

    std::size_t size() const { return data_.size() - (gap_end_ - gap_start_); }
    char at(std::size_t position) const {
        return position < gap_start_ ? data_[position] : data_[position + (gap_end_ - gap_start_)];
    }

    void insert(std::size_t position, std::string_view text);
    // Removes count bytes at position (cut to the end of the text) and returns them.
    std::string erase(std::size_t position, std::size_t count);

    std::string substr(std::size_t position, std::size_t count) const;
    // The bytes of [from, to) without copying them: the part before the gap, then the rest.
    // Valid until the next change.
    std::pair<std::string_view, std::string_view> view(std::size_t from, std::size_t to) const {
        const auto [before, after] = pieces(from, to);
        return {std::string_view(before.data, before.size), std::string_view(after.data, after.size)};
    }
    std::string text() const { return substr(0, size()); }

    std::size_t line_breaks() const { return line_breaks_; }
    std::size_t count_line_breaks(std::size_t from, std::size_t to) const;
    // The first position at or after `from` holding `byte`, or size() when there is none.
    std::size_t find_byte(std::size_t from, std::size_t to, char byte) const;
    std::size_t next_line_break(std::size_t from) const { return find_byte(from, size(), '\n'); }
    // The start of the line that holds position: just after the line break before it.
    std::size_t line_start(std::size_t position) const;

private:
    struct Piece {
        const char* data;
        std::size_t size;
    };
    // The part of [from, to) that lies before the gap, and the part after it.
    std::pair<Piece, Piece> pieces(std::size_t from, std::size_t to) const;
    void move_gap(std::size_t position);
    void make_room(std::size_t needed);

    std::vector<char> data_;
    std::size_t gap_start_ = 0;
    std::size_t gap_end_ = 0;
    std::size_t line_breaks_ = 0;
};

}  // namespace orby
