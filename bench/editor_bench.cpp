// The editor on a megabyte of text: typing and deleting in its middle and paging through it,
// each key timed with its redraw, against the time to copy the whole text once (what an
// editor that copied its text on every key would pay at the least). Prints the ratios.
#include "platform/editor/editor_service.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

// Every allocation of the program is counted, so that the benchmark can show what a key
// allocates once the editor has settled.
namespace {
std::size_t allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Best of several runs of `work`, divided by the number of operations it does. A run is a
// few milliseconds, so on a busy machine many are needed for one undisturbed.
double best_per_operation(int operations, const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < 15; ++run) {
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

    // Allocations per key once the editor has settled (the runs above warmed it up).
    auto allocations_per_key = [&](int object, const std::function<int(int)>& key_of) {
        const std::size_t before = allocations;
        for (int i = 0; i < keys; ++i) editors.send_key(object, key_of(i));
        return static_cast<double>(allocations - before) / keys;
    };
    const double typing_allocations = allocations_per_key(
        id, [&](int i) { return static_cast<unsigned char>(words[static_cast<std::size_t>(i) % words.size()]); });
    const double paging_allocations =
        allocations_per_key(id, [&](int i) { return i < keys / 2 ? orby::key::page_down : orby::key::page_up; });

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
    std::printf("allocations per key: typing %.3f, PgDn / PgUp %.3f\n", typing_allocations, paging_allocations);
    std::printf("goals: typing <= 0.0100 of a copy, PgDn <= 0.0500 of a copy, no allocation per key\n");
    return 0;
}
