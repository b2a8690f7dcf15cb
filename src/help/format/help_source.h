// The help sources: the plain, reviewable text files in the repository from which orbytool
// make-help builds ORBY.HLP and the help text files beside it (docs/help.md describes them).
//
// A topic source holds topics, each a line "@topic NAME" followed by its text, or by one line
// "@file NAME" for a topic whose text lives in a help text file. A help text file is plain
// text. Both may mark examples between "@example KIND [fails NNNN]" and "@end"; the example's
// lines stay in the text and are also kept apart, so that tests can run each one through
// ORBY's checkers. Sources are UTF-8; what comes out is code page 437, as ORBY shows it.
#pragma once

#include "store/record_kinds.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

// The editor's own help: a help text file that ORBY writes itself, from the keyboard layout in
// force, whenever it is shown; a topic may name it, and there is no source for it.
inline constexpr const char* editor_help_file = "ORBY.HPH";

// The longest topic name the "help" tree keeps whole.
inline constexpr int help_topic_key_length = 40;

enum class HelpExampleKind { products, tax, shipping };

struct HelpExample {
    HelpExampleKind kind = HelpExampleKind::products;
    std::optional<int> fails_with;  // the message the checker must give; nothing: it must pass
    std::string text;               // code page 437, lines ending in line feeds
    std::string file;
    int line = 0;  // of the "@example" line
};

struct HelpTopic {
    std::string name;  // code page 437
    HelpEntry entry;
    std::string file;
    int line = 0;  // of the "@topic" line
};

struct HelpSourceError {
    std::string file;
    int line = 0;
    std::string message;
};

struct HelpSource {
    std::vector<HelpTopic> topics;  // a topic source's topics, in their order
    std::string text;               // a help text file's text, markup removed
    std::vector<HelpExample> examples;
    std::vector<HelpSourceError> errors;
};

HelpSource parse_topic_source(std::string_view utf8, const std::string& file);
HelpSource parse_text_source(std::string_view utf8, const std::string& file);

}  // namespace orby
