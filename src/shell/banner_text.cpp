// The banner window under the menu bar: the logo while nothing covers it, and at its foot the
// status area with the open catalog's name, the general key help and the editor's key hint.
#include "shell/banner.h"

#include "platform/base/cp437.h"

#include <array>
#include <stdexcept>

namespace orby {
namespace {

// The block-letter logo, lines 0 to 14 of the banner.
constexpr std::array<const char8_t*, 15> logo = {{
    u8"",
    u8" ╔═════════════╗   ╔═════════════╗   ╔══════════╗      ╔═╗         ╔═╗",
    u8" ║ ╔═════════╗ ║   ║ ╔═════════╗ ║   ║ ╔══════╗ ║      ║ ║         ║ ║",
    u8" ║ ║         ║ ║   ║ ║         ║ ║   ║ ║      ║ ║      ║ ║         ║ ║",
    u8" ║ ║         ║ ║   ║ ║         ║ ║   ║ ║      ║ ║      ║ ║         ║ ║",
    u8" ║ ║         ║ ║   ║ ║         ║ ║   ║ ║      ║ ║      ║ ║         ║ ║",
    u8" ║ ║         ║ ║   ║ ║         ║ ║   ║ ║      ║ ║      ║ ║         ║ ║",
    u8" ║ ║         ║ ║   ║ ╚═════════╝ ║   ║ ╚══════╝ ╚══╗   ║ ╚═════════╝ ║",
    u8" ║ ║         ║ ║   ║ ╔══════╗ ╔══╝   ║ ╔═════════╗ ║   ╚═════╗ ╔═════╝",
    u8" ║ ║         ║ ║   ║ ║      ║ ║      ║ ║         ║ ║         ║ ║",
    u8" ║ ║         ║ ║   ║ ║      ║ ║      ║ ║         ║ ║         ║ ║",
    u8" ║ ║         ║ ║   ║ ║      ║ ║      ║ ║         ║ ║         ║ ║",
    u8" ║ ║         ║ ║   ║ ║      ║ ║      ║ ║         ║ ║         ║ ║",
    u8" ║ ╚═════════╝ ║   ║ ║      ║ ╚══╗   ║ ╚═════════╝ ║         ║ ║",
    u8" ╚═════════════╝   ╚═╝      ╚════╝   ╚═════════════╝         ╚═╝",
}};

// The small drawing of lines 16 to 20; "Version 3.0" and "Active File :" stand to its right.
constexpr std::array<const char8_t*, 5> small_drawing = {{
    u8" ╔══════════╗",
    u8" ║ CATALOG  ║",
    u8" ║ ──────── ║",
    u8" ║ $  $  $  ║",
    u8" ╚══════════╝",
}};

constexpr int version_column = 43;

std::string as_cp437(const char8_t* utf8) {
    auto converted = cp437::from_utf8(reinterpret_cast<const char*>(utf8));
    if (!converted) throw std::logic_error("banner artwork outside code page 437");
    return *converted;
}

}  // namespace

std::string Banner::banner_text() {
    std::string text;
    for (const char8_t* line : logo) text += as_cp437(line) + "\n";
    text += "\n";  // line 15
    for (std::size_t i = 0; i < small_drawing.size(); ++i) {
        std::string line = as_cp437(small_drawing[i]);
        if (i == 0) line += std::string(static_cast<std::size_t>(version_column) - line.size(), ' ') + "Version 3.0";
        // Four tabs carry the label to column 40, right before the catalog name field.
        if (i + 1 == small_drawing.size()) line += "\t\t\t\tActive File :";
        text += line;
        if (i + 1 < small_drawing.size()) text += "\n";
    }
    return text;
}
}  // namespace orby
