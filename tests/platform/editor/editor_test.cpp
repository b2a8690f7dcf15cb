// The editor service headlessly against the real screen: key scripts and what they leave in
// the text, the cursor and the window's rows.
#include "platform/editor/editor_fixture.h"
#include "platform/base/platform_error.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

// A text opened with a starting cursor, the keys sent to it, and the text and cursor offset
// expected after them.
struct EditCase {
    const char* name;
    std::string text;
    std::size_t cursor;
    Keys keys;
    std::string expected;
    std::size_t expected_cursor;
};

// Worked example for overwrite: in "ab\ncd" at offset 1, X replaces b, then Y and Z are inserted
// before the line break instead of eating it, leaving the cursor at 4. A cursor of 99 is clamped
// to the end, offset 3.
TEST(EditorTest, EditingKeys) {
    const std::vector<EditCase> cases = {
        {"typing at the end of a one-line text", "abc", 3, typed("de"), "abcde", 5},
        {"typing in the middle", "abc", 1, typed("X"), "aXbc", 2},
        {"overwrite replaces up to the line end, then inserts", "ab\ncd", 1,
         Keys{key::insert_toggle} + typed("XYZ"), "aXYZ\ncd", 4},
        {"Del at the end of the text", "abc", 3, {key::delete_char}, "abc", 3},
        {"Del joins the next line", "ab\ncd", 2, {key::delete_char}, "abcd", 2},
        {"Backspace at column 0 joins the lines", "ab\ncd", 3, {key::backspace}, "abcd", 2},
        {"delete_previous at the start of the text", "ab", 0, {key::delete_previous}, "ab", 0},
        {"Enter splits the line", "abcd", 2, {key::enter}, "ab\ncd", 3},
        {"new_line breaks after the cursor", "abcd", 2, {key::new_line}, "ab\ncd", 2},
        {"delete_word stops at punctuation", "foo, bar", 0, {key::delete_word}, ", bar", 0},
        {"delete_word takes the blanks after a word", "foo  bar", 0, {key::delete_word}, "bar", 0},
        {"delete_word at a line end joins", "ab\ncd", 2, {key::delete_word}, "abcd", 2},
        {"delete_word never takes the line break", "ab  \ncd", 1, {key::delete_word}, "a\ncd", 1},
        {"delete_to_line_end", "abc\ndef", 1, {key::delete_to_line_end}, "a\ndef", 1},
        {"delete_line in the middle", "one\ntwo\nthree", 5, {key::delete_line}, "one\nthree", 4},
        {"delete_line on the last line", "one\ntwo", 5, {key::delete_line}, "one\n", 4},
        {"Tab inserts a tab character", "ab", 1, {key::tab}, "a\tb", 2},
        {"tab command too", "ab", 1, {key::tab_command}, "a\tb", 2},
        {"control characters are not inserted", "ab", 1, {1, 14, 31}, "ab", 1},
        {"unknown command codes change nothing", "ab", 1, {300, 368, 400, 0, -5}, "ab", 1},
        {"Esc and accept are left to the owner", "ab", 1, {key::escape, key::accept}, "ab", 1},
        {"code page 437 letters are typed", "", 0, {0x81, 0xE1}, "\x81\xE1", 2},
        {"a cursor past the end opens at the end", "abc", 99, typed("!"), "abc!", 4},
    };
    // Each case gets a fresh editor in the default window of eleven text rows and forty columns.
    for (const auto& c : cases) {
        Editor editor(c.text, c.cursor);
        editor.send(c.keys);
        EXPECT_EQ(editor.text(), c.expected) << c.name;
        EXPECT_EQ(editor.cursor(), c.expected_cursor) << c.name;
    }
}

// The cursors list holds the expected offset after each key in turn, so it must be as long as the
// keys.
struct MoveCase {
    const char* name;
    std::string text;
    std::size_t cursor;
    Keys keys;
    std::vector<std::size_t> cursors;  // after each key
};

