// Dividing a script into statements, one at a time.
#include "scripts/statement_division.h"

#include "platform/base/message_numbers.h"

namespace orby {

StatementDivider::StatementDivider(std::string_view text) : text_(text) {
    const std::size_t first_colon = text.find(':');
    if (first_colon == std::string_view::npos) {
        fault_ = TextFault{message::no_colon, 0};
        return;
    }
    const std::size_t first_line_feed = text.find('\n');
    // When the text has no line feed, find returns npos, which exceeds any colon, so a one-line
    // script is also checked for a second ":".
    if (first_line_feed > first_colon) {
        // The first ":" is on the script's first line: no later statement may start there.
        const std::size_t second_colon = text.find(':', first_colon + 1);
        if (second_colon != std::string_view::npos && second_colon < first_line_feed) {
            fault_ = TextFault{message::bad_format, 0};
            return;
        }
    }
    // Statement starts are line starts, so the first statement's line start becomes the point that
    // a later ":" measures against.
    const std::size_t line_feed_before = text.rfind('\n', first_colon);
    line_start_ = line_feed_before == std::string_view::npos ? 0 : line_feed_before + 1;
    scan_ = first_colon + 1;
}

// Each later ":" ends the current statement at the start of its own line. For "A: $1\nB: $2", the
// line feed at 5 sets line_start_ to 6 and the ":" at 7 returns "A: $1\n" at 0. The next call
// reaches the end and returns "B: $2" at 6.
std::optional<TextSpan> StatementDivider::next() {
    if (finished_) return std::nullopt;
    if (!fault_) {
        for (; scan_ < text_.size(); ++scan_) {
            if (text_[scan_] == '\n') {
                line_start_ = scan_ + 1;
            } else if (text_[scan_] == ':') {
                ++scan_;
                const TextSpan statement{text_.substr(start_, line_start_ - start_), start_};
                start_ = line_start_;
                return statement;
            }
        }
    }
    // The rest of the text is the last statement, so the final call always returns one.
    finished_ = true;
    return TextSpan{text_.substr(start_), start_};
}

// Separators inside any statement are counted, so each count is an upper bound used only for
// reserving room.
SeparatorCounts count_separators(std::string_view text) {
    SeparatorCounts counts;
    for (char c : text) {
        counts.colons += c == ':';
        counts.semicolons += c == ';';
        counts.commas += c == ',';
    }
    return counts;
}

}  // namespace orby
