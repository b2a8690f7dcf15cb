// Start-up on a settings file of the largest size ORBY reads, against start-up on the file a
// Quit writes: the time per settings line, which stays about the same when reading is linear
// (a quadratic reader paid 1,000 times more per line at 80,000 lines). Prints the ratio.
#include "platform/terminal/headless_terminal.h"
#include "shell/application.h"
#include "shell/settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A settings file of about `bytes`: the colour records, then short-menu states.
std::string settings_text(std::size_t bytes, int& lines) {
    std::string text = "start_window_colors(7,7)\nstart_menu_colors(7,7,15,112)\n";
    lines = 2;
    const char* states[] = {"start_menu_state(\"File\",\"cOpy\")\n", "start_menu_state(\"Colors\",\"Menu\")\n",
                            "start_menu_state(\"Nowhere\",\"Nothing\")\n"};
    while (text.size() + 40 < bytes) {
        text += states[lines % 3];
        ++lines;
    }
    return text;
}

// Best of five start-ups on the file, in seconds.
double start_up_seconds(const std::filesystem::path& dir, const std::string& text) {
    std::ofstream(dir / "ORBY.CFG", std::ios::binary | std::ios::trunc) << text;
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        orby::HeadlessTerminal terminal;
        orby::ApplicationOptions options;
        options.program_directory = dir.string();
        orby::Application app(terminal, terminal, options);
        const auto start = Clock::now();
        app.start_up();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / ("orby-settings-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto here = std::filesystem::current_path();

    int small_lines = 0;
    int large_lines = 0;
    const std::string small = settings_text(400, small_lines);
    const std::string large = settings_text(orby::Settings::largest_file, large_lines);
    // Start-up on an empty file is what every start-up pays whatever the settings hold.
    const double base = start_up_seconds(dir, "");
    const double small_time = start_up_seconds(dir, small);
    const double large_time = start_up_seconds(dir, large);

    std::filesystem::current_path(here);
    std::filesystem::remove_all(dir);

    const double small_per_line = std::max(small_time - base, 1e-9) / small_lines;
    const double large_per_line = std::max(large_time - base, 1e-9) / large_lines;
    std::printf("start-up, empty ORBY.CFG:           %9.3f ms\n", base * 1e3);
    std::printf("start-up, %5d lines (a Quit's):    %9.3f ms\n", small_lines, small_time * 1e3);
    std::printf("start-up, %5d lines (largest read): %8.3f ms\n", large_lines, large_time * 1e3);
    std::printf("time per settings line, largest / usual: %.2f (linear reading keeps it near 1)\n",
                large_per_line / small_per_line);
    return 0;
}
