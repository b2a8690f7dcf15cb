// The terminal back-end on a pseudo-terminal: raw keys, the Esc delay, output and restore.
#include "platform/terminal/pc_key.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace orby {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal pair: the Terminal gets the slave side, the test plays the user and the
// display on the master side.
class PseudoTerminal {
public:
    PseudoTerminal() {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        ::close(master_);
        ::close(slave_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int slave() const { return slave_; }
    void type(const std::string& bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    // Everything the program has written so far.
    std::string drain() {
        std::string out;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(master_, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
        return out;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

Terminal::Options on(const PseudoTerminal& pty) {
    Terminal::Options options;
    options.input_fd = pty.slave();
    options.output_fd = pty.slave();
    options.term = "xterm-256color";
    return options;
}

std::string key_text(std::optional<PcKey> key) {
    if (!key) return "none";
    return key->is_extended() ? "scan " + std::to_string(key->scan) : "char " + std::to_string(key->character);
}

TEST(Terminal, ControlKeysArriveAsKeysAndEscAloneAfterItsDelay) {
    PseudoTerminal pty;
    Terminal terminal(on(pty));
    // Interrupt, quit, suspend and flow control would be eaten by a cooked tty.
    pty.type("\x03\x1c\x1a\x13\x11\r\x7f");
    for (int expected : {3, 28, 26, 19, 17, 13, 8}) {
        EXPECT_EQ(key_text(terminal.next_key(1s)), key_text(PcKey::of_char(static_cast<std::uint8_t>(expected))));
    }
    pty.type("\x1b[5;5~\x1b");
    EXPECT_EQ(key_text(terminal.next_key(1s)), key_text(PcKey::extended(scan::ctrl_page_up)));
    // Nothing follows the Esc: it comes out on its own, without another key.
    EXPECT_EQ(key_text(terminal.next_key(1s)), key_text(PcKey::of_char(27)));
    EXPECT_EQ(key_text(terminal.next_key(0ms)), "none");
    pty.drain();
}

// Waiting for ever sets no timer, yet a key typed later still arrives and a lone Esc still
// comes out after its delay. A wait that never ended would be ended by the alarm.
TEST(Terminal, WaitingForEverStillEndsForAKeyAndForALoneEsc) {
    PseudoTerminal pty;
    Terminal terminal(on(pty));
    ::alarm(20);
    std::thread user([&pty] {
        std::this_thread::sleep_for(50ms);
        pty.type("x\x1b");
    });
    EXPECT_EQ(key_text(terminal.next_key(KeySource::forever)), key_text(PcKey::of_char('x')));
    EXPECT_EQ(key_text(terminal.next_key(KeySource::forever)), key_text(PcKey::of_char(27)));
    user.join();
    ::alarm(0);
    pty.drain();
}

TEST(Terminal, DrawsGlyphsAndCursorAndRestoresTheModes) {
    PseudoTerminal pty;
    termios before{};
    ASSERT_EQ(::tcgetattr(pty.slave(), &before), 0);
    {
        Terminal terminal(on(pty));
        EXPECT_EQ(terminal.size(), (std::pair<int, int>{25, 80}));
        termios during{};
        ::tcgetattr(pty.slave(), &during);
        EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(during.c_iflag & IXON, 0u);

        Screen screen;
        WindowSpec spec;
        spec.number = 1;
        spec.width = 20;
        spec.height = 3;
        spec.text_attribute = 0x1E;
        screen.create_window(spec);
        screen.write("\x82t\xE9");  // é t Θ
        screen.set_cursor_visible(true);
        terminal.present(screen);
        const std::string drawn = pty.drain();
        EXPECT_NE(drawn.find("\x1b[?1049h"), std::string::npos) << "the alternate screen";
        EXPECT_NE(drawn.find("\xE2\x94\x8C"), std::string::npos) << "the frame corner as U+250C";
        EXPECT_NE(drawn.find("\xC3\xA9t\xCE\x98"), std::string::npos) << "the text as UTF-8";

        // Presenting an unchanged screen sends nothing.
        terminal.present(screen);
        EXPECT_EQ(pty.drain(), "");
        terminal.restore();
        EXPECT_NE(pty.drain().find("\x1b[?1049l"), std::string::npos) << "the alternate screen left";
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(pty.slave(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
}

}  // namespace
}  // namespace orby
