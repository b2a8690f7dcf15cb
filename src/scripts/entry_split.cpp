// Splitting script text into entries, in one pass.
#include "scripts/entry_split.h"

#include "platform/base/tokenizer.h"

namespace orby {

std::vector<TextSpan> split_entries(TextSpan whole, char separator) {
    std::vector<TextSpan> entries;
    split_entries(whole, separator, entries);
    return entries;
}

void split_entries(TextSpan whole, char separator, std::vector<TextSpan>& entries) {
    entries.clear();
    std::string_view text = whole.text;
    // The rest holds a token exactly while it reaches past the last character that is neither
    // a blank nor a line break.
    std::size_t token_end = text.size();
    while (token_end > 0 && is_separator_space(static_cast<unsigned char>(text[token_end - 1]))) {
        --token_end;
    }

    std::size_t from = 0;
    while (from < token_end) {
        std::size_t found = text.find(separator, from);
        if (found == std::string_view::npos) {
            entries.push_back({text.substr(from), whole.offset + from});
            break;
        }
        entries.push_back({text.substr(from, found - from), whole.offset + from});
        from = found + 1;
    }
}

}  // namespace orby
