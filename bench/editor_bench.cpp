// The editor on a megabyte of text: typing and deleting in its middle and paging through it,
// each key timed with its redraw, against the time to copy the whole text once (what an
// editor that copied its text on every key would pay at the least). Prints the ratios.
#include "platform/editor/editor_service.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Best of several runs of `work`, divided by the number of operations it does.
double best_per_operation(int operations, const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, seconds_since(start) / operations);
    }
    return best;
}

std::string megabyte_text() {
    std::string text;
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += ">Claw hammer no. " + std::to_string(i) + "\t$12.50 Drop-forged steel head, fibreglass handle\n";
    return text;
}

}  // namespace

int main() {
    const std::string text = megabyte_text();

    // The reference: one copy of the whole text.
    std::size_t checksum = 0;
    const double copy = best_per_operation(50, [&] {
        for (int i = 0; i < 50; ++i) {
            std::string copied = text;
            checksum += static_cast<unsigned char>(copied[static_cast<std::size_t>(i) * 997 % copied.size()]);
        }
    });

    orby::Screen screen;
    orby::WindowSpec window;
    window.number = 1;
    window.row = 6;
    window.height = 18;
    window.width = 80;
    screen.create_window(window);
    orby::EditorService editors(screen);
    orby::EditObjectSpec spec;
    spec.text = text;
    spec.cursor = text.size() / 2;
    spec.word_wrap = true;  // word wrap on, as in Product Entry
    const auto open_start = Clock::now();
    const int id = editors.open(spec);
    const double open = seconds_since(open_start);

    const std::string words = "new words typed into the middle of a large catalog text ";
    constexpr int keys = 2000;
    const double typing = best_per_operation(keys, [&] {
        for (int i = 0; i < keys; ++i)
            editors.send_key(id, static_cast<unsigned char>(words[static_cast<std::size_t>(i) % words.size()]));
    });
    const double deleting = best_per_operation(keys, [&] {
        for (int i = 0; i < keys; ++i) editors.send_key(id, orby::key::backspace);
    });
    const double paging = best_per_operation(keys, [&] {
        for (int i = 0; i < keys / 2; ++i) editors.send_key(id, orby::key::page_down);
        for (int i = 0; i < keys / 2; ++i) editors.send_key(id, orby::key::page_up);
    });
    // Jumping between both ends makes every key scan the text between them.
    const double jumping = best_per_operation(20, [&] {
        for (int i = 0; i < 10; ++i) {
            editors.send_key(id, orby::key::text_end);
            editors.send_key(id, orby::key::text_start);
        }
    });

    // The worst shape of text: one line of a megabyte, typed at its end in a window that
    // scrolls sideways with every key.
    spec.text = std::string(text.size(), 'x');
    spec.cursor = spec.text.size();
    spec.word_wrap = false;
    const int line_id = editors.open(spec);
    const double long_line = best_per_operation(keys, [&] {
        for (int i = 0; i < keys; ++i) editors.send_key(line_id, 'y');
    });

    auto report = [&](const char* what, double seconds) {
        std::printf("%-36s %10.2f us/key   %8.4f of a copy\n", what, seconds * 1e6, seconds / copy);
    };
    std::printf("text: %zu bytes, %zu lines (checksum %zu)\n", text.size(),
                static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), checksum % 10);
    std::printf("%-36s %10.2f us\n", "copy of the whole text", copy * 1e6);
    std::printf("%-36s %10.2f us\n", "open (one-time)", open * 1e6);
    report("typing in the middle", typing);
    report("Backspace in the middle", deleting);
    report("PgDn / PgUp", paging);
    report("text end / text start", jumping);
    report("typing at the end of one long line", long_line);
    return 0;
}