TEST(EditorTest, CursorMoves) {
    const std::string hundred = [] {
        std::string text;
        for (int i = 0; i < 100; ++i) text += (i ? "\nline " : "line ") + std::to_string(i);
        return text;
    }();
    auto line = [&](int n) { return hundred.find("line " + std::to_string(n)); };
    // Worked example for aimed columns: in "abcdef\nab\nabcdef", from offset 5, down lands at 9
    // (the short line's end), down again at 15 (column 5 restored), then up at 9 and up at 5.
    // After a tab the column counts as 8, so down from offset 1 lands at 3 + 8 = 11.
    const std::vector<MoveCase> cases = {
        {"left and right cross line ends", "ab\ncd", 2, {key::cursor_right, key::cursor_left, key::cursor_left}, {3, 2, 1}},
        {"left at the start and right at the end stay", "ab", 0, {key::cursor_left, key::text_end, key::cursor_right}, {0, 2, 2}},
        {"up and down keep the column they aim for", "abcdef\nab\nabcdef", 5,
         {key::cursor_down, key::cursor_down, key::cursor_up, key::cursor_up}, {9, 15, 9, 5}},
        {"up on the first line and down on the last stay", "ab\ncd", 1,
         {key::cursor_up, key::text_end, key::cursor_down}, {1, 5, 5}},
        {"a tab counts its columns", "\tx\nabcdefghij", 1, {key::cursor_down}, {11}},
        {"word moves across punctuation", "foo.bar  baz", 0,
         {key::word_right, key::word_right, key::word_right, key::word_right}, {3, 4, 9, 12}},
        {"word moves back across punctuation", "foo.bar  baz", 12,
         {key::word_left, key::word_left, key::word_left, key::word_left, key::word_left}, {9, 4, 3, 0, 0}},
        {"word moves cross line breaks", "ab\n  cd", 0, {key::word_right, key::word_left}, {5, 0}},
        {"start and end of line", "ab\ncdef\ng", 4, {key::line_end, key::line_start}, {7, 3}},
        {"start and end of text", "ab\ncd", 1, {key::text_end, key::text_start}, {5, 0}},
        {"page down moves ten lines in eleven rows", hundred, 0, {key::page_down, key::page_down},
         {line(10), line(20)}},
        {"page down stops on the last line", hundred, line(95), {key::page_down, key::page_down},
         {line(99), line(99)}},
        {"page up stops on the first line", hundred, line(3) + 2, {key::page_up, key::page_up}, {2, 2}},
        {"window top and bottom", hundred, line(3), {key::window_bottom, key::window_top}, {line(10), 0}},
    };
    for (const auto& c : cases) {
        Editor editor(c.text, c.cursor);
        ASSERT_EQ(c.keys.size(), c.cursors.size()) << c.name;
        for (std::size_t k = 0; k < c.keys.size(); ++k) {
            // Movement keys report that they were handled.
            EXPECT_TRUE(editor.editors.send_key(editor.id, c.keys[k])) << c.name;
            EXPECT_EQ(editor.cursor(), c.cursors[k]) << c.name << ", key " << k;
        }
    }
}

// The position and mode are right-aligned to the last column of the header. The message is cut to
// the forty columns.
TEST(EditorTest, ShowsHeaderTextAndMessageRows) {
    EditObjectSpec spec = Editor::spec_of("first\n\tsecond", 0);
    spec.left_header = "Tools";
    spec.message = "A price must be shown at the end of this line.";
    Editor editor(spec);
    EXPECT_EQ(editor.row(0), padded("Tools") .substr(0, 31) + "L1 C1 Ins");
    EXPECT_EQ(editor.text_row(0), padded("first"));
    EXPECT_EQ(editor.text_row(1), padded("        second"));
    EXPECT_EQ(editor.row(11), padded("A price must be shown at the end of this"));
    EXPECT_EQ(editor.screen.cell(3, 6).attribute, 0x71);   // header in swapped colours
    EXPECT_EQ(editor.screen.cell(4, 6).attribute, 0x17);   // text in the window's
    // "\tsecond" spans eight columns for the tab plus six letters, so the line end is column 14,
    // shown one-based as C15. That is screen row 5, the second text row.
    editor.send({key::cursor_down, key::line_end, key::insert_toggle});
    EXPECT_EQ(editor.row(0).substr(30), "L2 C15 Ovr");
    EXPECT_EQ(editor.screen.cursor_screen_position(), (std::pair{5, 6 + 14}));
}

// With no header and no message, all twelve interior rows hold text.
TEST(EditorTest, WithoutHeaderLineTheTextStartsAtTheTop) {
    EditObjectSpec spec = Editor::spec_of("one\ntwo", 0);
    spec.header_line = false;
    Editor editor(spec);
    EXPECT_EQ(editor.row(0), padded("one"));
    EXPECT_EQ(editor.row(11), padded(""));
}

