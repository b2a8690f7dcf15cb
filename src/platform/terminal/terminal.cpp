// The ncursesw back-end: screen model to terminal cells, tty bytes to PC keys.
#include "platform/terminal/terminal.h"

#include "platform/base/cp437.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/key_decoder.h"
#include "platform/base/platform_error.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_signals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <langinfo.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>
#include <wchar.h>

// Curses otherwise defines function-like macros (clear, erase, move, ...) that would rewrite
// member functions of the standard library and of ORBY's headers.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace orby {
namespace {

using Clock = std::chrono::steady_clock;

// PC colour numbers (blue is 1, red 4) in the terminal's ANSI order (red is 1, blue 4).
constexpr std::array<short, 8> ansi_of_pc = {0, 4, 2, 6, 1, 5, 3, 7};

// Colour pair of a PC foreground and background. Pair 0 cannot be redefined, so it is made
// light grey on black (the PC's attribute 7) and swaps places with black on black.
short pair_number(int foreground, int background, int foregrounds) {
    const int index = background * foregrounds + foreground;
    if (index == 7) return 0;
    if (index == 0) return 7;
    return static_cast<short>(index);
}

short ansi_colour(int pc_colour) {
    return static_cast<short>(ansi_of_pc[pc_colour & 7] + (pc_colour >= 8 ? 8 : 0));
}

// Terminfo strings may carry delays ("$<5>") that only tputs understands; the emergency
// restore writes raw bytes.
std::string without_padding(const char* capability) {
    std::string out;
    if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return out;
    for (const char* p = capability; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string terminfo_string(const char* name) { return without_padding(tigetstr(name)); }

// The text of one code point in UTF-8.
std::string utf8_of(char32_t code_point) {
    std::string text;
    if (code_point < 0x80) {
        text += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        text += static_cast<char>(0xC0 | (code_point >> 6));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        text += static_cast<char>(0xE0 | (code_point >> 12));
        text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code_point >> 18));
        text += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return text;
}

// A parameterised terminfo string filled in; empty when the terminal lacks it.
std::string terminfo_with(const char* name, int first, int second = 0) {
    const char* capability = tigetstr(name);
    if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return {};
    const char* filled = tiparm(capability, first, second);
    return filled == nullptr ? std::string{} : without_padding(filled);
}

bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

std::pair<int, int> tty_size(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        return {size.ws_row, size.ws_col};
    }
    return {25, 80};
}

// The notice shown instead of the screen, cut into lines no wider than the terminal. A size
// ("80 x 25") is never split over two lines.
std::vector<std::string> notice_lines(int rows, int columns, int need_rows, int need_columns) {
    constexpr char glue = '\x01';  // a blank that does not break the line
    auto dimensions = [](int across, int down) {
        return std::to_string(across) + glue + "x" + glue + std::to_string(down);
    };
    const std::string text = "ORBY needs a terminal of at least " + dimensions(need_columns, need_rows) +
                             "; this one is " + dimensions(columns, rows) + ".";
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t word_end = text.find(' ', at);
        if (word_end == std::string::npos) word_end = text.size();
        std::string word = text.substr(at, word_end - at);
        at = word_end + 1;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        while (word.size() > width) {  // a word wider than the terminal is cut
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    for (auto& each : lines) std::replace(each.begin(), each.end(), glue, ' ');
    return lines;
}

}  // namespace

struct Terminal::State {
    Options options;
    std::pair<int, int> start_size{25, 80};
    bool active = false;

    // What was taken over, so that restore undoes exactly that much.
    termios original{};
    std::string previous_locale;
    bool locale_changed = false;
    std::unique_ptr<TerminalSignals> signals;
    FILE* out = nullptr;
    FILE* in = nullptr;
    SCREEN* screen = nullptr;

    KeyDecoder decoder;
    Clock::time_point last_input{};

    ColourDepth colour_depth = ColourDepth::none;
    std::array<wchar_t, 256> glyphs{};

