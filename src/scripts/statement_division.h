// Dividing a script into statements: every ":" after the first starts a new statement at the
// beginning of its line, so a statement may run over several lines that hold no ":".
//
// The division is handed out one statement at a time, so that the compiler reads each stretch
// of a large script once, while it is in the cache, instead of dividing the whole text before
// compiling it. Its faults are known before the first statement: there is no ":" at all, or a
// later statement would start on the line where the first one starts. Then the whole text is
// the one statement.
#pragma once

#include "platform/base/text_fault.h"
#include "scripts/entry_split.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace orby {

class StatementDivider {
public:
    explicit StatementDivider(std::string_view text);

    // The fault of the division, if any.
    std::optional<TextFault> fault() const { return fault_; }
    // The next statement in text order, or nothing after the last. Two ":" on one line after
    // the first give an empty statement, which then reports that it holds no ":".
    std::optional<TextSpan> next();

private:
    std::string_view text_;
    std::optional<TextFault> fault_;
    std::size_t start_ = 0;       // where the next statement starts
    std::size_t scan_ = 0;        // where the search for the next ":" goes on
    std::size_t line_start_ = 0;  // the start of the line that scan_ is on
    bool finished_ = false;
};

// Counts of the characters that bound the parts of a script: each statement holds a ":", every
// description after a statement's first follows a ";", every charge or region after a
// description's first a ",". Read in one pass, to size the compiled list before compiling.
struct SeparatorCounts {
    std::size_t colons = 0;
    std::size_t semicolons = 0;
    std::size_t commas = 0;
};
SeparatorCounts count_separators(std::string_view text);

}  // namespace orby