// Keys refused by a read-only object return false and leave the message in place.
TEST(EditorTest, HelpWindowLayoutWithoutHeaderButWithMessage) {
    EditObjectSpec spec = Editor::spec_of("Help text\tends here", 0);
    spec.header_line = false;
    spec.editing_allowed = false;
    spec.message = "Use cursor keys to move about text.";
    Editor editor(spec);
    EXPECT_EQ(editor.row(0), padded("Help text       ends here"));
    EXPECT_EQ(editor.row(11), padded("Use cursor keys to move about text."));
    EXPECT_FALSE(editor.editors.send_key(editor.id, 'x'));
    EXPECT_EQ(editor.row(11), padded("Use cursor keys to move about text."));  // it stays
    editor.editors.set_settings(EditorSettings{5, false});  // a layout with tab stops of five
    // A redraw is needed for the new tab width to show. "Help text" is nine characters, so the
    // next stop of five is column 10, leaving a single blank.
    editor.send({key::line_end});
    EXPECT_EQ(editor.row(0), padded("Help text ends here"));
}

// Clearing the screen does not touch the object. reinstall draws it again from its own text.
TEST(EditorTest, ReinstallRedrawsWhatTheOwnerCleared) {
    Editor editor("kept text", 0);
    editor.screen.clear();
    EXPECT_EQ(editor.text_row(0), padded(""));
    editor.editors.reinstall(editor.id);
    EXPECT_EQ(editor.text_row(0), padded("kept text"));
}

// Edits, reinstall and close still succeed with the window gone; only drawing has nowhere to go.
TEST(EditorTest, AWindowRemovedUnderTheObjectIsNoFault) {
    Editor editor("abc", 3);
    editor.screen.remove_window(1);
    EXPECT_TRUE(editor.editors.send_key(editor.id, 'd'));
    EXPECT_EQ(editor.text(), "abcd");
    EXPECT_TRUE(editor.editors.reinstall(editor.id));
    EXPECT_TRUE(editor.editors.close(editor.id));
}

TEST(EditorTest, PagingScrollsTheWindow) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
    Editor editor(text, 0);
    editor.send({key::page_down});
    EXPECT_EQ(editor.text_row(0), padded("line 10"));
    editor.send({key::text_end});  // the empty line after the last break
    EXPECT_EQ(editor.text_row(9), padded("line 99"));
    EXPECT_EQ(editor.text_row(10), padded(""));
    editor.send({key::page_up});
    EXPECT_EQ(editor.text_row(0), padded("line 80"));
    editor.send({key::scroll_up});
    EXPECT_EQ(editor.text_row(0), padded("line 79"));
    editor.send({key::text_start, key::scroll_down, key::scroll_down});
    EXPECT_EQ(editor.text_row(0), padded("line 2"));
    EXPECT_EQ(editor.editors.status(editor.id)->line, 2u);  // dragged along with the top
}

// The cursor opens at the end of a sixteen-character line. To keep it in the last of ten columns,
// the view starts at column 7, which scrolls "xy" out of sight on the second row.
TEST(EditorTest, ANarrowWindowScrollsLongLinesSideways) {
    EditObjectSpec spec = Editor::spec_of("0123456789ABCDEF\nxy", 16);
    spec.header_line = false;
    Editor editor(spec, 4, 12);  // two rows of ten columns
    auto row = [&](int r) { return editor.screen.row_text(3 + r).substr(6, 10); };
    EXPECT_EQ(row(0), "789ABCDEF ");
    EXPECT_EQ(row(1), "          ");
    EXPECT_EQ(editor.screen.cursor_screen_position(), (std::pair{3, 6 + 9}));
    editor.send({key::line_start});
    EXPECT_EQ(row(0), "0123456789");
    EXPECT_EQ(row(1), "xy        ");
}

