// A private tmux server with one pane running /bin/sh: the real terminal the terminal
// scenarios type into and read back.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace orby::testing {

// How tmux drew one cell: ANSI colour numbers (0 to 255, bright colours 8 to 15), -1 for the
// terminal's default colour.
struct PaneStyle {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const PaneStyle&, const PaneStyle&) = default;
};

class TmuxSession {
public:
    // Whether the tmux program can be run at all.
    static bool available();

    // A detached session on a socket of its own, `columns` x `rows`, running /bin/sh with the
    // prompt "READY$ ", TERM set to `term`, the `environment` entries ("NAME=value") added, and
    // UTF-8 output. Waits for the first prompt.
    TmuxSession(const std::string& term, int columns, int rows, const std::vector<std::string>& environment = {});
    ~TmuxSession();  // kills the server, and with it everything started in the pane
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Types text literally, then nothing else.
    void type(const std::string& text);
    // Presses keys by tmux's names ("Enter", "Escape", "Up", "Y", "C-PageUp", "S-F1").
    void press(const std::vector<std::string>& keys);
    void resize(int columns, int rows);

    // The visible rows as code page 437 text, one byte a column, padded to the pane's width
    // (characters the code page lacks read as '?').
    std::vector<std::string> screen() const;
    // The style of every cell of the visible rows (row, then column), read from tmux's capture
    // with its escape sequences: what the terminal was told to draw, not what ORBY meant.
    std::vector<std::vector<PaneStyle>> styles() const;
    // A tmux format of the pane, e.g. "#{alternate_on}" or "#{cursor_flag}".
    std::string pane_format(const std::string& format) const;
    bool alternate_screen() const { return pane_format("#{alternate_on}") == "1"; }

    // Polls the screen until `holds` is true. False when `timeout` passes first.
    bool wait_until(const std::function<bool(const std::vector<std::string>&)>& holds,
                    std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;
    // The screen as one printable block, for failure messages.
    std::string dump() const;

private:
    std::vector<std::string> tmux_command(std::vector<std::string> arguments) const;
    std::string run_tmux(const std::vector<std::string>& arguments) const;

    std::string socket_;
    std::string socket_path_;  // tmux leaves the socket file behind when its server is killed
    int columns_;
};

}  // namespace orby::testing
