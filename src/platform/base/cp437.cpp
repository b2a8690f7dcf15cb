// Code page 437 tables and conversions.
#include "platform/base/cp437.h"

#include <algorithm>

#include <array>
#include <unordered_map>

namespace orby::cp437 {
namespace {

constexpr std::array<char32_t, 256> unicode_of = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

const std::unordered_map<char32_t, std::uint8_t>& byte_of() {
    static const auto table = [] {
        std::unordered_map<char32_t, std::uint8_t> map;
        for (int byte = 255; byte >= 0; --byte) map[unicode_of[byte]] = static_cast<std::uint8_t>(byte);
        // Typed and pasted text carries the control characters themselves, not the PC glyphs.
        for (char32_t control = 1; control < 32; ++control) map[control] = static_cast<std::uint8_t>(control);
        map[0x7F] = 0x7F;
        return map;
    }();
    return table;
}

// Encodes one code point as UTF-8 by its range: below 0x80 one byte, below 0x800 two, below
// 0x10000 three, otherwise four. Example: U+00E9 gives 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 |
// (0xE9 & 0x3F) = 0xA9.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Lower-case accented letters of the code page and their upper-case twins: every one whose
// capital the code page holds.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> accented_upper = {{
    {0x81, 0x9A},  // u diaeresis
    {0x82, 0x90},  // e acute
    {0x84, 0x8E},  // a diaeresis
    {0x86, 0x8F},  // a ring
    {0x87, 0x80},  // c cedilla
    {0x91, 0x92},  // ae
    {0x94, 0x99},  // o diaeresis
    {0xA4, 0xA5},  // n tilde
}};

// Every byte's upper case, built once: the script compiler upper-cases every character of a
// script, and one table read costs less than searching the accented letters for each.
constexpr std::array<std::uint8_t, 256> upper_case_table = [] {
    // Starts as the identity, so any byte without a case pair (digits, symbols, box drawing, sharp
    // s) upper-cases to itself.
    std::array<std::uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(byte);
    for (int byte = 'a'; byte <= 'z'; ++byte) table[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(byte - 'a' + 'A');
    // The accented pairs are written after a-z; no pair overlaps that range.
    for (auto [lower, upper] : accented_upper) table[lower] = upper;
    return table;
}();

}  // namespace

// Every byte indexes the 256-entry table, so this lookup cannot fall outside it.
char32_t to_unicode(std::uint8_t byte) { return unicode_of[byte]; }

// Both a glyph and, for 1 to 31 and 127, the control code point itself give the same byte: U+263A
// and U+0001 both give 1.
std::optional<std::uint8_t> from_unicode(char32_t code_point) {
    const auto& table = byte_of();
    auto found = table.find(code_point);
    // Code point 0 is in the map (from byte 0) but is refused here, so no NUL ever comes back as a
    // byte.
    if (found == table.end() || code_point == 0) return std::nullopt;
    return found->second;
}

// The reserve is only a lower bound: each byte becomes one to three UTF-8 bytes.
std::string to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char byte : text) {
        // The table holds glyphs for bytes 9, 10 and 13; these three skip it so that line breaks
        // and tabs survive.
        if (byte == '\n' || byte == '\r' || byte == '\t') {
            out += static_cast<char>(byte);
        } else {
            append_utf8(out, unicode_of[byte]);
        }
    }
    return out;
}

// The view points into a static table built on first use, so it stays valid for the rest of the
// program.
std::string_view utf8_of(std::uint8_t byte) {
    // At most three bytes a character: every glyph of the code page is in the Basic
    // Multilingual Plane.
    struct Encoded {
        char bytes[4];
        std::uint8_t size;
    };
    static const std::array<Encoded, 256> table = [] {
        std::array<Encoded, 256> encoded{};
        for (int each = 0; each < 256; ++each) {
            // Built from to_utf8 itself, so the line feed, carriage return and tab exceptions hold
            // here too.
            const std::string one = to_utf8(std::string(1, static_cast<char>(each)));
            auto& slot = encoded[static_cast<std::size_t>(each)];
            std::copy(one.begin(), one.end(), slot.bytes);
            slot.size = static_cast<std::uint8_t>(one.size());
        }
        return encoded;
    }();
    const Encoded& slot = table[byte];
    return {slot.bytes, slot.size};
}

// Decodes one sequence at a time and maps its code point through from_unicode; the first failure
// discards all output.
std::optional<std::string> from_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the count of continuation bytes: 0xxxxxxx none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three. A continuation byte or 0xF8 and above gives -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // Fails when the continuation bytes would run past the end of the text.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
        // The mask keeps the lead's payload bits: 0x3F >> 1 = 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. Example: C3 A9 gives 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9, and
        // from_unicode maps that to 0x82.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            // Each following byte must have the form 10xxxxxx.
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        i += static_cast<std::size_t>(extra) + 1;
        if (cp == 0) return std::nullopt;
        auto byte = from_unicode(cp);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::uint8_t to_upper(std::uint8_t byte) { return upper_case_table[byte]; }

// Each byte maps to one byte, so the result is as long as the input and positions in it still
// hold.
std::string to_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(to_upper(static_cast<std::uint8_t>(c)));
    return out;
}

}  // namespace orby::cp437
