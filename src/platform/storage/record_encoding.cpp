// Encoding and decoding of stored records (format version 1).
#include "platform/storage/record_encoding.h"

#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace orby {
namespace {

// These tag values are the first byte of every encoded value; expect treats anything outside
// tag_integer..tag_compound as an unknown tag and anything inside as a value of another type.
enum Tag : unsigned char { tag_integer = 1, tag_real = 2, tag_string = 3, tag_list = 4, tag_compound = 5 };

// Deep enough for any record ORBY writes (a statement list nests six levels), shallow enough
// that a hostile record cannot exhaust the stack.
constexpr int maximum_depth = 64;

// Writes the term depth first, each list or compound head (its count) before its children, so a
// reader can rebuild the tree from the counts alone without knowing the size of any subtree in
// bytes.
void put(RecordWriter& out, const Term& term) {
    if (term.is_integer()) {
        out.integer(term.integer());
    } else if (term.is_real()) {
        out.real(term.real());
    } else if (term.is_string()) {
        out.string(term.string());
    } else if (term.is_list()) {
        out.list(term.list().size());
        for (const auto& element : term.list()) put(out, element);
    } else {
        const auto& compound = term.compound();
        out.compound(compound.alternative, compound.fields.size());
        for (const auto& field : compound.fields) put(out, field);
    }
}

}  // namespace

RecordWriter::RecordWriter(std::size_t expected) {
    bytes_.reserve(expected);
    bytes_ += static_cast<char>(record_format_version);
}

// Little-endian base-128: seven bits per byte, low bits first, high bit set on every byte except
// the last. Example: 300 (0x12C) gives 0xAC, then 300 >> 7 = 2 gives 0x02, so the bytes are AC 02;
// a 64-bit value needs at most ten bytes, the size of digits.
void RecordWriter::varint(std::uint64_t value) {
    char digits[10];
    std::size_t length = 0;
    while (value >= 0x80) {
        digits[length++] = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    digits[length++] = static_cast<char>(value);
    bytes_.append(digits, length);
}

// After zigzag, -1 becomes 1, 1 becomes 2 and -2 becomes 3, so each of them fits in one varint
// byte.
void RecordWriter::integer(std::int64_t value) {
    bytes_ += static_cast<char>(tag_integer);
    // Zigzag: small negative numbers stay small.
    varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

// The IEEE bits go out low byte first whatever the host's byte order, matching real_body's
// shifting read.
void RecordWriter::real(double value) {
    bytes_ += static_cast<char>(tag_real);
    auto bits = std::bit_cast<std::uint64_t>(value);
    char little_endian[8];
    for (char& byte : little_endian) {
        byte = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    bytes_.append(little_endian, sizeof little_endian);
}

// A string is its byte length as a varint, then the bytes themselves, with no terminator.
void RecordWriter::string(std::string_view text) {
    // Stored strings are NUL-free: a reader that stops at the first NUL would lose the rest.
    if (text.find('\0') != std::string_view::npos) throw PlatformError(message::nul_in_text, "a text holds a NUL character");
    bytes_ += static_cast<char>(tag_string);
    varint(text.size());
    bytes_ += text;
}

void RecordWriter::list(std::size_t elements) {
    bytes_ += static_cast<char>(tag_list);
    varint(elements);
}

// The alternative is written unsigned; compound_body accepts only 1 to 0x7FFFFFFF when reading it
// back.
void RecordWriter::compound(int alternative, std::size_t fields) {
    bytes_ += static_cast<char>(tag_compound);
    varint(static_cast<std::uint64_t>(alternative));
    varint(fields);
}

std::string encode_record(const Term& term) {
    RecordWriter out;
    put(out, term);
    return out.take();
}

// The version byte is read at once, so empty bytes throw "record ends too early" from byte().
RecordReader::RecordReader(std::string_view bytes) : bytes_(bytes) {
    if (byte() != record_format_version) bad("unknown format version");
}

void RecordReader::bad(const char* why) {
    throw PlatformError(message::bad_record, std::string("unreadable record: ") + why);
}

unsigned char RecordReader::byte() {
    if (position_ >= bytes_.size()) bad("record ends too early");
    return static_cast<unsigned char>(bytes_[position_++]);
}

void RecordReader::expect(unsigned char tag) {
    const auto found = byte();
    if (found == tag) return;
    if (found < tag_integer || found > tag_compound) bad("unknown type tag");
    bad("a value of another type");
}

// Shifts run 0, 7, ..., 63, so at most ten bytes are read; a tenth byte that still has its high
// bit set is "number too long".
std::uint64_t RecordReader::varint() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const auto next = byte();
        value |= static_cast<std::uint64_t>(next & 0x7F) << shift;
        if ((next & 0x80) == 0) return value;
    }
    bad("number too long");
}

// A length or element count: every element takes at least one byte, so a count larger than
// the bytes left is damage (and must not reserve memory).
std::size_t RecordReader::count() {
    const auto value = varint();
    // The subtraction cannot wrap: position_ only advances through byte() or by a length that
    // count has already bounded, so it never passes bytes_.size().
    if (value > bytes_.size() - position_) bad("length beyond the record");
    return static_cast<std::size_t>(value);
}

std::int64_t RecordReader::integer_body() {
    const auto zigzag = varint();
    // ~(zigzag & 1) + 1 is 0 for an even value and all ones for an odd one. Example: 3 gives 1 ^
    // all ones = -2, undoing the writer's mapping.
    return static_cast<std::int64_t>((zigzag >> 1) ^ (~(zigzag & 1) + 1));
}

double RecordReader::real_body() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return std::bit_cast<double>(bits);
}

