// The gap buffer of an edit object: moving the gap, growing it, and scanning both halves.
#include "platform/editor/gap_buffer.h"

#include <algorithm>
#include <cstring>

namespace orby {

namespace {

// A fresh gap is large enough that a long session of typing never reallocates, and grows with
// the text so that pasting blocks into a large text stays amortised.
constexpr std::size_t minimum_gap = 4096;

std::size_t count_in(const char* data, std::size_t size, char byte) {
    return static_cast<std::size_t>(std::count(data, data + size, byte));
}

}  // namespace

GapBuffer::GapBuffer(std::string_view text) {
    // The text goes at the front and the gap fills the rest, at least 4096 bytes or a quarter of
    // the text: a 100000-byte text gets a 25000-byte gap.
    data_.resize(text.size() + std::max(minimum_gap, text.size() / 4));
    std::copy(text.begin(), text.end(), data_.begin());
    gap_start_ = text.size();
    gap_end_ = data_.size();
    // The count is kept from here on by insert and erase, each counting only the bytes it adds or
    // removes.
    line_breaks_ = count_in(text.data(), text.size(), '\n');
}

// Positions are text positions, without the gap; to is cut to size() and from to to. For example,
// with the gap at 10..4106, [8, 15) gives 2 bytes from 8 before the gap and 5 bytes from physical
// 4106 after it.
std::pair<GapBuffer::Piece, GapBuffer::Piece> GapBuffer::pieces(std::size_t from, std::size_t to) const {
    to = std::min(to, size());
    from = std::min(from, to);
    Piece before{data_.data() + from, 0};
    Piece after{data_.data() + gap_end_, 0};
    if (from < gap_start_) before.size = std::min(to, gap_start_) - from;
    if (to > gap_start_) {
        const std::size_t start = std::max(from, gap_start_);
        after.data = data_.data() + start + (gap_end_ - gap_start_);
        after.size = to - start;
    }
    return {before, after};
}

void GapBuffer::move_gap(std::size_t position) {
    if (position < gap_start_) {
        const std::size_t count = gap_start_ - position;
        // Moving left shifts the bytes between position and the gap to the gap's end; memmove is
        // needed because the two ranges overlap when more bytes move than the gap is long.
        std::memmove(data_.data() + gap_end_ - count, data_.data() + position, count);
        gap_start_ -= count;
        gap_end_ -= count;
    } else if (position > gap_start_) {
        const std::size_t count = position - gap_start_;
        std::memmove(data_.data() + gap_start_, data_.data() + gap_end_, count);
        gap_start_ += count;
        gap_end_ += count;
    }
}

void GapBuffer::make_room(std::size_t needed) {
    if (gap_end_ - gap_start_ >= needed) return;
    // Growing by at least a quarter of the text keeps repeated pastes amortised; the front goes to
    // the start and the tail to the end, so gap_start_ stays put.
    const std::size_t gap = std::max({needed, minimum_gap, size() / 4});
    std::vector<char> grown(size() + gap);
    std::memcpy(grown.data(), data_.data(), gap_start_);
    const std::size_t tail = data_.size() - gap_end_;
    std::memcpy(grown.data() + grown.size() - tail, data_.data() + gap_end_, tail);
    gap_end_ = grown.size() - tail;
    data_ = std::move(grown);
}

void GapBuffer::insert(std::size_t position, std::string_view text) {
    if (text.empty()) return;
    position = std::min(position, size());
    // Room is made before the gap moves, so the move happens in the grown buffer; a position past
    // the end appends.
    make_room(text.size());
    move_gap(position);
    std::memcpy(data_.data() + gap_start_, text.data(), text.size());
    gap_start_ += text.size();
    line_breaks_ += count_in(text.data(), text.size(), '\n');
}

std::string GapBuffer::erase(std::size_t position, std::size_t count) {
    position = std::min(position, size());
    count = std::min(count, size() - position);
    if (count == 0) return {};
    move_gap(position);
    // After the gap moves, the bytes to remove lie just past it, and widening the gap deletes them
    // without moving any text.
    std::string removed(data_.data() + gap_end_, count);
    gap_end_ += count;
    line_breaks_ -= count_in(removed.data(), removed.size(), '\n');
    return removed;
}

std::string GapBuffer::substr(std::size_t position, std::size_t count) const {
    const auto [before, after] = pieces(position, position + std::min(count, size()));
    std::string out;
    out.reserve(before.size + after.size);
    out.append(before.data, before.size);
    out.append(after.data, after.size);
    return out;
}

std::size_t GapBuffer::count_line_breaks(std::size_t from, std::size_t to) const {
    const auto [before, after] = pieces(from, to);
    return count_in(before.data, before.size, '\n') + count_in(after.data, after.size, '\n');
}

std::size_t GapBuffer::find_byte(std::size_t from, std::size_t to, char byte) const {
    const auto [before, after] = pieces(from, to);
    if (const void* hit = std::memchr(before.data, byte, before.size))
        return from + static_cast<std::size_t>(static_cast<const char*>(hit) - before.data);
    if (const void* hit = std::memchr(after.data, byte, after.size))
        return std::max(from, gap_start_) + static_cast<std::size_t>(static_cast<const char*>(hit) - after.data);
    return std::min(to, size());
}

std::size_t GapBuffer::line_start(std::size_t position) const {
    position = std::min(position, size());
    const auto [before, after] = pieces(0, position);
    // The after-gap piece holds the later positions, so it is searched first for the last line
    // break before position.
    if (const void* hit = memrchr(after.data, '\n', after.size))
        return gap_start_ + static_cast<std::size_t>(static_cast<const char*>(hit) - after.data) + 1;
    if (const void* hit = memrchr(before.data, '\n', before.size))
        return static_cast<std::size_t>(static_cast<const char*>(hit) - before.data) + 1;
    return 0;
}

}  // namespace orby