// Typing the blank after "dddd" at column 19 turns that blank into a break before "eeee".
TEST(EditorTest, WordWrapBreaksTypedTextAtTheMargin) {
    EditObjectSpec spec = Editor::spec_of("", 0);
    spec.word_wrap = true;
    spec.header_line = false;
    Editor editor(spec, 4, 22);  // 20 columns
    editor.send(typed("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii"));
    EXPECT_EQ(editor.text(), "aaaa bbbb cccc dddd\neeee ffff gggg hhhh\niiii");
    // A word longer than the twenty columns goes whole onto a new line.
    editor.send(typed(" ") + typed(std::string(25, 'x')));  // longer than a line: kept whole
    EXPECT_EQ(editor.text(), "aaaa bbbb cccc dddd\neeee ffff gggg hhhh\niiii\n" + std::string(25, 'x'));
    // One undo takes back the long word together with the break made for it, but not the blank
    // typed before it.
    editor.send({key::undo});
    EXPECT_EQ(editor.text(), "aaaa bbbb cccc dddd\neeee ffff gggg hhhh\niiii ");
}

// Enter copies the leading blanks of the line it splits, so "cd" starts under "ab".
TEST(EditorTest, AutoIndentKeepsTheBlanksOfTheLineAbove) {
    EditObjectSpec spec = Editor::spec_of("  ab", 4);
    spec.auto_indent = true;
    Editor editor(spec);
    editor.send(typed("\ncd"));
    EXPECT_EQ(editor.text(), "  ab\n  cd");
}

// Block begin, block end and the cursor, all as offsets into "abcdef", plus the block command to
// run.
struct BlockCase {
    const char* name;
    std::size_t begin, end, cursor;
    int command;
    std::string expected;
    std::size_t expected_cursor;
};

// Worked example: moving block "bc" (1 to 3) to offset 5 gives "a" + "de" + "bc" + "f" = "adebcf",
// and the cursor goes to the moved block's start, 3. Deleting with the cursor after the block
// shifts it back by the block's length, from 5 to 3.
TEST(EditorTest, BlockCopyMoveAndDelete) {
    const std::vector<BlockCase> cases = {
        {"copy after the block", 1, 3, 6, key::block_copy, "abcdefbc", 6},
        {"copy into the block itself", 1, 3, 2, key::block_copy, "abbccdef", 2},
        {"move forward", 1, 3, 5, key::block_move, "adebcf", 3},
        {"move backward", 3, 5, 1, key::block_move, "adebcf", 1},
        {"move into itself changes nothing", 1, 3, 2, key::block_move, "abcdef", 2},
        {"move to its own end changes nothing", 1, 3, 3, key::block_move, "abcdef", 3},
        {"delete with the cursor after it", 1, 3, 5, key::block_delete, "adef", 3},
        {"delete with the cursor inside it", 1, 4, 2, key::block_delete, "aef", 1},
        {"delete with the cursor before it", 2, 4, 1, key::block_delete, "abef", 1},
        {"an end before the begin is no block", 4, 2, 0, key::block_delete, "abcdef", 0},
    };
    for (const auto& c : cases) {
        // The begin is marked where the editor opens. The end and the cursor are then reached by
        // moving right from the text start.
        Editor editor("abcdef", c.begin);
        editor.send({key::block_begin, key::text_start});
        for (std::size_t i = 0; i < c.end; ++i) editor.send({key::cursor_right});
        editor.send({key::block_end, key::text_start});
        for (std::size_t i = 0; i < c.cursor; ++i) editor.send({key::cursor_right});
        editor.send({c.command});
        EXPECT_EQ(editor.text(), c.expected) << c.name;
        EXPECT_EQ(editor.cursor(), c.expected_cursor) << c.name;
        // Each block command must undo in a single step.
        editor.send({key::undo});
        EXPECT_EQ(editor.text(), "abcdef") << c.name << ", undone";
    }
}

// Rows are drawn from runs of characters between tabs; scrolled sideways, a tab may start
// left of the window. Each row must read as the line with its tabs expanded, cut at the window.
TEST(EditorTest, TabsAndSidewaysScrollingDrawAsTheExpandedLine) {
    // The reference expansion, with tab stops every eight columns.
    auto expanded = [](const std::string& line) {
        std::string out;
        for (const char c : line) {
            if (c == '\t')
                out.append(8 - out.size() % 8, ' ');
            else
                out += c;
        }
        return out;
    };
    const std::vector<std::string> lines = {"\tab\tcd\tefghijklmnop", "x\ty", "0123456789abcdefgh\tz\t\tend", "\t\t\t\t"};
    for (const auto& line : lines) {
        EditObjectSpec spec = Editor::spec_of(line, 0);
        spec.header_line = false;
        // A window three high and twelve wide has one interior row of ten columns.
        Editor editor(spec, 3, 12);  // one row of ten columns
        editor.send({key::line_end});
        const std::string full = expanded(line);
        // At the line end the cursor takes the last of ten columns, so the view starts nine cells
        // before the end. For example, "\t\t\t\t" expands to 32 cells and the view starts at 23,
        // inside the third tab; "x\ty" fills only nine cells, so it starts at 0.
        const std::size_t left = full.size() >= 10 ? full.size() - 9 : 0;
        std::string expected = full.substr(std::min(left, full.size()), 10);
        expected.resize(10, ' ');
        EXPECT_EQ(editor.screen.row_text(3).substr(6, 10), expected) << "line end of " << line;
        editor.send({key::line_start});
        expected = full.substr(0, 10);
        expected.resize(10, ' ');
        EXPECT_EQ(editor.screen.row_text(3).substr(6, 10), expected) << "line start of " << line;
    }
}

