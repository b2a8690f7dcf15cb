// Whole-program harness: ORBY started headless in a fresh temporary program directory, keys
// typed by name, and the screen model and the files written read back.
#pragma once

#include "platform/terminal/headless_terminal.h"
#include "shell/application.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace orby::testing {

class OrbyHarness {
public:
    // A fresh program directory holding the files ORBY ships with (the keyboard layouts).
    OrbyHarness();
    ~OrbyHarness();
    OrbyHarness(const OrbyHarness&) = delete;
    OrbyHarness& operator=(const OrbyHarness&) = delete;

    // Starts ORBY (again, after a Quit) on the same program directory.
    void start();
    // From the next start on, ORBY writes its catalog files through these faults.
    void use_disk_faults(std::shared_ptr<DiskFaults> faults) { disk_faults_ = std::move(faults); }
    // Types keys by name ("Y Down Enter", see key_names.h) and lets ORBY handle them all.
    void type(std::string_view key_names);
    // Types code page 437 text, one key per character.
    void type_text(std::string_view text);

    // Catalogs prepared by keys, as the merchant makes them, from the menu bar with every
    // drop-down closed. File, Create name, and Esc back to the menu bar.
    void create_catalog(std::string_view name);
    // The same, then Catalog, Categories written as categories and stored with Esc: the
    // Catalog drop-down is left open.
    void create_catalog_with_categories(std::string_view name, std::string_view categories);
    // From the Catalog drop-down: Product Entry on the first category, products typed and
    // accepted with F10, then Esc out of the editor, the list and the drop-down.
    void enter_products(std::string_view products);

    std::string row(int r) const;
    std::string text_at(int r, int column, int length) const;
    int attribute_at(int r, int column) const;
    bool ended() const { return app_->ended(); }
    // Whether any of the last frames presented while keys were handled showed text.
    bool was_shown(std::string_view text) const;

    Application& app() { return *app_; }
    const std::filesystem::path& dir() const { return dir_; }
    std::string read(const std::string& name) const;
    void write(const std::string& name, std::string_view contents) const;

private:
    void run_pending();

    std::filesystem::path dir_;
    std::filesystem::path started_in_;
    std::unique_ptr<HeadlessTerminal> terminal_;
    std::unique_ptr<Application> app_;
    std::shared_ptr<DiskFaults> disk_faults_;
};

}  // namespace orby::testing