    // The last model presented; the writer knows what of it the terminal shows. Frames are
    // written by ORBY itself, not by curses' refresh, so that one frame is one write() and
    // no cell is compared twice; curses only takes the terminal over, hands it back and
    // shows the too-small notice.
    const Screen* model = nullptr;
    std::uint64_t model_version = 0;
    std::optional<FrameWriter> writer;
    bool notice_shown = false;

    void take_over();
    void set_up_colours();
    void set_up_glyphs();
    void give_back();
    TerminalCodes codes(int rows, int columns) const;
    std::string attribute_code(Attribute attribute) const;
    void draw(const Screen& screen);
    void draw_notice(int rows, int columns);
    void send(std::string_view bytes);
    void handle_resize();
    std::string read_input();
};

Terminal::Terminal() : Terminal(Options{}) {}

Terminal::Terminal(const Options& options) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.options = options;
    if (s.options.term.empty()) {
        const char* term = std::getenv("TERM");
        s.options.term = term != nullptr ? term : "";
    }
    if (const char* delay = std::getenv("ESCDELAY")) {
        const int ms = std::atoi(delay);
        if (ms > 0 && ms <= 1000) s.options.escape_delay = std::chrono::milliseconds(ms);
    }
    s.decoder = KeyDecoder(flavour_of_term(s.options.term));
    if (!::isatty(s.options.input_fd) || !::isatty(s.options.output_fd)) {
        throw PlatformError(no_terminal_error, "ORBY must be started in a terminal");
    }
    if (s.options.term.empty()) throw PlatformError(no_terminal_error, "TERM is not set");
    if (::tcgetattr(s.options.input_fd, &s.original) != 0) {
        throw PlatformError(no_terminal_error, std::string("cannot read the terminal modes: ") + std::strerror(errno));
    }
    s.start_size = tty_size(s.options.output_fd);

    TerminationSignalsBlocked blocked;
    try {
        s.take_over();
    } catch (...) {
        s.give_back();
        throw;
    }
}

Terminal::~Terminal() { restore(); }

void Terminal::restore() {
    if (!state_) return;
    TerminationSignalsBlocked blocked;
    state_->give_back();
}

std::pair<int, int> Terminal::size() const { return state_->start_size; }

void Terminal::State::take_over() {
    signals = std::make_unique<TerminalSignals>(options.input_fd, options.output_fd, original, no_terminal_error);
    active = true;

    // Code page 437 glyphs go out as Unicode, which needs a UTF-8 locale; only the character
    // type is changed, so number formatting elsewhere stays as it was.
    previous_locale = std::setlocale(LC_CTYPE, nullptr);
    locale_changed = true;
    if (std::setlocale(LC_CTYPE, "") == nullptr || !locale_is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");

    const int out_fd = ::dup(options.output_fd);
    const int in_fd = ::dup(options.input_fd);
    out = out_fd >= 0 ? ::fdopen(out_fd, "w") : nullptr;
    in = in_fd >= 0 ? ::fdopen(in_fd, "r") : nullptr;
    if (out == nullptr || in == nullptr) {
        if (out == nullptr && out_fd >= 0) ::close(out_fd);
        if (in == nullptr && in_fd >= 0) ::close(in_fd);
        throw PlatformError(no_terminal_error, "cannot open the terminal");
    }
    screen = newterm(options.term.c_str(), out, in);
    if (screen == nullptr) throw PlatformError(no_terminal_error, "unknown terminal type \"" + options.term + "\"");

    // Raw input: Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q are keys of the editor, not signals or flow
    // control, and Enter arrives as 13 as on the PC.
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    termios modes{};
    ::tcgetattr(options.input_fd, &modes);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK | INPCK);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    ::tcsetattr(options.input_fd, TCSADRAIN, &modes);
    def_prog_mode();  // so that ncurses brings these modes back after a suspend

    typeahead(-1);  // curses never reads the tty, so it need not look for keys while drawing
    set_up_colours();
    set_up_glyphs();
    curs_set(0);
    erase();
    refresh();

    signals->arm(terminfo_string("sgr0") + terminfo_string("cnorm") + terminfo_string("rmcup"));
}