// The block holds only the tab. Its seven cells, columns 1 to 7, show the marked colours, while
// "a" and "b" at columns 0 and 8 keep the window's.
TEST(EditorTest, AMarkedTabIsMarkedOverAllItsCells) {
    Editor editor("a\tb", 0);
    editor.send({key::cursor_right, key::block_begin, key::cursor_right, key::block_end});
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(editor.screen.cell(4, 6 + column).attribute, column >= 1 && column < 8 ? 0x71 : 0x17) << column;
}

// Only the block "bc" at offsets 1 and 2, screen columns 7 and 8, shows in swapped colours.
TEST(EditorTest, MarkedBlockIsShownAndCanBeHidden) {
    Editor editor("abcdef", 1);
    editor.send({key::block_begin, key::cursor_right, key::cursor_right, key::block_end});
    EXPECT_EQ(editor.screen.cell(4, 6).attribute, 0x17);
    EXPECT_EQ(editor.screen.cell(4, 7).attribute, 0x71);
    EXPECT_EQ(editor.screen.cell(4, 8).attribute, 0x71);
    EXPECT_EQ(editor.screen.cell(4, 9).attribute, 0x17);
    // A hidden block counts as no block: the copy changes nothing and says so in the message row.
    editor.send({key::block_hide, key::text_end, key::block_copy});
    EXPECT_EQ(editor.screen.cell(4, 7).attribute, 0x17);
    EXPECT_EQ(editor.text(), "abcdef");
    EXPECT_EQ(editor.row(11), padded("No block marked"));
}

// The search ignores case. Repeating it from the last match leaves the cursor there and shows the
// notice.
TEST(EditorTest, FindRepeatAndNotFound) {
    Editor editor("abc\nABC", 0);
    editor.send(Keys{key::find} + typed("b"));
    EXPECT_EQ(editor.row(11), padded("Find: b"));
    editor.send({key::enter});
    EXPECT_EQ(editor.cursor(), 1u);
    editor.send({key::find_again});
    EXPECT_EQ(editor.cursor(), 5u);  // upper case matches too
    editor.send({key::find_again});
    EXPECT_EQ(editor.cursor(), 5u);
    EXPECT_EQ(editor.row(11), padded("Not found"));
    editor.send({key::cursor_left});
    EXPECT_EQ(editor.row(11), padded(""));  // the notice goes with the next key
    // "zz" is searched from offset 4, where cursor_left left the cursor; not finding it leaves the
    // cursor at 4.
    editor.send(Keys{key::find} + typed("zz") + Keys{key::enter});
    EXPECT_EQ(editor.cursor(), 4u);
    EXPECT_EQ(editor.row(11), padded("Not found"));
}

// While the prompt is open, Esc and accept are taken by the prompt and return true. Once it is
// closed, Esc is not handled and returns false.
TEST(EditorTest, PromptTakesEscAndAcceptItself) {
    Editor editor("abc", 0);
    EXPECT_TRUE(editor.editors.send_key(editor.id, key::find));
    EXPECT_TRUE(editor.editors.send_key(editor.id, 'c'));
    EXPECT_TRUE(editor.editors.send_key(editor.id, key::escape));
    EXPECT_FALSE(editor.editors.send_key(editor.id, key::escape));
    EXPECT_EQ(editor.cursor(), 0u);
    EXPECT_TRUE(editor.editors.send_key(editor.id, key::find));
    // Backspace edits the prompt's own text, so the search is for "x", not "xc".
    editor.send(typed("xc") + Keys{key::backspace});
    EXPECT_TRUE(editor.editors.send_key(editor.id, key::accept));
    EXPECT_EQ(editor.row(11), padded("Not found"));  // "x" is not in the text
    EXPECT_FALSE(editor.editors.send_key(editor.id, key::accept));
    EXPECT_EQ(editor.text(), "abc");
}

