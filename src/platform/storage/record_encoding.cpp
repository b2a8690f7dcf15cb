// Encoding and decoding of stored records (format version 1).
#include "platform/storage/record_encoding.h"

#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace orby {
namespace {

enum Tag : unsigned char { tag_integer = 1, tag_real = 2, tag_string = 3, tag_list = 4, tag_compound = 5 };

// Deep enough for any record ORBY writes (a statement list nests six levels), shallow enough
// that a hostile record cannot exhaust the stack.
constexpr int maximum_depth = 64;

void put_varint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

void put(std::string& out, const Term& term) {
    if (term.is_integer()) {
        const auto value = term.integer();
        out += static_cast<char>(tag_integer);
        // Zigzag: small negative numbers stay small.
        put_varint(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
    } else if (term.is_real()) {
        out += static_cast<char>(tag_real);
        auto bits = std::bit_cast<std::uint64_t>(term.real());
        for (int i = 0; i < 8; ++i, bits >>= 8) out += static_cast<char>(bits & 0xFF);
    } else if (term.is_string()) {
        // Stored strings are NUL-free: a reader that stops at the first NUL would lose the rest.
        if (term.string().find('\0') != std::string::npos)
            throw PlatformError(message::nul_in_text, "a text holds a NUL character");
        out += static_cast<char>(tag_string);
        put_varint(out, term.string().size());
        out += term.string();
    } else if (term.is_list()) {
        out += static_cast<char>(tag_list);
        put_varint(out, term.list().size());
        for (const auto& element : term.list()) put(out, element);
    } else {
        const auto& compound = term.compound();
        out += static_cast<char>(tag_compound);
        put_varint(out, static_cast<std::uint64_t>(compound.alternative));
        put_varint(out, compound.fields.size());
        for (const auto& field : compound.fields) put(out, field);
    }
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    Term term(int depth) {
        if (depth > maximum_depth) bad("nested too deeply");
        switch (byte()) {
        case tag_integer: {
            const auto zigzag = varint();
            return Term(static_cast<std::int64_t>((zigzag >> 1) ^ (~(zigzag & 1) + 1)));
        }
        case tag_real: {
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(byte()) << (8 * i);
            return Term(std::bit_cast<double>(bits));
        }
        case tag_string: {
            const auto length = count();
            std::string text(bytes_.substr(position_, length));
            position_ += length;
            return Term(std::move(text));
        }
        case tag_list: {
            const auto length = count();
            TermList list;
            list.reserve(length);
            for (std::size_t i = 0; i < length; ++i) list.push_back(term(depth + 1));
            return Term(std::move(list));
        }
        case tag_compound: {
            const auto alternative = varint();
            if (alternative < 1 || alternative > 0x7FFFFFFF) bad("bad alternative number");
            const auto length = count();
            Compound compound{static_cast<int>(alternative), {}};
            compound.fields.reserve(length);
            for (std::size_t i = 0; i < length; ++i) compound.fields.push_back(term(depth + 1));
            return Term(std::move(compound));
        }
        default: bad("unknown type tag");
        }
    }

    unsigned char byte() {
        if (position_ >= bytes_.size()) bad("record ends too early");
        return static_cast<unsigned char>(bytes_[position_++]);
    }

    bool at_end() const { return position_ == bytes_.size(); }

    [[noreturn]] static void bad(const char* why) {
        throw PlatformError(message::bad_record, std::string("unreadable record: ") + why);
    }

private:
    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const auto next = byte();
            value |= static_cast<std::uint64_t>(next & 0x7F) << shift;
            if ((next & 0x80) == 0) return value;
        }
        bad("number too long");
    }

    // A length or element count: every element takes at least one byte, so a count larger
    // than the bytes left is damage (and must not reserve memory).
    std::size_t count() {
        const auto value = varint();
        if (value > bytes_.size() - position_) bad("length beyond the record");
        return static_cast<std::size_t>(value);
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace

std::string encode_record(const Term& term) {
    std::string out;
    out += static_cast<char>(record_format_version);
    put(out, term);
    return out;
}

Term decode_record(std::string_view bytes) {
    Reader reader(bytes);
    const auto version = reader.byte();
    if (version != record_format_version) Reader::bad("unknown format version");
    Term term = reader.term(0);
    if (!reader.at_end()) Reader::bad("bytes after the value");
    return term;
}

}  // namespace orby
