// Hands the terminal back when the process ends without unwinding (a termination or crash
// signal, std::exit), and turns SIGWINCH and SIGCONT into something poll() can wait for.
//
// A signal handler can reach only process-wide data, so this is the one place in ORBY with
// such state: a fixed record of the tty, its original modes and the bytes that leave the
// alternate screen. The handler uses only async-signal-safe calls (write, tcsetattr, raise).
#pragma once

#include <csignal>
#include <string>
#include <termios.h>
#include <vector>

namespace orby {

class TerminalSignals {
public:
    // Installs the handlers; nothing is restored until `arm`. Raises PlatformError when
    // another TerminalSignals exists, since only one terminal can be handed back.
    TerminalSignals(int input_fd, int output_fd, const termios& original_modes, int error_number);
    // Disarms and puts the previous handlers back.
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // From now on a fatal signal or std::exit writes `restore_bytes` to the output tty and
    // sets the original modes on the input tty before the process ends.
    void arm(const std::string& restore_bytes);
    // The orderly restore has taken over; the handlers only pass signals on.
    void disarm();

    // Readable when the terminal has been resized since the last `take_resize`.
    int resize_fd() const { return resize_read_fd_; }
    // Whether a resize (or a resume after a stop) arrived since the last call; empties the
    // pipe. Without one it makes no system call, so it costs nothing per key.
    bool take_resize();

private:
    struct Saved {
        int signal;
        struct sigaction action;
    };
    std::vector<Saved> previous_;
    int resize_read_fd_ = -1;
};

// Blocks SIGTERM, SIGHUP, SIGINT, SIGQUIT and SIGWINCH for its lifetime, so that taking the terminal
// over or handing it back is never cut in half; a signal that came meanwhile is delivered at
// the end.
class TerminationSignalsBlocked {
public:
    TerminationSignalsBlocked();
    ~TerminationSignalsBlocked();
    TerminationSignalsBlocked(const TerminationSignalsBlocked&) = delete;
    TerminationSignalsBlocked& operator=(const TerminationSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

}  // namespace orby
