// Terminal input bytes to PC key events: the byte grammar and the key tables.
#include "platform/terminal/key_decoder.h"

#include "platform/base/cp437.h"

#include <array>
#include <vector>

namespace orby {
namespace {

constexpr std::uint8_t esc = 0x1B;
// Sequences longer than this are no key any terminal sends; they are cut out but not kept.
constexpr std::size_t max_held = 32;

// What a key reports on a PC with each modifier. A zero means the PC has no such key and the
// combination is swallowed.
struct Scans {
    std::uint8_t plain, shift, ctrl, alt;
};

// The modifier bits of xterm's parameter (the parameter is 1 + the bits).
constexpr int mod_shift = 1;
constexpr int mod_alt = 2;
constexpr int mod_ctrl = 4;
constexpr int mod_meta = 8;

// The BIOS tests Alt before Ctrl before Shift, so Ctrl-Alt-Up is Alt-Up; the gray keys ignore
// Shift.
std::optional<PcKey> with_modifiers(const Scans& key, int modifiers) {
    std::uint8_t code = key.plain;
    if (modifiers & (mod_alt | mod_meta)) {
        code = key.alt;
    } else if (modifiers & mod_ctrl) {
        code = key.ctrl;
    } else if (modifiers & mod_shift) {
        code = key.shift;
    }
    if (code == 0) return std::nullopt;
    return PcKey::extended(code);
}

constexpr Scans up{0x48, 0x48, 0x8D, 0x98};
constexpr Scans down{0x50, 0x50, 0x91, 0xA0};
constexpr Scans left{0x4B, 0x4B, 0x73, 0x9B};
constexpr Scans right{0x4D, 0x4D, 0x74, 0x9D};
constexpr Scans home{0x47, 0x47, 0x77, 0x97};
constexpr Scans end{0x4F, 0x4F, 0x75, 0x9F};
constexpr Scans page_up{0x49, 0x49, 0x84, 0x99};
constexpr Scans page_down{0x51, 0x51, 0x76, 0xA1};
constexpr Scans insert{0x52, 0x52, 0x92, 0xA2};
constexpr Scans del{0x53, 0x53, 0x93, 0xA3};
constexpr Scans back_tab{0x0F, 0x0F, 0x94, 0xA5};
constexpr Scans f11{0x85, 0x87, 0x89, 0x8B};
constexpr Scans f12{0x86, 0x88, 0x8A, 0x8C};

constexpr Scans function_key(int n) {  // F1 to F10
    const auto i = static_cast<std::uint8_t>(n - 1);
    return Scans{static_cast<std::uint8_t>(scan::f1 + i), static_cast<std::uint8_t>(scan::shift_f1 + i),
                 static_cast<std::uint8_t>(scan::ctrl_f1 + i), static_cast<std::uint8_t>(scan::alt_f1 + i)};
}

// A key named by the final byte of "ESC [ 1 ; m X" or "ESC O m X", with the modifiers the
// final byte itself implies (rxvt sends Shift-arrows as "ESC [ a", Ctrl-arrows as "ESC O a").
struct ByFinal {
    char final_byte;
    bool in_csi;
    bool in_ss3;
    Scans key;
    int implied = 0;
};
constexpr std::array by_final{
    ByFinal{'A', true, true, up},
    ByFinal{'B', true, true, down},
    ByFinal{'C', true, true, right},
    ByFinal{'D', true, true, left},
    ByFinal{'H', true, true, home},
    ByFinal{'F', true, true, end},
    ByFinal{'P', true, true, function_key(1)},
    ByFinal{'Q', true, true, function_key(2)},
    ByFinal{'R', true, true, function_key(3)},
    ByFinal{'S', true, true, function_key(4)},
    ByFinal{'Z', true, false, back_tab},
    ByFinal{'a', true, false, up, mod_shift},
    ByFinal{'b', true, false, down, mod_shift},
    ByFinal{'c', true, false, right, mod_shift},
    ByFinal{'d', true, false, left, mod_shift},
    ByFinal{'a', false, true, up, mod_ctrl},
    ByFinal{'b', false, true, down, mod_ctrl},
    ByFinal{'c', false, true, right, mod_ctrl},
    ByFinal{'d', false, true, left, mod_ctrl},
};

// A key named by the number of "ESC [ n ~" (or "ESC [ n ; m ~").
struct ByNumber {
    int number;
    Scans key;
    int implied = 0;
};
constexpr std::array by_number_common{
    ByNumber{1, home},   ByNumber{2, insert},  ByNumber{3, del},
    ByNumber{4, end},    ByNumber{5, page_up}, ByNumber{6, page_down},
    ByNumber{7, home},   ByNumber{8, end},     ByNumber{11, function_key(1)},
    ByNumber{12, function_key(2)},  ByNumber{13, function_key(3)},  ByNumber{14, function_key(4)},
    ByNumber{15, function_key(5)},  ByNumber{17, function_key(6)},  ByNumber{18, function_key(7)},
    ByNumber{19, function_key(8)},  ByNumber{20, function_key(9)},  ByNumber{21, function_key(10)},
    // F13 to F20 are the shifted F3 to F10 of the console and rxvt; xterm sends them for no
    // key a PC has, so reading them as shifted keys everywhere costs nothing.
    ByNumber{25, function_key(3), mod_shift}, ByNumber{26, function_key(4), mod_shift},
    ByNumber{28, function_key(5), mod_shift}, ByNumber{29, function_key(6), mod_shift},
    ByNumber{31, function_key(7), mod_shift}, ByNumber{32, function_key(8), mod_shift},
    ByNumber{33, function_key(9), mod_shift}, ByNumber{34, function_key(10), mod_shift},
};
constexpr std::array by_number_xterm{ByNumber{23, f11}, ByNumber{24, f12}};
constexpr std::array by_number_console{ByNumber{23, function_key(1), mod_shift},
                                       ByNumber{24, function_key(2), mod_shift}};

// Alt with a key other than a letter: ESC followed by what the key types.
struct AltKey {
    std::uint8_t byte;
    std::uint8_t scan;
};
constexpr std::array alt_keys{
    AltKey{'1', 0x78}, AltKey{'2', 0x79}, AltKey{'3', 0x7A}, AltKey{'4', 0x7B}, AltKey{'5', 0x7C},
    AltKey{'6', 0x7D}, AltKey{'7', 0x7E}, AltKey{'8', 0x7F}, AltKey{'9', 0x80}, AltKey{'0', 0x81},
    AltKey{'-', 0x82}, AltKey{'=', 0x83}, AltKey{'[', 0x1A}, AltKey{']', 0x1B}, AltKey{';', 0x27},
    AltKey{'\'', 0x28}, AltKey{'`', 0x29}, AltKey{'\\', 0x2B}, AltKey{',', 0x33}, AltKey{'.', 0x34},
    AltKey{'/', 0x35}, AltKey{0x7F, 0x0E}, AltKey{0x08, 0x0E}, AltKey{'\r', 0x1C}, AltKey{'\t', 0xA5},
};

std::optional<PcKey> alt_key(std::uint8_t byte) {
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
        return PcKey::extended(scan::alt_letter(static_cast<char>(byte)));
    }
    for (const auto& key : alt_keys) {
        if (key.byte == byte) return PcKey::extended(key.scan);
    }
    return std::nullopt;
}

// The numeric parameters of a sequence body ("5;5" -> {5, 5}, "" -> {}, ";5" -> {1, 5}), or
// nothing when the body holds anything else (private markers, intermediates).
std::optional<std::vector<int>> parameters(std::string_view body) {
    std::vector<int> values;
    if (body.empty()) return values;
    int value = -1;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 9999) return std::nullopt;
        } else if (c == ';') {
            values.push_back(value < 0 ? 1 : value);
            value = -1;
        } else {
            return std::nullopt;
        }
    }
    values.push_back(value < 0 ? 1 : value);
    return values;
}

