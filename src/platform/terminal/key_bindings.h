// The binding table of the key reader: which key sequences produce which command codes, and
// the layout files that replace it. Each command has at most two sequences of at most two keys.
//
// Layout files (WORDSTAR.CFG, MULTMATE.CFG, SPRINT.CFG) are text: a 15-character signature,
// then `set <setting> <value>` lines and `<command> = <keys> [| <keys>]` lines; docs/
// keyboard_layouts.md describes the format. Loading one replaces the table as a whole.
#pragma once

#include "platform/terminal/pc_key.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

using KeySequence = std::vector<PcKey>;

// Editor settings that travel with a layout.
struct EditorSettings {
    int tab_width = 8;
    bool insert = true;
};

class KeyBindings {
public:
    static constexpr std::string_view layout_signature = "ORBY-LAYOUT-1.0";
    static constexpr std::size_t max_sequences = 2;
    static constexpr std::size_t max_keys = 2;

    // The table in force until a layout is loaded.
    static KeyBindings built_in();
    // Parses a layout file's contents; a wrong signature raises PlatformError 2001. Lines that
    // do not make sense are skipped, so a damaged file never breaks the key reader.
    static KeyBindings parse_layout(std::string_view contents);
    // Finds the layout file by name in the given folders, in order, and parses it; a file found
    // in none of them, or one that is there but cannot be read (a folder, say), raises
    // PlatformError 2002 naming the file.
    static KeyBindings load_layout(std::string_view file_name, const std::vector<std::filesystem::path>& folders);

    // Binds a command to its sequences, replacing its earlier ones. A sequence that can never be
    // matched (empty, too long, or starting with a key the reader delivers at once or a fixed
    // key) is dropped, and only the first two are kept.
    void bind(int code, const std::vector<KeySequence>& sequences);

    enum class Match { none, prefix, complete };
    struct Result {
        Match match = Match::none;
        int code = 0;
    };
    // How the keys typed so far compare with the table: a complete sequence, the beginning of
    // one, or nothing.
    Result match(std::span<const PcKey> keys) const;

    // Whether a key is delivered at once as its own character, never starting a sequence.
    static bool delivered_at_once(PcKey key);
    // The code of a key that no table can take: the menus and dialogs need Enter (13) and the
    // arrows (cursor_up to cursor_right), so a layout never binds a sequence that begins with
    // one of them, and they give these codes whatever the table holds. Esc is one of the keys
    // delivered at once. Nothing for any other key.
    static std::optional<int> fixed_code(PcKey key);

    // The keys that give a command: its fixed key, if it has one, then the sequences bound to
    // it in the order they were bound; none when nothing gives it.
    std::vector<KeySequence> sequences(int code) const;

    const EditorSettings& settings() const { return settings_; }
    std::size_t binding_count() const { return bindings_.size(); }

private:
    struct Binding {
        int code;
        KeySequence keys;
    };
    std::vector<Binding> bindings_;
    EditorSettings settings_;
};

}  // namespace orby
