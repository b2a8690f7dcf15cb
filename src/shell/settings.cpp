// ORBY.CFG: reading, applying and writing the settings records.
#include "shell/settings.h"

#include "shell/keyboard_layouts.h"

#include "platform/base/platform_error.h"
#include "platform/storage/file_services.h"
#include "platform/storage/record_file.h"

#include <optional>

namespace orby {
namespace {

// A colour is an attribute byte. A value that is not one (text, a number below 0 or above
// 255) is read as that value's default, so that one bad colour does not cost the others.
std::optional<std::vector<int>> attributes(const TextRecord& record, const std::vector<int>& defaults) {
    if (record.fields.size() != defaults.size()) return std::nullopt;
    std::vector<int> values;
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        const auto* number = std::get_if<std::int64_t>(&record.fields[i]);
        values.push_back(number && *number >= 0 && *number <= 255 ? static_cast<int>(*number) : defaults[i]);
    }
    return values;
}

std::optional<ConfigRecord> to_config(const TextRecord& record) {
    if (record.name == "start_window_colors") {
        const StartWindowColors d;
        if (auto v = attributes(record, {d.text, d.frame})) return StartWindowColors{(*v)[0], (*v)[1]};
    } else if (record.name == "start_menu_colors") {
        const StartMenuColors d;
        if (auto v = attributes(record, {d.text, d.frame, d.hot_letter, d.selection}))
            return StartMenuColors{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
    } else if (record.name == "start_menu_state" && record.fields.size() == 2) {
        const auto* menu = std::get_if<std::string>(&record.fields[0]);
        const auto* item = std::get_if<std::string>(&record.fields[1]);
        if (menu && item) return StartMenuState{*menu, *item};
    }
    return std::nullopt;
}

TextRecord to_text(const ConfigRecord& record) {
    if (const auto* w = std::get_if<StartWindowColors>(&record))
        return {"start_window_colors", {std::int64_t{w->text}, std::int64_t{w->frame}}};
    if (const auto* m = std::get_if<StartMenuColors>(&record))
        return {"start_menu_colors", {std::int64_t{m->text}, std::int64_t{m->frame}, std::int64_t{m->hot_letter},
                                      std::int64_t{m->selection}}};
    const auto& s = std::get<StartMenuState>(record);
    return {"start_menu_state", {s.menu, s.item}};
}

// Removes and returns the first record of kind T.
template <typename T>
std::optional<T> take_first(std::vector<ConfigRecord>& records) {
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (const T* found = std::get_if<T>(&*it)) {
            T value = *found;
            records.erase(it);
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

void Settings::load_settings(const std::string& path) {
    std::vector<TextRecord> records;
    try {
        const auto text = files::read_file_up_to(path, largest_file);
        if (!text) return;  // far larger than ORBY ever writes: damaged, so the defaults apply
        records = parse_records(*text);
    } catch (const PlatformError&) {
        return;  // no file, or unreadable: the defaults apply
    }
    for (const TextRecord& record : records) {
        auto config = to_config(record);
        if (!config) break;  // reading stops at the first record that is not ours
        configuration.push_back(std::move(*config));
    }
}

StartMenuColors Settings::take_menu_colors() { return take_first<StartMenuColors>(configuration).value_or(StartMenuColors{}); }

StartWindowColors Settings::take_window_colors() {
    return take_first<StartWindowColors>(configuration).value_or(StartWindowColors{});
}

void Settings::restore_menu_states() {
    // One pass in file order; the records are taken out together afterwards, since removing
    // each from the front of the store as it is applied would cost a pass per record.
    std::optional<std::string> layout_loaded;
    for (const ConfigRecord& record : configuration) {
        const auto* state = std::get_if<StartMenuState>(&record);
        if (!state || !menus_.set_short_menu_item(state->menu, state->item)) continue;
        // The same layout again would load the same file again, to the same effect.
        if (state->menu == "Keyboard" && layout_loaded != state->item) {
            choose_layout(state->item);
            layout_loaded = state->item;
        }
    }
    std::erase_if(configuration, [](const ConfigRecord& record) { return std::holds_alternative<StartMenuState>(record); });
}

void Settings::choose_layout(const std::string& item) {
    for (const KeyboardLayout& layout : keyboard_layouts) {
        if (layout.item != item) continue;
        menus_.set_short_menu_value("sYstem", "Keyboard", std::string(layout.shown));
        keys_.set_bindings(KeyBindings::load_layout(layout.file, layout_folders_));
        menus_.close_innermost_menu();
        return;
    }
}

void Settings::save_settings() {
    const auto window = windows_.get_window_colors("Window").value_or(SchemeColors{});
    const auto menu = menus_.get_menu_colors("Menu").value_or(MenuColors{});
    configuration.emplace_back(StartWindowColors{window.text, window.frame});
    configuration.emplace_back(StartMenuColors{menu.text, menu.frame, menu.hot_letter, menu.selection});
    for (const auto& [name, item] : menus_.short_menu_states())
        configuration.emplace_back(StartMenuState{name, item});
}

void Settings::write_settings(const std::string& path) const {
    std::vector<TextRecord> records;
    // Grouped by kind in the order the file has always had: window, menu colours, then states.
    for (int kind = 0; kind < 3; ++kind)
        for (const ConfigRecord& record : configuration)
            if (static_cast<int>(record.index()) == kind) records.push_back(to_text(record));
    save_record_file(path, records);
}

}  // namespace orby