bool is_final(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

TerminalFlavour flavour_of_term(std::string_view term) {
    if (term.starts_with("linux")) return TerminalFlavour::linux_console;
    if (term.starts_with("rxvt") || term.starts_with("Eterm")) return TerminalFlavour::rxvt;
    return TerminalFlavour::xterm;
}

KeyDecoder::KeyDecoder(TerminalFlavour flavour) : flavour_(flavour) {}

void KeyDecoder::feed(std::string_view bytes) {
    for (char c : bytes) feed(static_cast<std::uint8_t>(c));
}

void KeyDecoder::feed(std::uint8_t byte) {
    switch (state_) {
    case State::ground: in_ground(byte); break;
    case State::escape: in_escape(byte); break;
    case State::csi: in_csi(byte); break;
    case State::ss3: in_ss3(byte); break;
    case State::console_function: in_console_function(byte); break;
    case State::utf8:
    case State::alt_utf8: in_utf8(byte); break;
    }
}

std::optional<PcKey> KeyDecoder::take() {
    if (keys_.empty()) return std::nullopt;
    PcKey key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::time_out() {
    if (state_ == State::escape) {
        emit(PcKey::of_char(esc));
    } else if (state_ == State::ss3 && held_ == "\x1bO") {
        emit(PcKey::extended(scan::alt_letter('O')));
    } else if (state_ == State::csi && held_ == "\x1b[") {
        if (auto key = alt_key('[')) emit(*key);
    }
    reset();
}

void KeyDecoder::reset() {
    state_ = State::ground;
    held_.clear();
    held_overflow_ = false;
    continuation_left_ = 0;
}

void KeyDecoder::in_ground(std::uint8_t byte) {
    if (byte == esc) {
        state_ = State::escape;
        held_.assign(1, static_cast<char>(esc));
    } else if (byte == 0x00) {
        emit(PcKey::extended(0x03));  // Ctrl-@ (Ctrl-Space), as the PC reports Ctrl-2
    } else if (byte == 0x7F) {
        emit(PcKey::of_char(0x08));  // the Backspace key sends DEL; the PC reported 8
    } else if (byte < 0x80) {
        emit(PcKey::of_char(byte));
    } else {
        start_utf8(byte, State::utf8);
    }
}

void KeyDecoder::in_escape(std::uint8_t byte) {
    if (byte == '[') {
        state_ = State::csi;
        held_ += static_cast<char>(byte);
    } else if (byte == 'O') {
        state_ = State::ss3;
        held_ += static_cast<char>(byte);
    } else if (byte == esc) {
        // Esc pressed twice: the first one is complete, the second may start anything.
        emit(PcKey::of_char(esc));
    } else if (byte < 0x80) {
        if (auto key = alt_key(byte)) emit(*key);
        reset();
    } else {
        reset();
        start_utf8(byte, State::alt_utf8);  // Alt with a non-ASCII character: no PC key
    }
}

void KeyDecoder::in_csi(std::uint8_t byte) {
    if (held_ == "\x1b[" && byte == '[') {
        state_ = State::console_function;
        held_ += static_cast<char>(byte);
    } else if (is_final(byte) || byte == '$') {  // rxvt ends shifted keys with "$"
        held_ += static_cast<char>(byte);
        finish_sequence();
    } else if (byte >= 0x20 && byte <= 0x3F) {
        if (held_.size() < max_held) {
            held_ += static_cast<char>(byte);
        } else {
            held_overflow_ = true;
        }
    } else {
        abandon_and_refeed(byte);
    }
}

void KeyDecoder::in_ss3(std::uint8_t byte) {
    if ((byte >= '0' && byte <= '9') || byte == ';') {
        if (held_.size() < max_held) {
            held_ += static_cast<char>(byte);
        } else {
            held_overflow_ = true;
        }
    } else if (is_final(byte)) {
        held_ += static_cast<char>(byte);
        finish_sequence();
    } else {
        abandon_and_refeed(byte);
    }
}

void KeyDecoder::in_console_function(std::uint8_t byte) {
    if (is_final(byte)) {
        held_ += static_cast<char>(byte);
        finish_sequence();
    } else {
        abandon_and_refeed(byte);
    }
}

void KeyDecoder::start_utf8(std::uint8_t lead, State state) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        utf8_length_ = 2;
        code_point_ = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        utf8_length_ = 3;
        code_point_ = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        utf8_length_ = 4;
        code_point_ = lead & 0x07;
    } else {
        return;  // a stray continuation byte or a byte UTF-8 never uses
    }
    continuation_left_ = utf8_length_ - 1;
    state_ = state;
}

