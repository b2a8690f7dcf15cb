// Reflow and number formatting.
#include "platform/base/text_services.h"

#include <cstdio>
#include <vector>

namespace orby::text {

// Works in place on a copy, so the length and every offset stay the same. Example, width 10, "aaaa
// bbbb cccc": at index 10 the line is 10 long and the last blank is at 9, which becomes a line
// feed, giving "aaaa bbbb\ncccc".
std::string reflow(std::string_view input, int width) {
    std::string out(input);
    std::size_t line_start = 0;
    std::size_t last_blank = std::string::npos;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r') out[i] = ' ';
        if (out[i] == '\n') {
            line_start = i + 1;
            last_blank = std::string::npos;
            continue;
        }
        if (out[i] == ' ') {
            // A blank that would itself pass the width breaks the line where it stands.
            if (static_cast<int>(i - line_start) >= width) {
                out[i] = '\n';
                line_start = i + 1;
                last_blank = std::string::npos;
                continue;
            }
            last_blank = i;
        }
        // With no blank on the current line, a word past the width is left unbroken.
        if (static_cast<int>(i - line_start) >= width && last_blank != std::string::npos && last_blank >= line_start) {
            out[last_blank] = '\n';
            line_start = last_blank + 1;
            last_blank = std::string::npos;
        }
    }
    return out;
}

std::string format_fixed(double value, int width, int decimals) {
    std::vector<char> buffer(static_cast<std::size_t>(width + decimals + 32));
    // snprintf returns the full length it needed; when that does not fit, the buffer grows and the
    // value is printed again. A negative result gives an empty string.
    const int written = std::snprintf(buffer.data(), buffer.size(), "%*.*f", width, decimals, value);
    if (written < 0) return {};
    if (static_cast<std::size_t>(written) >= buffer.size()) {
        buffer.resize(static_cast<std::size_t>(written) + 1);
        std::snprintf(buffer.data(), buffer.size(), "%*.*f", width, decimals, value);
    }
    return std::string(buffer.data(), static_cast<std::size_t>(written));
}

std::string right_aligned(std::string_view value, int width) {
    if (static_cast<int>(value.size()) >= width) return std::string(value);
    // Pads on the left with blanks up to width.
    return std::string(static_cast<std::size_t>(width) - value.size(), ' ') + std::string(value);
}

}  // namespace orby::text
