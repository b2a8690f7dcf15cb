// ORBY.HPH is written from the binding table: it names the keys the layout in force binds,
// and changes when the layout does.
#include "help/editor_keys.h"

#include "platform/terminal/key_bindings.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

std::string line_of(const std::string& text, const std::string& start) {
    const auto at = text.find("  " + start);
    if (at == std::string::npos) return "";
    return text.substr(at, text.find('\n', at) - at);
}

TEST(EditorKeys, NamesTheBuiltInKeys) {
    const std::string text = editor_keys_text(KeyBindings::built_in());
    EXPECT_NE(line_of(text, "Up one line").find("Up or Ctrl-E"), std::string::npos) << text;
    EXPECT_NE(line_of(text, "Beginning of the text").find("Ctrl-PgUp or Ctrl-Q Ctrl-R"), std::string::npos);
    EXPECT_NE(line_of(text, "Index of help topics").find("Shift-F1"), std::string::npos);
    EXPECT_NE(line_of(text, "Accept products").find("F10 or Ctrl-K Ctrl-D"), std::string::npos);
}

TEST(EditorKeys, FollowTheLayoutInForce) {
    const auto layout = KeyBindings::parse_layout(
        "ORBY-LAYOUT-1.0\n"
        "cursor_up = Ctrl-P | Alt-U\n"
        "page_down = F6\n");
    const std::string text = editor_keys_text(layout);
    // The arrows work whatever the layout binds, and come first.
    EXPECT_NE(line_of(text, "Up one line").find("Up or Ctrl-P or Alt-U"), std::string::npos) << text;
    EXPECT_EQ(line_of(text, "Up one line").find("Ctrl-E"), std::string::npos);
    EXPECT_NE(line_of(text, "Down one line").find("Down"), std::string::npos);
    EXPECT_NE(line_of(text, "Down one page").find("F6"), std::string::npos);
    // Commands the layout leaves unbound are not listed, nor are groups left empty.
    EXPECT_EQ(line_of(text, "Up one page"), "");
    EXPECT_EQ(text.find("BLOCKS AND SEARCHING"), std::string::npos);
}

}  // namespace
}  // namespace orby