void KeyDecoder::in_utf8(std::uint8_t byte) {
    if ((byte & 0xC0) != 0x80) {
        abandon_and_refeed(byte);
        return;
    }
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--continuation_left_ > 0) return;

    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code_point_ >= least[utf8_length_] && code_point_ <= 0x10FFFF &&
                       !(code_point_ >= 0xD800 && code_point_ <= 0xDFFF);
    const bool typed = state_ == State::utf8;
    reset();
    if (!valid || !typed) return;
    if (auto byte437 = cp437::from_unicode(code_point_)) {
        if (*byte437 != 0) emit(PcKey::of_char(*byte437));
    }
}

void KeyDecoder::abandon_and_refeed(std::uint8_t byte) {
    // The unfinished sequence is swallowed; the byte that broke it is read afresh.
    reset();
    feed(byte);
}

void KeyDecoder::finish_sequence() {
    const std::string sequence = held_;
    const bool overflow = held_overflow_;
    reset();
    if (overflow || sequence.size() < 3) return;

    const char final_byte = sequence.back();
    if (sequence[1] == '[' && sequence[2] == '[') {  // the Linux console's F1 to F5
        if (final_byte >= 'A' && final_byte <= 'E') emit(PcKey::extended(function_key(final_byte - 'A' + 1).plain));
        return;
    }
    const bool csi = sequence[1] == '[';
    const auto params = parameters(std::string_view(sequence).substr(2, sequence.size() - 3));
    if (!params || params->size() > 2) return;

    const bool numbered = final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@';
    if (csi && numbered) {
        if (params->empty()) return;
        const int number = params->front();
        int modifiers = params->size() == 2 ? (*params)[1] - 1 : 0;
        if (final_byte == '$') modifiers |= mod_shift;
        if (final_byte == '^') modifiers |= mod_ctrl;
        if (final_byte == '@') modifiers |= mod_ctrl | mod_shift;
        const ByNumber* found = nullptr;
        for (const auto& entry : by_number_common) {
            if (entry.number == number) found = &entry;
        }
        if (flavour_ == TerminalFlavour::xterm) {
            for (const auto& entry : by_number_xterm) {
                if (entry.number == number) found = &entry;
            }
        } else if ((number == 23 || number == 24) && final_byte == '$') {
            // rxvt's Shift-F11 and Shift-F12; the plain "~" form is its Shift-F1 and Shift-F2.
            found = &by_number_xterm[number - 23];
        } else {
            for (const auto& entry : by_number_console) {
                if (entry.number == number) found = &entry;
            }
        }
        if (found == nullptr || modifiers < 0) return;
        if (auto key = with_modifiers(found->key, modifiers | found->implied)) emit(*key);
        return;
    }

    // "ESC [ X", "ESC [ 1 ; m X", "ESC O X", "ESC O m X" (old xterm) and "ESC O 1 ; m X".
    int modifiers = 0;
    if (params->size() == 2) {
        modifiers = (*params)[1] - 1;
    } else if (params->size() == 1) {
        modifiers = params->front() - 1;
    }
    if (modifiers < 0) return;
    for (const auto& entry : by_final) {
        if (entry.final_byte == final_byte && (csi ? entry.in_csi : entry.in_ss3)) {
            if (auto key = with_modifiers(entry.key, modifiers | entry.implied)) emit(*key);
            return;
        }
    }
}

}  // namespace orby