std::string_view RecordReader::string_body() {
    const auto length = count();
    const auto text = bytes_.substr(position_, length);
    position_ += length;
    return text;
}

RecordReader::CompoundHead RecordReader::compound_body() {
    const auto alternative = varint();
    // Bounding the alternative here makes the cast to int below lossless.
    if (alternative < 1 || alternative > 0x7FFFFFFF) bad("bad alternative number");
    return {static_cast<int>(alternative), count()};
}

std::int64_t RecordReader::integer() {
    expect(tag_integer);
    return integer_body();
}

double RecordReader::real() {
    expect(tag_real);
    return real_body();
}

std::string_view RecordReader::string() {
    expect(tag_string);
    return string_body();
}

std::size_t RecordReader::list() {
    expect(tag_list);
    return count();
}

RecordReader::CompoundHead RecordReader::compound() {
    expect(tag_compound);
    return compound_body();
}

// Without this check a valid value followed by stray bytes would decode as if whole.
void RecordReader::end() const {
    if (position_ != bytes_.size()) bad("bytes after the value");
}

// The general decoder: whatever value the bytes hold, as a Term.
class TermReader {
public:
    explicit TermReader(RecordReader& reader) : reader_(reader) {}

    // Reads the tag itself with byte() and then calls the body readers, since the typed readers
    // would read a tag again. Depth starts at 0 and each list or compound level adds one, so a
    // value at depth 65 fails.
    Term term(int depth) {
        if (depth > maximum_depth) RecordReader::bad("nested too deeply");
        switch (reader_.byte()) {
        case tag_integer: return Term(reader_.integer_body());
        case tag_real: return Term(reader_.real_body());
        case tag_string: return Term(std::string(reader_.string_body()));
        case tag_list: {
            const auto length = reader_.count();
            TermList list;
            // The reservation is at most the bytes left, because count has already compared the
            // length with them.
            list.reserve(length);
            for (std::size_t i = 0; i < length; ++i) list.push_back(term(depth + 1));
            return Term(std::move(list));
        }
        case tag_compound: {
            const auto head = reader_.compound_body();
            Compound compound{head.alternative, {}};
            compound.fields.reserve(head.fields);
            for (std::size_t i = 0; i < head.fields; ++i) compound.fields.push_back(term(depth + 1));
            return Term(std::move(compound));
        }
        // bad never returns, so no value is needed after it.
        default: RecordReader::bad("unknown type tag");
        }
    }

private:
    RecordReader& reader_;
};

// The whole input must be exactly one term: end() rejects anything left after it.
Term decode_record(std::string_view bytes) {
    RecordReader reader(bytes);
    Term term = TermReader(reader).term(0);
    reader.end();
    return term;
}

}  // namespace orby
