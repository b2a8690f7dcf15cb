// The key reader's matching rules and the layout file parser.
#include "platform/terminal/headless_terminal.h"
#include "platform/terminal/key_codes.h"
#include "platform/terminal/key_reader.h"
#include "platform/terminal/key_names.h"
#include "platform/base/platform_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace orby {
namespace {

std::vector<int> codes_for(const std::string& typed, KeyBindings bindings = KeyBindings::built_in()) {
    HeadlessTerminal keys;
    keys.type_keys(typed);
    KeyReader reader(keys, std::move(bindings));
    std::vector<int> codes;
    while (auto code = reader.read_key(std::chrono::milliseconds(0))) codes.push_back(*code);
    return codes;
}

struct ReadCase {
    const char* typed;
    std::vector<int> expected;
};

TEST(KeyReaderTest, BuiltInTableAndMatchingRules) {
    const std::vector<ReadCase> cases = {
        {"Up Ctrl-E", {key::cursor_up, key::cursor_up}},
        {"Down Ctrl-X Left Ctrl-S Right Ctrl-D", {262, 262, 263, 263, 264, 264}},
        {"PgUp Ctrl-R PgDn Ctrl-C", {273, 273, 274, 274}},
        {"Ctrl-PgUp Ctrl-Q Ctrl-R Ctrl-PgDn Ctrl-Q Ctrl-C", {275, 275, 276, 276}},
        {"Del Ctrl-G F3 F2 Ctrl-K Ctrl-S", {284, 284, 318, 321, 321}},
        {"F1 Shift-F1 F10 Ctrl-K Ctrl-D", {336, 337, 341, 341}},
        {"Esc", {27}},                      // a control character, yet delivered at once
        {"Enter", {13}},                    // no binding begins with it
        {"a Z ~", {'a', 'Z', '~'}},         // printable characters
        {"Ctrl-O", {15}},                   // unbound control character: its own code
        {"Alt-X a", {'a'}},                 // unbound extended key: no event at all
        {"Ctrl-Q x b", {'b'}},              // Ctrl-Q then a key completing nothing: both dropped
        {"Ctrl-Q Ctrl-Q Ctrl-R", {273}},    // the second Ctrl-Q is dropped with the first
    };
    for (const auto& c : cases) EXPECT_EQ(codes_for(c.typed), c.expected) << "typed: " << c.typed;
}

TEST(KeyReaderTest, IncompleteSequenceWaitsForTheNextKey) {
    HeadlessTerminal keys;
    KeyReader reader(keys, KeyBindings::built_in());
    keys.type_keys("Ctrl-Q");
    EXPECT_FALSE(reader.read_key(std::chrono::milliseconds(0)));
    keys.type_keys("Ctrl-R");
    EXPECT_EQ(reader.read_key(std::chrono::milliseconds(0)), key::text_start);
}

TEST(KeyReaderTest, LayoutReplacesBindingsButNotCodes) {
    auto layout = KeyBindings::parse_layout(
        "ORBY-LAYOUT-1.0\n"
        "# comment\n"
        "set tab_width 4\n"
        "cursor_up = Ctrl-W | F5\n"
        "text_start = Ctrl-T Ctrl-T\n"
        "nonsense line without equals\n"
        "no_such_command = F6\n"
        "cursor_down = q | Ctrl-Z Ctrl-Z Ctrl-Z | Ctrl-B | Ctrl-N | Ctrl-O\n");
    EXPECT_EQ(layout.settings().tab_width, 4);
    EXPECT_EQ(codes_for("Ctrl-W F5 Ctrl-T Ctrl-T", layout), (std::vector<int>{261, 261, 275}));
    // Bindings from the built-in table are gone (but the arrows, which no layout can take);
    // unusable sequences are dropped, two kept.
    EXPECT_EQ(codes_for("Up Ctrl-E F6", layout), (std::vector<int>{261, 5}));
    EXPECT_EQ(codes_for("q Ctrl-B Ctrl-N Ctrl-O", layout), (std::vector<int>{'q', 262, 262, 15}));
}

// The menus and dialogs need Enter, Esc and the arrows: whatever a layout binds to them, or
// leaves out, they give their own codes.
TEST(KeyReaderTest, NoLayoutCanTakeEnterEscOrTheArrows) {
    auto layout = KeyBindings::parse_layout(
        "ORBY-LAYOUT-1.0\n"
        "accept = Enter\n"
        "page_down = Up | Ctrl-P\n"
        "cursor_left = Down Ctrl-A | Ctrl-L\n"
        "page_up = Esc\n");
    EXPECT_EQ(codes_for("Enter Up Down Left Right Esc Ctrl-L Ctrl-P", layout),
              (std::vector<int>{13, 261, 262, 263, 264, 27, 263, 274}));
    EXPECT_EQ(codes_for("Enter Up Down Left Right"), (std::vector<int>{13, 261, 262, 263, 264}));
}

TEST(KeyReaderTest, LayoutErrors) {
    try {
        KeyBindings::parse_layout("NOT-A-LAYOUT...\ncursor_up = Up\n");
        FAIL() << "no error for a wrong signature";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), 2001);
    }
    EXPECT_THROW(KeyBindings::parse_layout("ORBY"), PlatformError);
    // Garbage after the signature is skipped, never fatal.
    auto garbage = KeyBindings::parse_layout(std::string("ORBY-LAYOUT-1.0\n\x01\xff=|==||\0zz=\n", 28));
    EXPECT_EQ(garbage.binding_count(), 0u);

    try {
        KeyBindings::load_layout("NOPE.CFG", {std::filesystem::temp_directory_path()});
        FAIL() << "no error for a missing layout";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), 2002);
    }

    // A layout that is there but cannot be read (here a folder) is 2002 too, naming the file.
    const auto folder = std::filesystem::temp_directory_path() / ("orby-layout-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "WORDSTAR.CFG");
    try {
        KeyBindings::load_layout("WORDSTAR.CFG", {folder});
        ADD_FAILURE() << "no error for a layout that is a folder";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), 2002);
        EXPECT_NE(std::string(e.what()).find("WORDSTAR.CFG"), std::string::npos) << e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not ORBY's error: " << e.what();
    }
    std::filesystem::remove_all(folder);
}