void Terminal::State::set_up_colours() {
    colour_depth = ColourDepth::none;
    if (!has_colors()) return;
    start_color();
    int foregrounds = 0;
    if (COLORS >= 16 && COLOR_PAIRS >= 128) {
        colour_depth = ColourDepth::sixteen;
        foregrounds = 16;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        colour_depth = ColourDepth::eight;  // bright foregrounds become bold
        foregrounds = 8;
    } else {
        return;
    }
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < foregrounds; ++foreground) {
            const short pair = pair_number(foreground, background, foregrounds);
            if (pair != 0) init_pair(pair, ansi_colour(foreground), ansi_colour(background));
        }
    }
}

void Terminal::State::set_up_glyphs() {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t code_point = cp437::to_unicode(static_cast<std::uint8_t>(byte));
        auto glyph = static_cast<wchar_t>(code_point);
        // A glyph the locale thinks is not one column wide would shift the rest of the row.
        if (byte == 0 || ::wcwidth(glyph) != 1) glyph = byte == 0 ? L' ' : L'?';
        glyphs[static_cast<std::size_t>(byte)] = glyph;
    }
}

void Terminal::State::give_back() {
    if (signals) signals->disarm();
    if (screen != nullptr) {
        curs_set(1);
        endwin();
        delscreen(screen);
        screen = nullptr;
    }
    for (FILE** file : {&out, &in}) {
        if (*file != nullptr) std::fclose(*file);
        *file = nullptr;
    }
    if (active) ::tcsetattr(options.input_fd, TCSADRAIN, &original);
    signals.reset();
    if (locale_changed) std::setlocale(LC_CTYPE, previous_locale.c_str());
    locale_changed = false;
    active = false;
}

std::string Terminal::State::attribute_code(Attribute attribute) const {
    const TerminalColours colours = terminal_colours(attribute, colour_depth);
    std::string code = terminfo_string("sgr0");
    if (colour_depth != ColourDepth::none)
        code += terminfo_with("setaf", ansi_colour(colours.foreground)) + terminfo_with("setab", ansi_colour(colours.background));
    if (colours.reverse) code += terminfo_string("rev");
    if (colours.bold) code += terminfo_string("bold");
    if (colours.blink) code += terminfo_string("blink");
    return code;
}

TerminalCodes Terminal::State::codes(int rows, int columns) const {
    TerminalCodes codes;
    codes.rows = rows;
    codes.columns = columns;
    codes.move_to.reserve(static_cast<std::size_t>(rows * columns));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) codes.move_to.push_back(terminfo_with("cup", row, column));
    for (int attribute = 0; attribute < 256; ++attribute)
        codes.attribute[static_cast<std::size_t>(attribute)] = attribute_code(static_cast<Attribute>(attribute));
    for (int byte = 0; byte < 256; ++byte)
        codes.glyph[static_cast<std::size_t>(byte)] = utf8_of(static_cast<char32_t>(glyphs[static_cast<std::size_t>(byte)]));
    codes.reset = terminfo_string("sgr0");
    codes.clear = terminfo_string("clear");
    codes.show_cursor = terminfo_string("cnorm");
    codes.hide_cursor = terminfo_string("civis");
    // The model's bottom-right cell is the terminal's only when their sizes agree; a resize
    // makes new codes.
    codes.last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0 && LINES == rows && COLS == columns;
    return codes;
}

void Terminal::State::send(std::string_view bytes) {
    const int fd = ::fileno(out);
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) {
            if (errno == EAGAIN) {
                pollfd ready{fd, POLLOUT, 0};
                ::poll(&ready, 1, 100);
            }
            continue;
        }
        if (written <= 0) return;  // the terminal is gone; reading it will say so
        at += written;
        left -= static_cast<std::size_t>(written);
    }
}

