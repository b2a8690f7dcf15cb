// Drawing the banner and writing its status fields.
#include "shell/banner.h"

#include <array>
#include <string_view>
#include <utility>

namespace orby {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> context_hints = {{
    {"revise_organize", "F2:Sort  F3:Unsort  <cr>:Edit  Esc:Exit"},
    {"product_entry", "F10:Accept"},
    {"Tax", "F10:Find Errors"},
    {"Shipping", "F10:Find Errors"},
}};

}  // namespace

int Banner::height() const { return windows_.screen().rows() - 3; }

void Banner::draw_banner() {
    windows_.define_window(window_name, windows_.screen().columns(), height(), blank_border, "", centred_title,
                           window_name);
    // The banner goes under every other window: it is opened once, first, and never raised.
    windows_.open_window(window_name, 0, 3);
    draw_text();
}

void Banner::draw_text() {
    const int bottom = height() - 1;
    windows_.with_window(window_name, [&](Screen& screen) {
        screen.remove_frame();
        screen.set_cursor(Row(0), Column(0));
        screen.write(banner_text());
        screen.set_cursor(Row(bottom), Column(0));
        screen.write(key_help);
        screen.restore_frame();
    });
}

void Banner::redraw_banner() {
    windows_.clear_named_window(window_name);
    windows_.refresh_window(window_name);
    draw_text();
    show_catalog_name(catalog_name_);
}

void Banner::show_catalog_name(const std::string& name) {
    catalog_name_ = name;
    // Interior row height - 3 is the screen row of "Active File :". The field is eight wide:
    // a shorter name is padded so that nothing of the previous one shows.
    windows_.with_window(window_name, [&](Screen& screen) {
        screen.field_write(Row(height() - 3), Column(name_column), name_width, name);
    });
}

void Banner::show_context_hint(const std::string& context) {
    const int bottom = height() - 1;
    std::string_view hint;
    for (auto [name, text] : context_hints)
        if (name == context) hint = text;
    windows_.with_window(window_name, [&](Screen& screen) {
        screen.remove_frame();
        screen.field_write(Row(bottom), Column(hint_column), hint_width, "");
        screen.set_cursor(Row(bottom), Column(hint_column));
        screen.write(hint);
        screen.restore_frame();
    });
}

}  // namespace orby
