// What the checking subcommands share: reading the text to check as code page 437 bytes, and
// reporting a fault at a character offset as a compiler-style diagnostic or as JSON.
#pragma once

#include "content/format/product_lines.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace orbytool {

// The bytes of the file at path, or of standard input when path is empty; nothing when they
// cannot be read (a folder, a missing or refused file), after one "FILE:1:1: error N:" line.
std::optional<std::string> read_input(const std::string& path);

// 1-based line and column of a character offset; an offset past the end is on the last line.
struct LineColumn {
    std::size_t line;
    std::size_t column;
};
LineColumn line_column(std::string_view text, std::size_t offset);

// "FILE:LINE:COLUMN: error CODE: message" on out, offset counting characters of text.
void print_diagnostic(std::ostream& out, const std::string& file, std::string_view text,
                      std::size_t offset, int code);

// Where a product text fault lies in the whole text: parser positions count from just after
// the opening ">"; a text without one is faulted at its first token.
std::size_t product_fault_offset(std::string_view text, const orby::TextFault& error);

// {"ok": false, "code": ..., "position": ..., "message": ...}
nlohmann::ordered_json fault_json(int code, std::size_t position);

// Prints a JSON document on standard output.
void print_json(const nlohmann::ordered_json& document);

}  // namespace orbytool
