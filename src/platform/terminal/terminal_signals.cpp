// The emergency restore of the terminal and the SIGWINCH pipe.
#include "platform/terminal/terminal_signals.h"

#include "platform/base/platform_error.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orby {
namespace {

constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Everything the handlers need, fixed in size so that nothing is allocated in them.
struct EmergencyRecord {
    std::atomic<bool> in_use{false};  // a TerminalSignals exists
    std::atomic<bool> armed{false};   // the terminal is ours and must be handed back
    bool exit_hook_registered = false;
    int input_fd = -1;
    int output_fd = -1;
    int resize_write_fd = -1;
    // Set with every byte written to the pipe, so that the pipe is read only when it holds one.
    std::atomic<bool> resize_pending{false};
    termios original{};
    char bytes[512] = {};
    std::size_t length = 0;
};
static_assert(std::atomic<bool>::is_always_lock_free, "the handlers rely on lock-free flags");

EmergencyRecord record;

void emergency_restore() {
    if (!record.armed.exchange(false)) return;
    const char* at = record.bytes;
    std::size_t left = record.length;
    while (left > 0) {
        const ssize_t written = ::write(record.output_fd, at, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    ::tcsetattr(record.input_fd, TCSADRAIN, &record.original);
}

extern "C" void on_fatal_signal(int signal_number) {
    emergency_restore();
    // The handler was installed with SA_RESETHAND, so the default action is back in place:
    // the process ends (or dumps core) exactly as it would have without ORBY's handler.
    ::raise(signal_number);
}

extern "C" void on_resize_signal(int) {
    const int saved_errno = errno;
    if (record.resize_write_fd >= 0) {
        record.resize_pending = true;
        const char byte = 'w';
        [[maybe_unused]] const ssize_t ignored = ::write(record.resize_write_fd, &byte, 1);
    }
    errno = saved_errno;
}

extern "C" void on_exit_hook() { emergency_restore(); }

}  // namespace

TerminalSignals::TerminalSignals(int input_fd, int output_fd, const termios& original_modes,
                                 int error_number) {
    if (record.in_use.exchange(true)) throw PlatformError(error_number, "the terminal is already in use");
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        record.in_use = false;
        throw PlatformError(error_number, std::string("cannot create the resize pipe: ") + std::strerror(errno));
    }
    resize_read_fd_ = fds[0];
    record.resize_write_fd = fds[1];
    record.input_fd = input_fd;
    record.output_fd = output_fd;
    record.original = original_modes;
    record.length = 0;

    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_fatal_signal;
    action.sa_flags = SA_RESETHAND;
    for (int signal_number : fatal_signals) {
        Saved saved{signal_number, {}};
        ::sigaction(signal_number, &action, &saved.action);
        previous_.push_back(saved);
    }
    action.sa_handler = on_resize_signal;
    action.sa_flags = SA_RESTART;
    // A resumed process (SIGCONT after a stop) finds the terminal drawn by others: it is
    // redrawn as after a resize.
    for (int signal_number : {SIGWINCH, SIGCONT}) {
        Saved saved{signal_number, {}};
        ::sigaction(signal_number, &action, &saved.action);
        previous_.push_back(saved);
    }

    if (!record.exit_hook_registered) {
        std::atexit(on_exit_hook);
        record.exit_hook_registered = true;
    }
}

TerminalSignals::~TerminalSignals() {
    disarm();
    for (const auto& saved : previous_) ::sigaction(saved.signal, &saved.action, nullptr);
    ::close(resize_read_fd_);
    ::close(record.resize_write_fd);
    record.resize_write_fd = -1;
    record.in_use = false;
}

void TerminalSignals::arm(const std::string& restore_bytes) {
    record.armed = false;
    record.length = std::min(restore_bytes.size(), sizeof record.bytes);
    std::memcpy(record.bytes, restore_bytes.data(), record.length);
    record.armed = true;
}

void TerminalSignals::disarm() { record.armed = false; }

bool TerminalSignals::take_resize() {
    // Cleared before the pipe is emptied: a signal in between leaves the flag set and at worst
    // causes one redraw too many, never one too few.
    if (!record.resize_pending.exchange(false)) return false;
    char buffer[64];
    while (::read(resize_read_fd_, buffer, sizeof buffer) > 0) {
    }
    return true;
}

TerminationSignalsBlocked::TerminationSignalsBlocked() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH}) sigaddset(&blocked, signal_number);
    ::sigprocmask(SIG_BLOCK, &blocked, &previous_);
}

TerminationSignalsBlocked::~TerminationSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace orby
