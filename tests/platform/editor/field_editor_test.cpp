// The one-line field editor: typing, moving, deleting and sideways scrolling in its window.
#include "platform/editor/editor_service.h"
#include "platform/terminal/key_codes.h"
#include "platform/base/platform_error.h"

#include <gtest/gtest.h>

#include <vector>

namespace orby {
namespace {

// A line-input window three rows high and twelve wide: one row of ten cells inside.
struct Field {
    // Must stay declared before editors: members are built in declaration order, and editors takes
    // the screen in its initializer.
    Screen screen;
    EditorService editors{screen};
    int id = 0;

    // Window 7 covers screen rows 4 to 6 and columns 0 to 11. Its single inner row is therefore
    // screen row 5, columns 1 to 10. The field is created only after the window exists.
    Field() {
        WindowSpec window;
        window.number = 7;
        window.row = 4;
        window.column = 0;
        window.height = 3;
        window.width = 12;
        screen.create_window(window);
        id = editors.create_field();
    }
    void send(const std::vector<int>& keys) {
        for (int code : keys) editors.field_key(id, code);
    }
    void type(std::string_view text) {
        // The cast keeps bytes above 127 from arriving as negative key codes.
        for (char c : text) editors.field_key(id, static_cast<unsigned char>(c));
    }
    // Row 5, cut from column 1 for ten cells, selects exactly the inner cells and skips the frame
    // column.
    std::string shown() const { return screen.row_text(5).substr(1, 10); }
    // The second member is the screen column. Subtracting 1 counts from the first inner cell, so 0
    // means the cursor is on the leftmost visible cell.
    int cursor_column() const { return screen.cursor_screen_position().second - 1; }
};

// typed goes in character by character before keys is sent. expected is the whole stored text,
// shown is the ten visible cells, and cursor is the column within them.
struct FieldCase {
    const char* name;
    std::string typed;
    std::vector<int> keys;
    std::string expected;
    std::string shown;
    int cursor;
};

TEST(FieldEditorTest, Keys) {
    // In the scrolling cases, 15 characters leave the cursor at text position 15. With ten cells
    // the view starts at 6, so "GHIJKLMNO " shows and the cursor is at 15 - 6 = 9. Two lefts move
    // it to 13, still in view, at 7. After three backspaces the 12-character text starts its view
    // at 3, again putting the cursor at 9.
    const std::vector<FieldCase> cases = {
        {"typing", "SHOP", {}, "SHOP", "SHOP      ", 4},
        {"left and insert", "SHP", {key::cursor_left, 'O'}, "SHOP", "SHOP      ", 3},
        {"Home and End", "HOP", {key::line_start, 'S', key::line_end, '!'}, "SHOP!", "SHOP!     ", 5},
        {"Backspace", "SHOPX", {key::backspace}, "SHOP", "SHOP      ", 4},
        {"delete_previous at the start", "AB", {key::line_start, key::delete_previous}, "AB", "AB        ", 0},
        {"Del", "XSHOP", {key::line_start, key::delete_char}, "SHOP", "SHOP      ", 0},
        {"Del at the end", "SHOP", {key::delete_char}, "SHOP", "SHOP      ", 4},
        {"right stops at the end", "AB", {key::cursor_right, key::cursor_right}, "AB", "AB        ", 2},
        {"overwrite", "ABC", {key::line_start, key::insert_toggle, 'X', 'Y', 'Z', 'W'}, "XYZW", "XYZW      ", 4},
        {"long text scrolls", "ABCDEFGHIJKLMNO", {}, "ABCDEFGHIJKLMNO", "GHIJKLMNO ", 9},
        {"and back at Home", "ABCDEFGHIJKLMNO", {key::line_start}, "ABCDEFGHIJKLMNO", "ABCDEFGHIJ", 0},
        {"and along with the cursor", "ABCDEFGHIJKLMNO",
         {key::line_start, key::line_end, key::cursor_left, key::cursor_left}, "ABCDEFGHIJKLMNO", "GHIJKLMNO ", 7},
        {"a shorter text scrolls back", "ABCDEFGHIJKLMNO", {key::backspace, key::backspace, key::backspace},
         "ABCDEFGHIJKL", "DEFGHIJKL ", 9},
        {"control characters are not typed", "A", {1, 14}, "A", "A         ", 1},
    };
    // Each case gets a new Field, so no text, cursor or scroll position carries over between
    // cases.
    for (const auto& c : cases) {
        Field field;
        field.type(c.typed);
        field.send(c.keys);
        EXPECT_EQ(*field.editors.field_text(field.id), c.expected) << c.name;
        EXPECT_EQ(field.shown(), c.shown) << c.name;
        EXPECT_EQ(field.cursor_column(), c.cursor) << c.name;
    }
}

TEST(FieldEditorTest, EnterAndEscAreTheOwners) {
    Field field;
    field.type("A");
    // Enter, Esc and accept return false and add nothing, which leaves them to whoever owns the
    // field. A plain character returns true.
    EXPECT_FALSE(field.editors.field_key(field.id, key::enter));
    EXPECT_FALSE(field.editors.field_key(field.id, key::escape));
    EXPECT_FALSE(field.editors.field_key(field.id, key::accept));
    EXPECT_TRUE(field.editors.field_key(field.id, 'B'));
    EXPECT_EQ(*field.editors.field_text(field.id), "AB");
}

TEST(FieldEditorTest, TextIsBoundedAndFieldsAreIndependent) {
    Field field;
    // 300 characters are typed, but the text stops at LineField::max_length.
    field.type(std::string(300, 'x'));
    EXPECT_EQ(field.editors.field_text(field.id)->size(), LineField::max_length);
    // Window row 0, column 2 shows on screen row 5, columns 3 to 6, so field positions count from
    // inside the frame.
    const int other = field.editors.create_field(7, Row(0), Column(2), 4);
    field.editors.field_key(other, 'Q');
    EXPECT_EQ(*field.editors.field_text(other), "Q");
    EXPECT_EQ(field.screen.row_text(5).substr(3, 4), "Q   ");
    // Destroying answers true once. Afterwards the text lookup, keys and a second destroy all
    // answer false.
    EXPECT_TRUE(field.editors.destroy_field(field.id));
    EXPECT_FALSE(field.editors.field_text(field.id));
    EXPECT_FALSE(field.editors.field_key(field.id, 'a'));
    EXPECT_FALSE(field.editors.destroy_field(field.id));
    // No window 9 exists, so creation throws PlatformError.
    EXPECT_THROW(field.editors.create_field(9, Row(0), Column(0), 4), PlatformError);
}

}  // namespace
}  // namespace orby
