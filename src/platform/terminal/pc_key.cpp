// Scan codes that follow from the PC keyboard's layout rather than a fixed list.
#include "platform/terminal/pc_key.h"

#include <string_view>

namespace orby::scan {

std::uint8_t alt_letter(char letter) {
    // The PC reports Alt with a letter as the scan code of that key, row by row.
    constexpr std::string_view rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr std::uint8_t first_scan[] = {0x10, 0x1E, 0x2C};
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    for (int r = 0; r < 3; ++r) {
        auto at = rows[r].find(upper);
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(first_scan[r] + at);
    }
    return 0;
}

}  // namespace orby::scan
