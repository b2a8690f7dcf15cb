// The record text file service: stores of records kept as text, one record per line, written
// as name(field, ...) with integers in decimal and texts in double quotes. ORBY.CFG is such a
// file.
//
// Reading stops at the first line that is not a well-formed record and keeps the records
// before it, so that a damaged or truncated file gives what it still holds, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orby {

using RecordField = std::variant<std::int64_t, std::string>;

struct TextRecord {
    std::string name;
    std::vector<RecordField> fields;
    friend bool operator==(const TextRecord&, const TextRecord&) = default;
};

// The well-formed records at the start of text. Texts may hold any byte; a double quote and a
// backslash inside a text are written with a backslash before them.
std::vector<TextRecord> parse_records(std::string_view text);
std::string format_records(const std::vector<TextRecord>& records);

// Reads the records of a file; a missing or unreadable file raises PlatformError.
std::vector<TextRecord> load_record_file(std::string_view path);
// Writes the records to a file, replacing it in one step.
void save_record_file(std::string_view path, const std::vector<TextRecord>& records);

}  // namespace orby
