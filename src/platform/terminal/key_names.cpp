// Parsing of key names.
#include "platform/terminal/key_names.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <utility>

namespace orby {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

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
    if (rest.size() < 2 || rest[0] != 'f') return std::nullopt;
    int n = 0;
    auto [end, error] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
    if (error != std::errc() || end != rest.data() + rest.size() || n < 1 || n > 12) return std::nullopt;
    return n;
}

}  // namespace

std::optional<PcKey> key_from_name(std::string_view name) {
    if (name.size() == 1) {
        auto c = static_cast<unsigned char>(name[0]);
        if (c >= 32) return PcKey::of_char(c);
        return std::nullopt;
    }
    const std::string n = lower(name);
    for (const auto& [key_name, key] : named_keys)
        if (n == key_name) return key;

    if (auto f = function_number(n)) {
        if (*f <= 10) return PcKey::extended(static_cast<std::uint8_t>(scan::f1 + *f - 1));
        return PcKey::extended(*f == 11 ? scan::f11 : scan::f12);
    }
    struct Modifier {
        std::string_view prefix;
        std::uint8_t function_base;
    };
    for (auto [prefix, base] : {Modifier{"shift-", scan::shift_f1}, Modifier{"ctrl-", scan::ctrl_f1},
                                Modifier{"alt-", scan::alt_f1}}) {
        if (!n.starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(n).substr(prefix.size());
        if (auto f = function_number(rest); f && *f <= 10) return PcKey::extended(static_cast<std::uint8_t>(base + *f - 1));
        if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
            if (prefix == "ctrl-") return PcKey::of_char(static_cast<std::uint8_t>(rest[0] - 'a' + 1));
            if (prefix == "alt-") return PcKey::extended(scan::alt_letter(rest[0]));
        }
    }
    return std::nullopt;
}

}  // namespace orby