void Terminal::State::draw(const Screen& shown) {
    if (LINES < shown.rows() || COLS < shown.columns()) {
        draw_notice(shown.rows(), shown.columns());
        return;
    }
    if (notice_shown || !writer) {
        writer.emplace(codes(shown.rows(), shown.columns()));
        notice_shown = false;
    }
    const std::vector<Cell>& frame = shown.composition();
    writer->paint(frame, shown.presented_damage());
    shown.forget_presented_damage();
    const auto [row, column] = shown.cursor_screen_position();
    writer->place_cursor(shown.cursor_visible(), row, column);
    send(writer->bytes());
    writer->clear_bytes();
}

void Terminal::State::draw_notice(int rows, int columns) {
    // Curses does not know what ORBY drew, so it is told to clear everything first.
    clearok(curscr, TRUE);
    erase();
    curs_set(0);
    const auto lines = notice_lines(LINES, COLS, rows, columns);
    const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < LINES; ++i) {
        const int left = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
        mvwaddnstr(stdscr, top + static_cast<int>(i), left, lines[i].c_str(), COLS - left);
    }
    wmove(stdscr, 0, 0);
    wrefresh(stdscr);
    notice_shown = true;  // the screen comes back whole when the terminal grows
}

void Terminal::State::handle_resize() {
    if (!signals || !signals->take_resize()) return;
    const auto [new_rows, new_columns] = tty_size(options.output_fd);
    resizeterm(new_rows, new_columns);
    // The terminal may have rewrapped or cleared what it showed: everything is sent again.
    writer.reset();
    if (model != nullptr) draw(*model);
}

std::string Terminal::State::read_input() {
    char buffer[256];
    const ssize_t got = ::read(options.input_fd, buffer, sizeof buffer);
    if (got > 0) return std::string(buffer, static_cast<std::size_t>(got));
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return {};
    // End of file or an error on a tty means it was hung up: there is no user left to wait for.
    throw PlatformError(no_terminal_error, "the terminal has gone away");
}

std::optional<PcKey> Terminal::next_key(std::chrono::milliseconds wait) {
    State& s = *state_;
    if (!s.active) return std::nullopt;
    const bool endless = wait == KeySource::forever;
    const auto deadline = endless ? Clock::time_point::max() : Clock::now() + wait;
    for (;;) {
        if (auto key = s.decoder.take()) return key;
        s.handle_resize();
        // Poll's timeout: none while waiting for ever for a key, else what is left of the wait
        // or of the Esc delay, whichever ends first.
        int timeout = -1;
        if (!endless || s.decoder.awaiting_more()) {
            const auto now = Clock::now();
            auto until = deadline;
            if (s.decoder.awaiting_more()) {
                const auto resolve_at = s.last_input + s.options.escape_delay;
                if (now >= resolve_at) {
                    s.decoder.time_out();
                    continue;
                }
                until = std::min(until, resolve_at);
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
            if (left < 0) return std::nullopt;
            timeout = static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()));
        }

        pollfd fds[2] = {{s.options.input_fd, POLLIN, 0}, {s.signals->resize_fd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) throw PlatformError(no_terminal_error, "cannot wait for the terminal");
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            s.decoder.feed(s.read_input());
            // Only an unfinished sequence needs to know when its last byte came.
            if (s.decoder.awaiting_more()) s.last_input = Clock::now();
            continue;
        }
        if (ready != 0) continue;  // a resize (redrawn at the top of the loop) or a signal
        if (!endless && Clock::now() >= deadline && !s.decoder.awaiting_more()) return std::nullopt;
        if (wait.count() == 0 && !s.decoder.awaiting_more()) return std::nullopt;
    }
}

void Terminal::present(const Screen& screen) {
    State& s = *state_;
    if (!s.active) return;
    s.handle_resize();
    if (s.model == &screen && s.model_version == screen.version()) return;
    if (s.model != &screen) s.writer.reset();  // another model: nothing of it is on the terminal yet
    s.model = &screen;
    s.model_version = screen.version();
    s.draw(screen);
}

}  // namespace orby
