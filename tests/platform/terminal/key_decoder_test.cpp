// The terminal key decoder: byte sequences of xterm, tmux, screen, rxvt and the Linux console
// and the PC keys they must give.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orby {

// Lets googletest print a key in a failed comparison: an extended key by its scan code in hex, any
// other by its character code in decimal; std::dec puts the stream back to decimal afterwards.
void PrintTo(const PcKey& key, std::ostream* out) {
    if (key.is_extended()) {
        *out << "scan 0x" << std::hex << int{key.scan} << std::dec;
    } else {
        *out << "char " << int{key.character};
    }
}

namespace {

// A step that stands for "no byte came within the Esc delay" rather than for bytes.
const std::string timeout = "<timeout>";

// One scenario: steps fed in order, the keys expected from them all, the TERM the decoder is built
// for, and whether input is still held at the end.
struct Case {
    const char* name;
    std::vector<std::string> steps;  // each fed in one call, as one read() would deliver it
    std::vector<PcKey> expected;
    const char* term = "xterm-256color";  // the TERM the bytes come from
    bool still_held = false;  // an Esc or partial sequence is expected to be held at the end
};

// Both helpers cast to uint8_t, so a value above 255 would wrap; the literal codes in the table
// all lie in 0 to 255.
PcKey ch(int c) { return PcKey::of_char(static_cast<std::uint8_t>(c)); }
PcKey ext(int s) { return PcKey::extended(static_cast<std::uint8_t>(s)); }

// Esc comes out as the plain character 27, not as an extended key.
const auto esc_key = ch(27);
const auto up = ext(scan::up);
const auto down = ext(scan::down);
const auto left = ext(scan::left);
const auto right = ext(scan::right);
const auto home = ext(scan::home);
const auto end = ext(scan::end);
const auto shift_f1 = ext(scan::shift_f1);
// Given as a case's term, these TERM values are passed to flavour_of_term in run.
constexpr auto linux_console = "linux";
constexpr auto rxvt = "rxvt-unicode-256color";

// A case that names no TERM decodes as xterm-256color and expects nothing held; the lone-Esc case
// must name a term, here plain xterm, to reach still_held, which follows it in the aggregate.
// Timeout steps let cases such as Alt-O against the SS3 prefix be decided without a real wait.
const std::vector<Case> cases = {
    // Typed characters and control keys.
    {"printable", {"aZ~ 1"}, {ch('a'), ch('Z'), ch('~'), ch(' '), ch('1')}},
    {"control keys are themselves, flow control and signals included",
     {"\x01\x1a\r\t\x03\x11\x13\x1a\x08"},
     {ch(1), ch(26), ch(13), ch(9), ch(3), ch(17), ch(19), ch(26), ch(8)}},
    {"backspace sends DEL, the PC reported 8", {"\x7f"}, {ch(8)}},
    {"Ctrl-Space is the PC's Ctrl-2", {std::string(1, '\0')}, {ext(0x03)}},
    {"UTF-8 to code page 437", {"\xc3\xa9\xc3\xbc\xc2\xbd\xe2\x94\x80\xc3\x9f"},
     {ch(0x82), ch(0x81), ch(0xAB), ch(0xC4), ch(0xE1)}},
    {"a character the code page lacks is dropped whole", {"a\xe2\x82\xac" "b\xf0\x9f\x98\x80" "c"},
     {ch('a'), ch('b'), ch('c')}},
    {"UTF-8 split over reads", {"\xc3", "\xa9", "\xe2\x94", "\x80"}, {ch(0x82), ch(0xC4)}},
    {"malformed UTF-8 is dropped, the next byte kept",
     {"\xa9x\xc0\xafx\xc3x\xed\xa0\x80x\xffx"}, {ch('x'), ch('x'), ch('x'), ch('x'), ch('x')}},
    {"unfinished UTF-8 dropped at the time-out", {"\xc3", timeout, "x"}, {ch('x')}},

    // Esc must not wait for another key, and must not swallow one.
    {"lone Esc is held until the time-out", {"\x1b"}, {}, "xterm", true},
    {"lone Esc after the time-out", {"\x1b", timeout}, {esc_key}},
    {"Esc twice", {"\x1b\x1b", timeout}, {esc_key, esc_key}},
    {"Esc then an arrow", {"\x1b\x1b[A"}, {esc_key, up}},
    {"Esc, time-out, letter", {"\x1b", timeout, "q"}, {esc_key, ch('q')}},

    // Cursor keys in normal and application mode, with modifiers.
    {"arrows, CSI", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {up, down, right, left}},
    {"arrows, SS3", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, {up, down, right, left}},
    {"Ctrl-arrows, xterm", {"\x1b[1;5A\x1b[1;5B\x1b[1;5C\x1b[1;5D"},
     {ext(scan::ctrl_up), ext(scan::ctrl_down), ext(scan::ctrl_right), ext(scan::ctrl_left)}},
    {"Shift-arrows are arrows, as on the PC", {"\x1b[1;2A\x1b[1;2D\x1b[a\x1b[d"}, {up, left, up, left}},
    {"Ctrl-arrows, rxvt", {"\x1bOa\x1bOc"}, {ext(scan::ctrl_up), ext(scan::ctrl_right)}, rxvt},
    {"Alt-Up, Ctrl-Alt-Up", {"\x1b[1;3A\x1b[1;7A"}, {ext(0x98), ext(0x98)}},

    // Paging, Home/End, Ins/Del.
    {"PgUp PgDn", {"\x1b[5~\x1b[6~"}, {ext(scan::page_up), ext(scan::page_down)}},
    {"Ctrl-PgUp Ctrl-PgDn, xterm and rxvt", {"\x1b[5;5~\x1b[6;5~\x1b[5^\x1b[6^"},
     {ext(scan::ctrl_page_up), ext(scan::ctrl_page_down), ext(scan::ctrl_page_up), ext(scan::ctrl_page_down)}},
    {"Home and End in every form", {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1bOH\x1bOF"},
     {home, end, home, end, home, end, home, end}},
    {"Ctrl-Home Ctrl-End", {"\x1b[1;5H\x1b[1;5F\x1b[7^"},
     {ext(scan::ctrl_home), ext(scan::ctrl_end), ext(scan::ctrl_home)}},
    {"Ins Del Ctrl-Del", {"\x1b[2~\x1b[3~\x1b[3;5~"},
     {ext(scan::insert), ext(scan::del), ext(scan::ctrl_delete)}},
    {"Shift-Tab", {"\x1b[Z"}, {ext(scan::shift_tab)}},

    // Function keys.
    {"F1-F4, SS3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {ext(0x3B), ext(0x3C), ext(0x3D), ext(0x3E)}},
    {"F1-F4, vt220", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~"}, {ext(0x3B), ext(0x3C), ext(0x3D), ext(0x3E)}},
    {"F5-F10", {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
     {ext(0x3F), ext(0x40), ext(0x41), ext(0x42), ext(0x43), ext(0x44)}},
    {"F11 F12, xterm", {"\x1b[23~\x1b[24~"}, {ext(scan::f11), ext(scan::f12)}},
    {"F11 F12, tmux", {"\x1b[23~\x1b[24~"}, {ext(scan::f11), ext(scan::f12)}, "tmux-256color"},
    {"F11 F12, screen", {"\x1b[23~\x1b[24~"}, {ext(scan::f11), ext(scan::f12)}, "screen.xterm-256color"},
    {"F1-F5, Linux console", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
     {ext(0x3B), ext(0x3C), ext(0x3D), ext(0x3E), ext(0x3F)}, linux_console},
    {"Shift-F1, xterm forms", {"\x1b[1;2P\x1b[11;2~\x1bO2P\x1bO1;2P"}, {shift_f1, shift_f1, shift_f1, shift_f1}},
    {"Shift-F1 F2 F3 F10, console", {"\x1b[23~\x1b[24~\x1b[25~\x1b[34~"},
     {shift_f1, ext(0x55), ext(0x56), ext(0x5D)}, linux_console},
    {"Shift-F1, rxvt; its Shift-F11", {"\x1b[23~\x1b[23$"}, {shift_f1, ext(0x87)}, rxvt},
    {"Ctrl-F1 Alt-F1 Shift-F10", {"\x1b[1;5P\x1b[1;3P\x1b[21;2~"},
     {ext(scan::ctrl_f1), ext(scan::alt_f1), ext(0x5D)}},

    // Alt with a key.
    {"Alt-letters", {"\x1bq\x1bx\x1bM\x1b" "a"}, {ext(0x10), ext(0x2D), ext(0x32), ext(0x1E)}},
    {"Alt-digit and Alt-Backspace", {"\x1b" "1\x1b" "0\x1b\x7f"}, {ext(0x78), ext(0x81), ext(0x0E)}},
    {"Alt-O is told from SS3 by the time-out", {"\x1bO", timeout}, {ext(0x18)}},
    {"Alt-[ likewise", {"\x1b[", timeout, "x"}, {ext(0x1A), ch('x')}},

    // Nothing unknown leaks as typed text.
    {"unknown sequences are swallowed whole",
     {"\x1b[200~x\x1b[?1;2cx\x1b[<0;1;2Mx\x1b[1;2;3Ax\x1b[1;5Xx\x1bO;;Zx\x1b\x01x\x1b\xc3\xa9x\x1b[Ex"},
     {ch('x'), ch('x'), ch('x'), ch('x'), ch('x'), ch('x'), ch('x'), ch('x'), ch('x')}},
    {"an endless sequence is cut out, not stored", {"\x1b[" + std::string(300, '9') + "~x"}, {ch('x')}},
    {"unfinished sequence dropped at the time-out", {"\x1b[5;", timeout, "x"}, {ch('x')}},
    {"an Esc breaks a sequence and starts its own", {"\x1b[1;\x1b[A"}, {up}},
    {"a control byte breaks a sequence and is kept", {"\x1b[5\x03"}, {ch(3)}},
    {"sequence split over reads", {"\x1b", "[", "5;5", "~"}, {ext(scan::ctrl_page_up)}},
};

// Decodes one case with a decoder of its TERM's flavour, feeding each step whole or one byte per
// feed call; a timeout step calls time_out instead. Keys are drained after every step, so keys
// released by a time-out keep their place between those before and after it.
std::vector<PcKey> run(const Case& c, bool byte_by_byte) {
    KeyDecoder decoder(flavour_of_term(c.term));
    std::vector<PcKey> keys;
    for (const auto& step : c.steps) {
        if (step == timeout) {
            decoder.time_out();
        } else if (byte_by_byte) {
            for (char byte : step) decoder.feed(static_cast<std::uint8_t>(byte));
        } else {
            decoder.feed(step);
        }
        while (auto key = decoder.take()) keys.push_back(*key);
    }
    // An EXPECT, not an ASSERT, so a wrong held state is reported while the keys are still
    // returned and compared by the caller.
    EXPECT_EQ(decoder.awaiting_more(), c.still_held) << c.name;
    return keys;
}

// Runs every case twice; take is drained only at step ends, so the two runs differ only in how
// many feed calls carry the bytes.
TEST(KeyDecoder, TableOfSequences) {
    for (const auto& c : cases) {
        // Puts the case name on every failure inside this iteration, including the held-state
        // check inside run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c, false), c.expected);
        // However read() splits the input, the keys are the same.
        EXPECT_EQ(run(c, true), c.expected);
    }
}

}  // namespace
}  // namespace orby
