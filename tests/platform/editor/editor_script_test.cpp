// The editor under long scripts: mixed editing checked against the text after every key,
// each shipped keyboard layout through the real key reader, and a megabyte of text.
#include "platform/editor/editor_fixture.h"
#include "platform/terminal/headless_terminal.h"
#include "platform/terminal/key_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace orby {
namespace {

// Long scripts of mixed keys in a small window, checking after every key that the cursor's
// line and column agree with the text, and that every visible row shows the line it should:
// this is what proves the incremental bookkeeping of lines, top line and sideways scroll.
TEST(EditorTest, LinesAndRowsStayTrueUnderMixedEditing) {
    const Keys alphabet = {'a', 'b', ' ', ' ', 'x', key::tab, key::enter, key::backspace, key::delete_char,
                           key::cursor_left, key::cursor_right, key::cursor_up, key::cursor_down,
                           key::word_left, key::word_right, key::line_start, key::line_end, key::page_up,
                           key::page_down, key::text_start, key::text_end, key::scroll_up, key::scroll_down,
                           key::window_top, key::window_bottom, key::delete_word, key::delete_line,
                           key::delete_to_line_end, key::new_line, key::undo, key::undo, key::block_begin,
                           key::block_end, key::block_copy, key::block_move, key::block_delete, key::insert_toggle};
    for (const bool wrap : {false, true}) {
        std::mt19937 random(wrap ? 7 : 11);
        EditObjectSpec spec = Editor::spec_of("first line\nsecond\n\nfourth line is long\nfifth", 12);
        spec.word_wrap = wrap;
        // A header line, six text rows of twelve columns, the last of them given up to the
        // message line while a notice shows: rows 1 to 5 always hold text.
        Editor editor(spec, 9, 14);
        for (int step = 0; step < 4000; ++step) {
            const int code = alphabet[random() % alphabet.size()];
            editor.send({code});
            const std::string text = editor.text();
            const auto status = *editor.editors.status(editor.id);
            ASSERT_LE(status.cursor, text.size());
            const auto line_start = text.rfind('\n', status.cursor == 0 ? std::string::npos : status.cursor - 1);
            const std::size_t start = status.cursor == 0 || line_start == std::string::npos ? 0 : line_start + 1;
            ASSERT_EQ(status.line, static_cast<std::size_t>(std::count(text.begin(), text.begin() + status.cursor, '\n')))
                << "step " << step << " key " << code;
            ASSERT_EQ(status.column, status.cursor - start) << "step " << step;
            // The lines as shown: tabs expanded to the next multiple of 8.
            std::vector<std::string> lines(1);
            std::size_t cursor_column = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (i == status.cursor) cursor_column = lines.back().size();
                if (text[i] == '\n')
                    lines.emplace_back();
                else if (text[i] == '\t')
                    lines.back().resize((lines.back().size() / 8 + 1) * 8, ' ');
                else
                    lines.back().push_back(text[i]);
            }
            if (status.cursor == text.size()) cursor_column = lines.back().size();
            const auto [screen_row, screen_column] = editor.screen.cursor_screen_position();
            const int cursor_row = screen_row - 3;  // interior row
            ASSERT_GE(cursor_row, 1) << "step " << step;
            ASSERT_LE(cursor_row, 6) << "step " << step;
            ASSERT_GE(cursor_column, static_cast<std::size_t>(screen_column - 6)) << "step " << step;
            const std::size_t left = cursor_column - static_cast<std::size_t>(screen_column - 6);
            for (int row = 1; row <= 5; ++row) {
                const long line = static_cast<long>(status.line) - (cursor_row - row);
                std::string expected;
                if (line >= 0 && line < static_cast<long>(lines.size()) && left < lines[static_cast<std::size_t>(line)].size())
                    expected = lines[static_cast<std::size_t>(line)].substr(left, 12);
                expected.resize(12, ' ');
                ASSERT_EQ(editor.screen.row_text(3 + row).substr(6, 12), expected) << "step " << step << " row " << row;
            }
        }
    }
}

// The same editing, typed in the keys of each shipped layout, through the real key reader.

TEST(EditorTest, EachLayoutDrivesTheEditorWithItsOwnKeys) {
    const char* dir = std::getenv("ORBY_PROGRAM_DIR");
    ASSERT_NE(dir, nullptr);
    struct LayoutScript {
        const char* file;
        const char* keys;
    };
    // Copy "two" to the start, delete a character and undo it, find "one", delete that word,
    // then Backspace.
    const std::vector<LayoutScript> scripts = {
        {"WORDSTAR.CFG",
         "Ctrl-F Ctrl-K Ctrl-B Ctrl-Q Ctrl-D Ctrl-K Ctrl-K Ctrl-Q Ctrl-R Ctrl-K Ctrl-C Ctrl-G Ctrl-U "
         "Ctrl-Q Ctrl-F o n e Enter Ctrl-T Backspace"},
        {"MULTMATE.CFG", "Ctrl-Right F5 End Shift-F5 Ctrl-PgUp F8 Del F9 F6 o n e Enter Ctrl-W Backspace"},
        {"SPRINT.CFG", "Ctrl-F Alt-B End Alt-E Ctrl-PgUp Alt-C Ctrl-G Alt-U Alt-F o n e Enter Ctrl-T Backspace"},
    };
    for (const auto& script : scripts) {
        const KeyBindings layout = KeyBindings::load_layout(script.file, {dir});
        Screen screen;
        WindowSpec window;
        window.number = 1;
        window.height = 10;
        window.width = 40;
        screen.create_window(window);
        EditorService editors(screen, layout.settings());
        EditObjectSpec spec;
        spec.text = "one two";
        spec.insert = editors.settings().insert;  // MultiMate starts in overwrite mode
        const int id = editors.open(spec);
        HeadlessTerminal terminal;
        terminal.type_keys(script.keys);
        KeyReader reader(terminal, layout);
        while (auto code = reader.read_key(std::chrono::milliseconds(0))) editors.send_key(id, *code);
        EXPECT_EQ(*editors.text(id), "twtwo") << script.file;
        EXPECT_EQ(editors.status(id)->cursor, 2u) << script.file;
        EXPECT_EQ(editors.status(id)->insert, std::string(script.file) != "MULTMATE.CFG") << script.file;
    }
}

TEST(EditorTest, AMegabyteTextOpensAndEdits) {
    std::string text;
    for (int i = 0; text.size() < (1u << 20); ++i) text += "product line " + std::to_string(i) + " with some words\n";
    const std::size_t middle = text.find('\n', text.size() / 2) + 1;
    Editor editor(text, middle);
    editor.send(typed("NEW ") + Keys{key::delete_char, key::page_down, key::page_down, key::cursor_up});
    std::string expected = text;
    expected.insert(middle, "NEW ");
    expected.erase(middle + 4, 1);
    EXPECT_EQ(editor.text(), expected);
    const auto status = *editor.editors.status(editor.id);
    const std::size_t line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + middle, '\n'));
    EXPECT_EQ(status.line, line + 19);
    editor.send({key::text_end, key::backspace, key::text_start, key::delete_line});
    EXPECT_EQ(editor.text(), expected.substr(expected.find('\n') + 1, expected.size() - expected.find('\n') - 2));
    editor.send({key::undo, key::undo});
    EXPECT_EQ(editor.text(), expected);
}

}  // namespace
}  // namespace orby
