// The byte form of a stored record: a format version byte, then the term, each value led by a
// one-byte type tag. docs/record_encoding.md describes it for programs that read ORBY's files.
//
// Decoding checks every length and nesting depth, so a damaged or hostile record gives
// PlatformError 1311 rather than a crash.
#pragma once

#include "platform/storage/record_term.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orby {

inline constexpr int record_format_version = 1;

std::string encode_record(const Term& term);
Term decode_record(std::string_view bytes);

// Writes a stored record value by value, for a caller that holds the values themselves rather
// than a Term (a product record copied into a master copy): the bytes are exactly those
// encode_record gives for the equal Term. A list or compound is written as its head, then its
// elements or fields one by one.
class RecordWriter {
public:
    // Starts with the format version byte; room for `expected` bytes is made at once.
    explicit RecordWriter(std::size_t expected = 0);

    void integer(std::int64_t value);
    void real(double value);
    // PlatformError 3035 when the text holds a NUL, as encode_record refuses it.
    void string(std::string_view text);
    void list(std::size_t elements);
    void compound(int alternative, std::size_t fields);

    // The record written so far; the writer is empty afterwards.
    std::string take() { return std::move(bytes_); }

private:
    void varint(std::uint64_t value);

    std::string bytes_;
};

// Reads a stored record value by value, for a caller that knows the shape it expects and wants
// the values themselves without a Term tree in between (a page of product records). Each read
// takes one value of the named type; a different type tag, a length beyond the record, a
// truncated number or bytes left after end() all give PlatformError 1311, as decode_record does.
// The string views point into the bytes handed to the constructor.
class RecordReader {
public:
    struct CompoundHead {
        int alternative = 1;
        std::size_t fields = 0;
    };

    // Checks the format version byte.
    explicit RecordReader(std::string_view bytes);

    std::int64_t integer();
    double real();
    std::string_view string();
    // The element count of a list; the elements follow.
    std::size_t list();
    // The alternative number and field count of a compound; the fields follow.
    CompoundHead compound();
    // Checks that nothing follows the value just read.
    void end() const;

    [[noreturn]] static void bad(const char* why);

private:
    friend class TermReader;

    unsigned char byte();
    void expect(unsigned char tag);
    std::uint64_t varint();
    std::size_t count();
    std::int64_t integer_body();
    double real_body();
    std::string_view string_body();
    CompoundHead compound_body();

    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace orby
