// Dividing a script into statements: every ":" after the first starts a new statement at the
// beginning of its line, so a statement may run over several lines that hold no ":".
#include "scripts/script_compiler.h"

namespace orby {

std::vector<TextSpan> ScriptCompiler::divide_into_statements(std::string_view text) {
    const std::vector<TextSpan> whole_text{{text, 0}};

    // Each ":" is recorded with the start of its line (just after the nearest line feed before
    // it), found in the same forward pass so that many ":" on one long line cost nothing extra.
    token_position.clear();
    bool first_colon = true;
    std::size_t line_start = 0;
    bool on_first_line = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            line_start = i + 1;
            on_first_line = false;
        } else if (text[i] == ':') {
            if (first_colon) {
                first_colon = false;
                continue;
            }
            if (on_first_line) {
                // A later statement cannot start on the line where the first one starts.
                record(message::bad_format, 0);
                return whole_text;
            }
            token_position.push_back(line_start);
        }
    }
    if (first_colon) {
        record(message::no_colon, 0);
        return whole_text;
    }

    // token_position now holds the split points in ascending order; equal ones give empty
    // statements, which then report that they hold no ":".
    std::vector<TextSpan> statements;
    std::size_t start = 0;
    for (std::size_t split : token_position) {
        statements.push_back({text.substr(start, split - start), start});
        start = split;
    }
    statements.push_back({text.substr(start), start});
    return statements;
}

}  // namespace orby
