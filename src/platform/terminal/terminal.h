// The real-terminal back-end: draws the screen model with ncursesw and reads keys from the tty.
//
// Creating a Terminal takes the terminal over (UTF-8 locale, raw input, alternate screen, the
// sixteen PC colours); `restore` or the destructor hands it back exactly as it was found. It
// is also handed back when the process ends by SIGTERM, SIGHUP, SIGINT, SIGQUIT, a crash signal
// (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) or std::exit: the signal then takes its default
// course. At most one Terminal exists at a time. The curses header stays inside terminal.cpp.
#pragma once

#include "platform/base/platform_error.h"
#include "platform/terminal/terminal_io.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace orby {

class Terminal : public KeySource, public Display {
public:
    // Number of the PlatformError raised when there is no usable terminal (standard input or
    // output is not a tty, TERM names no known terminal, a second Terminal is made) or the
    // terminal goes away while ORBY reads it.
    static constexpr int no_terminal_error = message::no_terminal;

    struct Options {
        int input_fd = 0;   // the tty keys are read from
        int output_fd = 1;  // the tty drawn on
        std::string term;   // terminal type; empty: $TERM
        // How long a lone Esc waits for a following byte before it counts as the Esc key.
        // $ESCDELAY (milliseconds), as curses programs know it, overrides the default.
        std::chrono::milliseconds escape_delay{25};
    };

    Terminal();  // standard input and output, $TERM
    explicit Terminal(const Options& options);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Waits at most `wait` for a key; a terminal resize seen meanwhile is redrawn at once.
    std::optional<PcKey> next_key(std::chrono::milliseconds wait) override;
    // Sends the cells that changed since the last call and places or hides the cursor. In a
    // terminal smaller than the screen a notice asking for a larger one is shown instead.
    void present(const Screen& screen) override;
    // The terminal's size when the Terminal was made (rows, columns).
    std::pair<int, int> size() const override;

    // Leaves the alternate screen, shows the cursor and puts the tty modes, the signal
    // handlers and the locale back. Idempotent; call it before reporting a fatal error so that
    // the report lands on a sane terminal. Afterwards present and next_key do nothing.
    void restore();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace orby