// The prompts come in order: search text, replacement, then a yes-or-no answer for replacing all.
// Answering n replaces only the next match and leaves the cursor after the replacement, at offset
// 3.
TEST(EditorTest, ReplaceNextAndReplaceAll) {
    Editor one("cat Cat cat", 0);
    one.send(Keys{key::find_replace} + typed("cat\ndog\n") + Keys{'n'});
    EXPECT_EQ(one.text(), "dog Cat cat");
    EXPECT_EQ(one.cursor(), 3u);
    // Repeating the search repeats the replacement, and matching ignores case, so "Cat" is
    // replaced too.
    one.send({key::find_again});
    EXPECT_EQ(one.text(), "dog dog cat");

    // Offset 9 is the start of "Cat". The replace-all also takes matches before the cursor and
    // across lines, four in all.
    Editor all("a cat, a Cat\ncatcat", 9);
    all.send(Keys{key::find_replace} + typed("cat\nmouse\n"));
    EXPECT_EQ(all.row(11), padded("Replace all (Y/N)? "));
    all.send({'y'});
    EXPECT_EQ(all.text(), "a mouse, a mouse\nmousemouse");
    // The replacement for "Cat" starts at 11 after "cat" grew to "mouse", and the cursor keeps its
    // place at that start.
    EXPECT_EQ(all.cursor(), 11u);  // inside the second "Cat": its start
    EXPECT_EQ(all.row(11), padded("4 replaced"));
    // The whole replace-all undoes in one step, restoring the text and the cursor's offset 9.
    all.send({key::undo});
    EXPECT_EQ(all.text(), "a cat, a Cat\ncatcat");
    EXPECT_EQ(all.cursor(), 9u);

    Editor none("abc", 0);
    // After the search text "x" and the replacement "y", the last "y" answers the replace-all
    // question. With no match, the text is unchanged either way.
    none.send(Keys{key::find_replace} + typed("x\ny\ny"));
    EXPECT_EQ(none.text(), "abc");
    EXPECT_EQ(none.row(11), padded("Not found"));
}

// Trace: typing gives "one\nbig red two\nthree". Three Backspaces remove "ed ". delete_line on the
// last line "three" keeps the break before it, and delete_word at the start removes "one".
TEST(EditorTest, UndoRestoresTextAndCursorStepByStep) {
    Editor editor("one\ntwo\nthree", 4);
    editor.send(typed("big red "));                         // two words: two steps
    editor.send({key::backspace, key::backspace, key::backspace});  // one step
    editor.send({key::cursor_down, key::delete_line});            // one step
    editor.send({key::text_start, key::delete_word});             // one step
    EXPECT_EQ(editor.text(), "\nbig rtwo\n");
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"one\nbig rtwo\n", 0},
        {"one\nbig rtwo\nthree", 18},
        {"one\nbig red two\nthree", 12},
        {"one\nbig two\nthree", 8},
        {"one\ntwo\nthree", 4},
        {"one\ntwo\nthree", 4},  // nothing more to undo
    };
    for (const auto& [text, cursor] : expected) {
        editor.send({key::undo});
        EXPECT_EQ(editor.text(), text);
        EXPECT_EQ(editor.cursor(), cursor) << text;
    }
}

// 200 undos against 150 steps stop at the bound. The 50 steps left each typed "w ", two
// characters, so 100 characters remain.
TEST(EditorTest, UndoHistoryIsBounded) {
    Editor editor("", 0);
    for (int i = 0; i < 150; ++i) editor.send({'w', ' ', key::cursor_left, key::cursor_right});
    for (int i = 0; i < 200; ++i) editor.send({key::undo});
    EXPECT_EQ(editor.text().size(), 100u);  // the last 100 steps of 150 were undone
}

