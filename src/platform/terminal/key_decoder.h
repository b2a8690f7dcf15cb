// Turns the bytes a terminal sends into the keys a PC keyboard would have reported.
//
// The decoder is incremental: bytes arrive in whatever pieces read() returns, and a key split
// across two reads still comes out whole. An escape sequence is cut out by its grammar (CSI,
// SS3, the Linux console's "ESC [ [ x", ESC with one character for Alt) and then looked up in
// tables; a sequence the tables do not know is swallowed whole, so no stray "[" or "A" ever
// reaches ORBY as typed text. UTF-8 characters become code page 437; one the code page cannot
// hold is dropped whole.
//
// A lone Esc cannot be told from the start of a sequence by its bytes alone. The decoder holds
// it and says so (`awaiting_more`); the terminal calls `time_out` when no byte followed within
// a short delay, and the held Esc comes out as the Esc key.
#pragma once

#include "platform/terminal/pc_key.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace orby {

// The families of terminals whose function-key sequences disagree. They differ only in
// "ESC [ 23 ~" and "ESC [ 24 ~": F11 and F12 on xterm and its kin (tmux, screen), Shift-F1 and
// Shift-F2 on the Linux console and rxvt.
enum class TerminalFlavour { xterm, rxvt, linux_console };

// The flavour for a TERM value: "linux*" is the console, "rxvt*" (and "Eterm*") rxvt, anything
// else xterm.
TerminalFlavour flavour_of_term(std::string_view term);

class KeyDecoder {
public:
    explicit KeyDecoder(TerminalFlavour flavour = TerminalFlavour::xterm);

    void feed(std::string_view bytes);
    void feed(std::uint8_t byte);

    // The oldest decoded key not yet taken.
    std::optional<PcKey> take();

    // An Esc, an unfinished escape sequence or an unfinished UTF-8 character is held.
    bool awaiting_more() const { return state_ != State::ground; }

    // No byte followed the held ones in time: a lone Esc becomes the Esc key, ESC with "O"
    // becomes Alt-O and ESC with "[" Alt-[ (a user typing Alt with that key), anything else
    // held is dropped.
    void time_out();

private:
    enum class State { ground, escape, csi, ss3, console_function, utf8, alt_utf8 };

    void in_ground(std::uint8_t byte);
    void in_escape(std::uint8_t byte);
    void in_csi(std::uint8_t byte);
    void in_ss3(std::uint8_t byte);
    void in_console_function(std::uint8_t byte);
    void in_utf8(std::uint8_t byte);
    void start_utf8(std::uint8_t lead, State state);
    void finish_sequence();
    void abandon_and_refeed(std::uint8_t byte);
    void emit(PcKey key) { keys_.push_back(key); }
    void reset();

    TerminalFlavour flavour_;
    State state_ = State::ground;
    std::string held_;            // bytes of the unfinished sequence, ESC included
    bool held_overflow_ = false;  // an absurdly long sequence is still cut out, never stored
    char32_t code_point_ = 0;     // the UTF-8 character being assembled
    int continuation_left_ = 0;
    int utf8_length_ = 0;
    std::deque<PcKey> keys_;
};

}  // namespace orby
