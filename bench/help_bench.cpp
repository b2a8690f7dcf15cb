// A megabyte of help: opening it in the help window and closing it again, and scrolling from
// its top to its end and back, each timed against reading the same megabyte from its file once
// (what any help that shows the text must pay at the least). Prints the ratios.
#include "help/format/help_file.h"
#include "help/help_windows.h"
#include "platform/storage/file_services.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Returns the shortest wall-clock time, in seconds, of `runs` calls of `work`; the least of them
// is the one least disturbed by other work on the machine.
double best_of(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// A help host that writes any error code to stderr, gives a fixed one-line text for the editor
// keys and does nothing when help closes.
class Host : public orby::HelpHost {
public:
    void error_window(int code) override { std::fprintf(stderr, "error %d\n", code); }
    std::string editor_keys_text() override { return "keys\n"; }
    void help_closed() override {}
};

}  // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() / ("orby-help-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The help file and BIG.TXT are written and read under relative names, so they live in the
    // temporary folder.
    std::filesystem::current_path(folder);
    std::string text;
    // Lines are added until the text holds at least 1 MiB (1u << 20 = 1,048,576 bytes), so the
    // last line may take it a little past.
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += "Line " + std::to_string(i) + " of a long help text about products, prices and categories.\n";
    orby::files::write_file("BIG.TXT", text);
    orby::DatabaseService databases;
    // Both topics carry the same megabyte: "Stored" holds it inside the help file, while "In a
    // file" names BIG.TXT, so opening it reads that file.
    orby::write_help_file(databases, 1, "ORBY.HLP",
                          {{"Stored", {orby::HelpEntry::Kind::help_str, text}, "bench", 1},
                           {"In a file", {orby::HelpEntry::Kind::help_file, "BIG.TXT"}, "bench", 2}});

    orby::Screen screen;
    orby::WindowManager windows(screen);
    windows.set_window_colors("Window", 7, 7);
    orby::EditorService editors(screen);
    orby::ObjectStack objects;
    Host host;
    orby::HelpWindows help(windows, editors, objects, host);
    help.open_help_file(databases, 1, "ORBY.HLP");
    help.define_help_window(0, 3, 80, 20, orby::single_border, "Window", "HELP.HLP");

    const double reference = best_of(20, [] { (void)orby::files::read_file("BIG.TXT"); });
    for (const char* topic : {"Stored", "In a file"}) {
        // Each round opens the topic and closes it with Escape, so the next round starts again
        // with help closed.
        const double open = best_of(20, [&] {
            help.show_help(topic);
            help.help_key(orby::key::escape);
        });
        // Opened once outside the timing so that the scrolling rounds time only the moves to the
        // end and back; the Escape after them closes it before the next topic.
        help.show_help(topic);
        const double scroll = best_of(20, [&] {
            help.help_key(orby::key::text_end);
            help.help_key(orby::key::text_start);
        });
        help.help_key(orby::key::escape);
        std::printf("%-10s open and close %8.3f ms (%.1f x reading the file), to the end and back %8.3f ms (%.2f x)\n",
                    topic, open * 1e3, open / reference, scroll * 1e3, scroll / reference);
    }
    std::printf("reference: reading 1 MiB from its file %.3f ms\n", reference * 1e3);
    // Moves out of the folder before removing it with everything in it.
    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
    return 0;
}
