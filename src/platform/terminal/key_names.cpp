// Parsing of key names.
#include "platform/terminal/key_names.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>
#include <utility>

namespace orby {
namespace {

// Each byte is cast to unsigned char first because passing a negative char to std::tolower is
// undefined; bytes outside ASCII keep their value.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Spellings here must be lower case, since key_from_name compares them with the lowered input.
// key_name also searches this table first, so the entries decide the names of Enter, Esc, Tab and
// Backspace.
constexpr std::array<std::pair<std::string_view, PcKey>, 26> named_keys = {{
    {"up", PcKey::extended(scan::up)},
    {"down", PcKey::extended(scan::down)},
    {"left", PcKey::extended(scan::left)},
    {"right", PcKey::extended(scan::right)},
    {"pgup", PcKey::extended(scan::page_up)},
    {"pgdn", PcKey::extended(scan::page_down)},
    {"home", PcKey::extended(scan::home)},
    {"end", PcKey::extended(scan::end)},
    {"ins", PcKey::extended(scan::insert)},
    {"del", PcKey::extended(scan::del)},
    {"ctrl-left", PcKey::extended(scan::ctrl_left)},
    {"ctrl-right", PcKey::extended(scan::ctrl_right)},
    {"ctrl-up", PcKey::extended(scan::ctrl_up)},
    {"ctrl-down", PcKey::extended(scan::ctrl_down)},
    {"ctrl-home", PcKey::extended(scan::ctrl_home)},
    {"ctrl-end", PcKey::extended(scan::ctrl_end)},
    {"ctrl-pgup", PcKey::extended(scan::ctrl_page_up)},
    {"ctrl-pgdn", PcKey::extended(scan::ctrl_page_down)},
    {"ctrl-ins", PcKey::extended(scan::ctrl_insert)},
    {"ctrl-del", PcKey::extended(scan::ctrl_delete)},
    {"shift-tab", PcKey::extended(scan::shift_tab)},
    {"enter", PcKey::of_char(13)},
    {"esc", PcKey::of_char(27)},
    {"tab", PcKey::of_char(9)},
    {"backspace", PcKey::of_char(8)},
    {"space", PcKey::of_char(' ')},
}};

// "F<n>" with an optional modifier prefix already removed.
std::optional<int> function_number(std::string_view rest) {
    // The text is already lowered, so only 'f' is tested; at least one character must follow it.
    if (rest.size() < 2 || rest[0] != 'f') return std::nullopt;
    int n = 0;
    auto [end, error] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
    // from_chars must consume everything after the 'f', so "f1x" fails, and only 1 to 12 pass:
    // "f0" and "f13" give nothing.
    if (error != std::errc() || end != rest.data() + rest.size() || n < 1 || n > 12) return std::nullopt;
    return n;
}

}  // namespace

std::optional<PcKey> key_from_name(std::string_view name) {
    // A single character is taken as it is, with its case, so "Q" and "q" are different keys;
    // control bytes below 32 are refused.
    if (name.size() == 1) {
        auto c = static_cast<unsigned char>(name[0]);
        if (c >= 32) return PcKey::of_char(c);
        return std::nullopt;
    }
    // Lowering once here lets "PGUP", "PgUp" and "pgup" all find the same table entry.
    const std::string n = lower(name);
    for (const auto& [key_name, key] : named_keys)
        if (n == key_name) return key;

    if (auto f = function_number(n)) {
        // F1 to F10 have consecutive scan codes starting at scan::f1, so F4 is scan::f1 + 3; F11
        // and F12 have codes of their own.
        if (*f <= 10) return PcKey::extended(static_cast<std::uint8_t>(scan::f1 + *f - 1));
        return PcKey::extended(*f == 11 ? scan::f11 : scan::f12);
    }
    struct Modifier {
        std::string_view prefix;
        std::uint8_t function_base;
    };
    // Names such as "ctrl-left" never get here, because the table has already matched them. A
    // prefix with F11 or F12 matches nothing.
    for (auto [prefix, base] : {Modifier{"shift-", scan::shift_f1}, Modifier{"ctrl-", scan::ctrl_f1},
                                Modifier{"alt-", scan::alt_f1}}) {
        if (!n.starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(n).substr(prefix.size());
        if (auto f = function_number(rest); f && *f <= 10) return PcKey::extended(static_cast<std::uint8_t>(base + *f - 1));
        if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
            // Ctrl with a letter is a control character, not an extended key: "ctrl-q" gives 'q' -
            // 'a' + 1 = 17. Shift with a letter matches no case and gives nothing.
            if (prefix == "ctrl-") return PcKey::of_char(static_cast<std::uint8_t>(rest[0] - 'a' + 1));
            if (prefix == "alt-") return PcKey::extended(scan::alt_letter(rest[0]));
        }
    }
    return std::nullopt;
}

// The table comes first, so character 13 is named "Enter", not "Ctrl-M", and character 8 is named
// "Backspace", not "Ctrl-H".
std::string key_name(PcKey key) {
    for (const auto& [spelled, named] : named_keys) {
        if (named != key) continue;
        std::string name(spelled);
        // "ctrl-pgup" is written "Ctrl-PgUp": capitals after the start and after every dash,
        // and the two-word key names keep their inner capital.
        for (std::size_t i = 0; i < name.size(); ++i)
            if (i == 0 || name[i - 1] == '-') name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
        // The capitalising loop gives "Ctrl-Pgup", and this step turns it into "Ctrl-PgUp".
        if (name.ends_with("Pgup")) name.replace(name.size() - 4, 4, "PgUp");
        if (name.ends_with("Pgdn")) name.replace(name.size() - 4, 4, "PgDn");
        return name;
    }
    if (!key.is_extended()) {
        // Control characters that are not in the table are named by their letter: 17 becomes
        // "Ctrl-Q", matching what key_from_name reads.
        if (key.character >= 1 && key.character <= 26) return std::string("Ctrl-") + static_cast<char>('A' + key.character - 1);
        // Any other character, including bytes above 127, is written as that single byte.
        return std::string(1, static_cast<char>(key.character));
    }
    const int code = key.scan;
    if (code >= scan::f1 && code <= scan::f10) return "F" + std::to_string(code - scan::f1 + 1);
    if (code == scan::f11) return "F11";
    if (code == scan::f12) return "F12";
    struct Modifier {
        const char* prefix;
        std::uint8_t base;
    };
    for (auto [prefix, base] : {Modifier{"Shift-F", scan::shift_f1}, Modifier{"Ctrl-F", scan::ctrl_f1},
                                Modifier{"Alt-F", scan::alt_f1}})
        if (code >= base && code < base + 10) return prefix + std::to_string(code - base + 1);
    // The Alt letters are found by trying each letter in turn, and the name uses a capital:
    // "Alt-X".
    for (char letter = 'a'; letter <= 'z'; ++letter)
        if (scan::alt_letter(letter) == code) return std::string("Alt-") + static_cast<char>(std::toupper(letter));
    char buffer[16];
    // A scan code fits in one byte, so two hex digits are enough and the 16-byte buffer always
    // holds the result.
    std::snprintf(buffer, sizeof buffer, "Scan 0x%02X", code);
    return buffer;
}

}  // namespace orby