// Every editing key, undo and replace included, returns false. Moving and finding still work, and
// find leaves the cursor on the start of the match.
TEST(EditorTest, ReadOnlyTextMovesButNeverChanges) {
    EditObjectSpec spec = Editor::spec_of("Use cursor keys.\nsecond", 0);
    spec.editing_allowed = false;
    spec.insert = false;
    spec.word_wrap = true;
    Editor editor(spec);
    for (int code : Keys{'x', key::enter, key::backspace, key::delete_char, key::delete_line, key::new_line,
                         key::tab, key::undo, key::find_replace})
        EXPECT_FALSE(editor.editors.send_key(editor.id, code)) << code;
    EXPECT_TRUE(editor.editors.send_key(editor.id, key::cursor_down));
    editor.send(Keys{key::text_start, key::find} + typed("keys\n"));
    EXPECT_EQ(editor.cursor(), 11u);
    EXPECT_EQ(editor.text(), "Use cursor keys.\nsecond");
    const auto status = *editor.editors.status(editor.id);
    EXPECT_FALSE(status.insert);
    EXPECT_TRUE(status.word_wrap);
    EXPECT_FALSE(status.auto_indent);
}

// With no hook set, the help key is not handled. With one, it is called with the object's id and
// its help file.
TEST(EditorTest, HelpKeyGoesToTheHook) {
    EditObjectSpec spec = Editor::spec_of("", 0);
    spec.help_file = "TITLE.HLP";
    Editor editor(spec);
    EXPECT_FALSE(editor.editors.send_key(editor.id, key::help));
    std::string asked;
    editor.editors.set_help_hook([&](int id, const std::string& file) { asked = std::to_string(id) + file; });
    EXPECT_TRUE(editor.editors.send_key(editor.id, key::help));
    EXPECT_EQ(asked, std::to_string(editor.id) + "TITLE.HLP");
    EXPECT_EQ(editor.text(), "");
}

// Window 2 opens on top and its object becomes active. Keys sent to the first object draw in
// window 1 without raising it, and only the columns of window 1 beyond window 2 show its text.
TEST(EditorTest, ObjectsDrawInTheirOwnWindowWithoutRaisingIt) {
    Editor editor("under the top window", 0);
    WindowSpec top;
    top.number = 2;
    top.row = 0;
    top.column = 0;
    top.height = 6;
    top.width = 20;
    editor.screen.create_window(top);
    editor.screen.write("on top");
    const int second = editor.editors.open(Editor::spec_of("second", 0));
    EXPECT_EQ(editor.editors.active(), second);
    editor.send(typed("X"));  // to the first object, in window 1
    EXPECT_EQ(editor.text(), "Xunder the top window");
    EXPECT_EQ(editor.screen.stacking_order(), (std::vector<int>{1, 2}));
    EXPECT_EQ(editor.screen.row_text(2).substr(1, 6), "second");  // window 2 keeps its text
    EXPECT_EQ(editor.screen.row_text(4).substr(20, 8), " window ");  // window 1 beside it
    EXPECT_EQ(editor.editors.active(), editor.id);
    // reinstall makes the object active again and makes its window the current one.
    EXPECT_TRUE(editor.editors.reinstall(second));
    EXPECT_EQ(editor.editors.active(), second);
    EXPECT_EQ(editor.screen.current_window(), 2);
    // Once an object is closed, its id answers nothing: keys and text both fail.
    EXPECT_TRUE(editor.editors.close(second));
    EXPECT_FALSE(editor.editors.active());
    EXPECT_FALSE(editor.editors.send_key(second, 'a'));
    EXPECT_FALSE(editor.editors.text(second));
}

// The fixture's own object is the first, so the loop fills the remaining places up to the limit.
TEST(EditorTest, AHundredObjectsAtMost) {
    Editor editor("", 0);
    for (int i = 1; i < EditorService::max_edit_objects; ++i) editor.editors.open(Editor::spec_of("", 0));
    try {
        editor.editors.open(Editor::spec_of("", 0));
        FAIL() << "a 101st edit object opened";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), message::too_many_edit_objects);
    }
    // With one place free again, the next open gets back the freed number, 42.
    EXPECT_TRUE(editor.editors.close(42));
    EXPECT_EQ(editor.editors.open(Editor::spec_of("again", 0)), 42);
    EXPECT_EQ(editor.editors.open_count(), 100);
}

// Here no window was created, so opening fails with bad_window_number.
TEST(EditorTest, NoWindowNoEditObject) {
    Screen screen;
    EditorService editors(screen);
    try {
        editors.open(EditObjectSpec{});
        FAIL();
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), message::bad_window_number);
    }
}

}  // namespace
}  // namespace orby