TEST(KeyReaderTest, ShippedLayoutsLoadAndKeepOrbysFunctionKeys) {
    const char* dir = std::getenv("ORBY_PROGRAM_DIR");
    ASSERT_NE(dir, nullptr);
    for (const char* name : {"WORDSTAR.CFG", "MULTMATE.CFG", "SPRINT.CFG"}) {
        auto layout = KeyBindings::load_layout(name, {dir});
        EXPECT_EQ(codes_for("Up Down Left Right PgUp PgDn Enter Esc F1 Shift-F1 F2 F3 F10 Del", layout),
                  (std::vector<int>{261, 262, 263, 264, 273, 274, 13, 27, 336, 337, 321, 318, 341, 284}))
            << name;
        EXPECT_GE(layout.binding_count(), 36u) << name;  // the arrows are fixed keys, outside the table
    }
}

}  // namespace
}  // namespace orby

namespace orby {
namespace {

TEST(KeyNames, EveryNameReadsBackAsItIsWritten) {
    for (const char* name : {"Up", "PgDn", "Ctrl-PgUp", "Ctrl-Q", "Alt-M", "F1", "F12", "Shift-F1", "Ctrl-F10",
                             "Alt-F3", "Shift-Tab", "Backspace", "Esc", "Del", "Ctrl-Home", "a", "$"}) {
        const auto key = key_from_name(name);
        ASSERT_TRUE(key) << name;
        EXPECT_EQ(key_name(*key), name);
    }
    EXPECT_EQ(key_name(PcKey::extended(0x80)).substr(0, 5), "Scan ");
}

}  // namespace
}  // namespace orby
