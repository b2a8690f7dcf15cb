// The headless whole-program harness.
#include "orby_harness.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace orby::testing {

// The directory name joins two random_device values; the three layouts and every .HLP file are
// copied from ORBY_PROGRAM_DIR, and construction throws if it is unset or a layout is missing.
OrbyHarness::OrbyHarness() : started_in_(std::filesystem::current_path()) {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() / ("orby-e2e-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
    const char* shipped = std::getenv("ORBY_PROGRAM_DIR");
    if (!shipped) throw std::runtime_error("ORBY_PROGRAM_DIR is not set: run the tests through ctest");
    for (const char* layout : {"WORDSTAR.CFG", "MULTMATE.CFG", "SPRINT.CFG"})
        std::filesystem::copy_file(std::filesystem::path(shipped) / layout, dir_ / layout);
    // The help file and the help text files.
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().extension() == ".HLP") std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
}

// The application is destroyed before its directory is removed; errors are ignored so the
// destructor cannot throw.
OrbyHarness::~OrbyHarness() {
    app_.reset();
    std::error_code ignored;
    std::filesystem::current_path(started_in_, ignored);
    std::filesystem::remove_all(dir_, ignored);
}

// May be called again: the old application goes first, since the new one holds references to
// terminal_, and a false start_up throws.
void OrbyHarness::start() {
    app_.reset();
    terminal_ = std::make_unique<HeadlessTerminal>();
    app_ = std::make_unique<Application>(*terminal_, *terminal_, ApplicationOptions{dir_.string(), disk_faults_});
    if (!app_->start_up()) throw std::runtime_error("ORBY did not start");
}

void OrbyHarness::type(std::string_view key_names) {
    terminal_->type_keys(key_names);
    run_pending();
}

void OrbyHarness::type_text(std::string_view text) {
    terminal_->type_text(text);
    run_pending();
}

void OrbyHarness::create_catalog(std::string_view name) {
    type("f c");
    type_text(name);
    type("Enter Esc");
}

void OrbyHarness::create_catalog_with_categories(std::string_view name, std::string_view categories) {
    create_catalog(name);
    type("c c");
    type_text(categories);
    type("Esc");
}

void OrbyHarness::enter_products(std::string_view products) {
    type("p Enter");
    type_text(products);
    type("F10 Esc Esc Esc");
}

// Steps with no wait until nothing is left to do or the program ended, so type returns with every
// key handled.
void OrbyHarness::run_pending() {
    while (!app_->ended() && app_->step(std::chrono::milliseconds(0))) {
    }
}

// Looks through recent frames, so a message such as "Please wait" that no longer shows can still
// be checked.
bool OrbyHarness::was_shown(std::string_view text) const {
    for (const std::string& frame : terminal_->recent_frames())
        if (frame.find(text) != std::string::npos) return true;
    return false;
}

std::string OrbyHarness::row(int r) const { return app_->screen().row_text(r); }

// substr throws std::out_of_range if column lies past the end of the row.
std::string OrbyHarness::text_at(int r, int column, int length) const {
    return row(r).substr(static_cast<std::size_t>(column), static_cast<std::size_t>(length));
}

int OrbyHarness::attribute_at(int r, int column) const { return app_->screen().cell(r, column).attribute; }

// Throws when the file cannot be opened; read in binary, so line ends come back as written.
std::string OrbyHarness::read(const std::string& name) const {
    std::ifstream file(dir_ / name, std::ios::binary);
    if (!file) throw std::runtime_error("no file " + name);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void OrbyHarness::write(const std::string& name, std::string_view contents) const {
    std::ofstream file(dir_ / name, std::ios::binary | std::ios::trunc);
    file << contents;
}

}  // namespace orby::testing
