// Driving a private tmux server: commands are run without a shell, the pane read back.
#include "tmux_session.h"

#include "platform/base/cp437.h"

#include <atomic>
#include <cstring>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace orby::testing {
namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs a program with its arguments and the given environment, collecting standard output
// and standard error.
Outcome run(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    // One pipe serves both standard output and standard error, so the two streams arrive
    // interleaved in the order the child wrote them.
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
    // Both original pipe descriptors are closed in the child after the dup2 steps; the parent also
    // closes its write end after spawning, so the read loop below gets end of file once the
    // child's copies of descriptors 1 and 2 close.
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    std::vector<char*> args;
    // posix_spawnp takes non-const char pointers; the strings in argv and environment outlive the
    // call, so the pointers stay valid.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for the program named by args[0], and the child gets only the
    // given environment, not this process's.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    Outcome outcome;
    // When spawning fails there is no child to wait for: status stays -1 and output carries the
    // strerror text instead of program output.
    if (spawned != 0) {
        ::close(pipe_fds[0]);
        outcome.output = std::strerror(spawned);
        return outcome;
    }
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) outcome.output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe_fds[0]);
    // The pipe is drained before waiting; waiting first could leave the child blocked on a full
    // pipe and the parent blocked in waitpid.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal reports -1, the same status as a failed spawn.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The caller's environment, made independent of the terminal the tests happen to run in.
std::vector<std::string> tmux_environment() {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // TMUX and TMUX_PANE are dropped so a run from inside another tmux session does not carry
        // that session's variables; LANG and LC_ALL are replaced by the single LC_ALL=C.UTF-8
        // added below, so every run gets the same UTF-8 locale; ORBY_HOME is dropped too.
        if (entry.starts_with("TMUX=") || entry.starts_with("TMUX_PANE=") || entry.starts_with("LC_ALL=") ||
            entry.starts_with("LANG=") || entry.starts_with("ORBY_HOME=")) {
            continue;
        }
        environment.push_back(entry);
    }
    environment.push_back("LC_ALL=C.UTF-8");
    return environment;
}

// A final newline adds no empty line: "a\n\nb" gives {"a", "", "b"}, "a\n" gives {"a"}, and empty
// text gives no lines.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// One line of UTF-8 as code page 437, a character the code page lacks as '?'.
std::string to_cp437(const std::string& line) {
    std::string out;
    std::size_t at = 0;
    while (at < line.size()) {
        const auto lead = static_cast<unsigned char>(line[at]);
        // The sequence length comes from the lead byte alone; substr clamps a sequence cut short
        // at the end of the line.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        auto converted = cp437::from_utf8(line.substr(at, length));
        // A character is kept only when it converts to exactly one byte, so each character fills
        // one column; UTF-8 "é" (C3 A9) becomes 0x82.
        out += converted && converted->size() == 1 ? *converted : std::string("?");
        at += length;
    }
    return out;
}

// Applies one SGR sequence's parameters ("1;38;5;11;44") to a style.
void apply_sgr(const std::string& parameters, PaneStyle& style) {
    std::vector<int> codes;
    std::size_t at = 0;
    do {
        const std::size_t end = std::min(parameters.find(';', at), parameters.size());
        // An empty field counts as 0, so "" gives {0} (a full reset) and "1;;4" gives {1, 0, 4}.
        codes.push_back(end > at ? std::stoi(parameters.substr(at, end - at)) : 0);
        at = end + 1;
    } while (at <= parameters.size());
    // Codes apply left to right, so "0;1" resets the style and then sets bold.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (code == 0) style = PaneStyle{};
        else if (code == 1) style.bold = true;
        else if (code == 5) style.blink = true;
        else if (code == 7) style.reverse = true;
        else if (code == 22) style.bold = false;
        else if (code == 25) style.blink = false;
        else if (code == 27) style.reverse = false;
        else if (code >= 30 && code <= 37) style.foreground = code - 30;
        else if (code == 39) style.foreground = -1;
        else if (code >= 40 && code <= 47) style.background = code - 40;
        else if (code == 49) style.background = -1;
        else if (code >= 90 && code <= 97) style.foreground = code - 90 + 8;
        else if (code >= 100 && code <= 107) style.background = code - 100 + 8;
        else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (code == 38 ? style.foreground : style.background) = codes[i + 2];
            // Skips the 5 and n already consumed.
            i += 2;
        }
    }
}

}  // namespace

bool TmuxSession::available() { return run({"tmux", "-V"}, tmux_environment()).status == 0; }

