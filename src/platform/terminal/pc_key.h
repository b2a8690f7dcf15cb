// A key as a PC keyboard reports it: a character (1 to 255, code page 437) or an extended
// key (a zero byte, then its scan code). Terminal input is turned into these before the key
// reader matches them against the binding table.
#pragma once

#include <cstdint>

namespace orby {

struct PcKey {
    std::uint8_t character = 0;  // 0 marks an extended key
    std::uint8_t scan = 0;       // scan code of an extended key

    static constexpr PcKey of_char(std::uint8_t c) { return PcKey{c, 0}; }
    static constexpr PcKey extended(std::uint8_t scan_code) { return PcKey{0, scan_code}; }
    constexpr bool is_extended() const { return character == 0; }
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

// Scan codes of the extended keys ORBY's terminals can deliver.
namespace scan {
inline constexpr std::uint8_t shift_tab = 0x0F;
inline constexpr std::uint8_t f1 = 0x3B;  // F1 to F10 are 0x3B to 0x44
inline constexpr std::uint8_t f10 = 0x44;
inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t page_up = 0x49;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t page_down = 0x51;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;
inline constexpr std::uint8_t shift_f1 = 0x54;  // Shift-F1 to Shift-F10 are 0x54 to 0x5D
inline constexpr std::uint8_t ctrl_f1 = 0x5E;   // Ctrl-F1 to Ctrl-F10 are 0x5E to 0x67
inline constexpr std::uint8_t alt_f1 = 0x68;    // Alt-F1 to Alt-F10 are 0x68 to 0x71
inline constexpr std::uint8_t ctrl_left = 0x73;
inline constexpr std::uint8_t ctrl_right = 0x74;
inline constexpr std::uint8_t ctrl_end = 0x75;
inline constexpr std::uint8_t ctrl_page_down = 0x76;
inline constexpr std::uint8_t ctrl_home = 0x77;
inline constexpr std::uint8_t ctrl_page_up = 0x84;
inline constexpr std::uint8_t f11 = 0x85;
inline constexpr std::uint8_t f12 = 0x86;
inline constexpr std::uint8_t ctrl_up = 0x8D;
inline constexpr std::uint8_t ctrl_down = 0x91;
inline constexpr std::uint8_t ctrl_insert = 0x92;
inline constexpr std::uint8_t ctrl_delete = 0x93;
// Alt with a letter: the scan code of the letter's key (Alt-Q 0x10 ... Alt-M 0x32).
std::uint8_t alt_letter(char letter);
}  // namespace scan

}  // namespace orby