TmuxSession::TmuxSession(const std::string& term, int columns, int rows, const std::vector<std::string>& environment)
    : columns_(columns) {
    // The process id plus a counter shared by every session in the process gives each session its
    // own server socket name.
    static std::atomic<int> sessions{0};
    socket_ = "orby-test-" + std::to_string(::getpid()) + "-" + std::to_string(sessions++);
    // The pane runs env, which sets TERM and PS1 and then the caller's entries in order before
    // starting /bin/sh; env applies assignments left to right, so a caller entry with the same
    // name overrides TERM or PS1.
    std::vector<std::string> command{"new-session", "-d", "-s", "main", "-x", std::to_string(columns),
                                     "-y", std::to_string(rows), "env", "TERM=" + term, "PS1=READY$ "};
    command.insert(command.end(), environment.begin(), environment.end());
    command.push_back("/bin/sh");
    run_tmux(command);
    // The socket path is read while the server is alive so the destructor can remove the file.
    socket_path_ = pane_format("#{socket_path}");
    // The session counts as ready only when the first row begins with the prompt; after the
    // default 15 seconds the constructor throws with the screen attached.
    if (!wait_until([](const std::vector<std::string>& lines) {
            return !lines.empty() && lines.front().starts_with("READY$");
        })) {
        throw std::runtime_error("the shell in tmux did not start:\n" + dump());
    }
}

TmuxSession::~TmuxSession() {
    // Plain run rather than run_tmux, so a server that is already gone does not make the
    // destructor throw.
    run(tmux_command({"kill-server"}), tmux_environment());
    if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
}

std::vector<std::string> TmuxSession::tmux_command(std::vector<std::string> arguments) const {
    // -u forces UTF-8, -f /dev/null keeps any user configuration out, and -L selects this
    // session's private server.
    arguments.insert(arguments.begin(), {"tmux", "-u", "-f", "/dev/null", "-L", socket_});
    return arguments;
}

std::string TmuxSession::run_tmux(const std::vector<std::string>& arguments) const {
    const Outcome outcome = run(tmux_command(arguments), tmux_environment());
    // Any non-zero exit throws, naming the tmux subcommand and including its combined output.
    if (outcome.status != 0) throw std::runtime_error("tmux " + arguments.front() + " failed: " + outcome.output);
    return outcome.output;
}

// -l makes tmux send the text as characters, so typing "Enter" types five letters rather than
// pressing the key.
void TmuxSession::type(const std::string& text) { run_tmux({"send-keys", "-t", "main", "-l", text}); }

void TmuxSession::press(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments{"send-keys", "-t", "main"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    run_tmux(arguments);
}

void TmuxSession::resize(int columns, int rows) {
    run_tmux({"resize-window", "-t", "main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
    // Only the width is kept, because screen and styles pad to it; rows are not stored.
    columns_ = columns;
}

std::vector<std::string> TmuxSession::screen() const {
    auto lines = split_lines(run_tmux({"capture-pane", "-p", "-t", "main"}));
    for (auto& line : lines) {
        line = to_cp437(line);
        // Capture drops blanks at the end of a line, and this padding restores them; lines already
        // at or beyond the width are left as they are.
        if (static_cast<int>(line.size()) < columns_) line.resize(static_cast<std::size_t>(columns_), ' ');
    }
    return lines;
}

std::vector<std::vector<PaneStyle>> TmuxSession::styles() const {
    // tmux writes a sequence only where the style changes, carrying it on from line to line.
    // -N keeps the blanks at the end of a line, which may well be coloured.
    const std::string capture = run_tmux({"capture-pane", "-e", "-N", "-p", "-t", "main"});
    // Starts with one row so cells before the first newline have a row to go in.
    std::vector<std::vector<PaneStyle>> rows(1);
    PaneStyle style;
    std::size_t at = 0;
    while (at < capture.size()) {
        const auto byte = static_cast<unsigned char>(capture[at]);
        if (byte == '\n') {
            rows.emplace_back();
            ++at;
        } else if (byte == 0x1B && at + 1 < capture.size() && capture[at + 1] == '[') {
            const std::size_t end = capture.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
                                                          at + 2);
            // An unterminated sequence ends parsing, keeping the rows collected so far.
            if (end == std::string::npos) break;
            // Only SGR sequences (final byte 'm') change the style; every other sequence is
            // skipped.
            if (capture[end] == 'm') apply_sgr(capture.substr(at + 2, end - at - 2), style);
            at = end + 1;
        } else {
            // Each character takes one cell in the current style, and its whole UTF-8 sequence is
            // skipped, using the same lead-byte rule as to_cp437.
            rows.back().push_back(style);
            at += byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        }
    }
    for (auto& row : rows)
        if (static_cast<int>(row.size()) < columns_) row.resize(static_cast<std::size_t>(columns_));
    return rows;
}

std::string TmuxSession::pane_format(const std::string& format) const {
    auto output = run_tmux({"display-message", "-p", "-t", "main", format});
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

bool TmuxSession::wait_until(const std::function<bool(const std::vector<std::string>&)>& holds,
                             std::chrono::milliseconds timeout) const {
    // A steady clock keeps wall-clock changes from shortening or stretching the wait; the
    // predicate is tested before the deadline, so even a zero timeout gets one look at the screen.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (holds(screen())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string TmuxSession::dump() const {
    std::string out;
    // The raw UTF-8 capture is used here instead of screen(); the "|" before each line makes
    // leading blanks and empty lines visible in a failure message.
    for (const auto& line : split_lines(run_tmux({"capture-pane", "-p", "-t", "main"}))) out += "|" + line + "\n";
    return out;
}

}  // namespace orby::testing
