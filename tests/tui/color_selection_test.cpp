// Colour selection on a real in-memory screen: the box and samples exactly where they belong,
// the attribute handed back, and nothing left behind.
#include "tui/color_selection.h"

#include "platform/terminal/key_codes.h"
#include "tui/menu_screen.h"

#include <gtest/gtest.h>

#include <optional>

namespace orby {
namespace {

using test::screen_text;

// Each colour list starts with the box's text and frame attributes. Screen and Frame take exactly
// these two; Highlight and Menu bar need element_colour as a third. Any other count is refused.
constexpr int box_text = 0x17;
constexpr int box_frame = 0x1F;
constexpr int element_colour = 0x1E;

class ColorSelectionTest : public ::testing::Test {
protected:
    // Windows 3 and 4 sit at rows and columns 3 and 4, with 4 on top but 3 selected for output.
    // expect_gone checks that the selection gives back both this order and this choice.
    void SetUp() override {
        // Two windows, the lower one current for output: the selection must give it back.
        for (int number : {3, 4}) {
            WindowSpec spec;
            spec.number = number;
            spec.row = number;
            spec.column = number;
            spec.height = 5;
            spec.width = 20;
            screen.create_window(spec);
        }
        screen.select_for_output(3);
    }

    bool start(std::string_view element, const std::vector<int>& colors) {
        // The callback only stores the attribute, so result stays empty whenever the selection
        // never hands one back.
        return selection.color_selection(element, colors, [this](int attribute) { result = attribute; });
    }
    void press(const std::vector<int>& codes) {
        // A key the selection does not handle fails here and ends only press, not the test.
        for (int code : codes) ASSERT_TRUE(selection.color_selection_key(code));
    }
    // This holds after both <cr> and <esc>. The box, sample and palette windows are gone, window 3
    // is current again, and no object is left in front.
    void expect_gone() {
        EXPECT_FALSE(screen.window_exists(ColorSelection::box_window));
        EXPECT_FALSE(screen.window_exists(ColorSelection::sample_window));
        EXPECT_FALSE(screen.window_exists(ColorSetup::palette_window));
        EXPECT_EQ(screen.current_window(), 3);
        EXPECT_EQ(screen.stacking_order(), (std::vector<int>{3, 4}));
        EXPECT_EQ(objects.object_in_front(), std::nullopt);
        EXPECT_FALSE(selection.active());
    }

    Screen screen;
    ObjectStack objects;
    ColorSelection selection{screen, objects};
    std::optional<int> result;
};

TEST_F(ColorSelectionTest, WrongElementOrListFailsWithNothingDrawn) {
    const auto before = screen.compose();
    // The names are matched exactly: "screen" in lower case and the unknown "Banner" fail like a
    // wrong list length.
    EXPECT_FALSE(start("Screen", {box_text, box_frame, element_colour}));
    EXPECT_FALSE(start("Frame", {box_text}));
    EXPECT_FALSE(start("Highlight", {box_text, box_frame}));
    EXPECT_FALSE(start("Menu bar", {box_text, box_frame, element_colour, 0}));
    EXPECT_FALSE(start("screen", {box_text, box_frame}));
    EXPECT_FALSE(start("Banner", {box_text, box_frame}));
    EXPECT_EQ(screen.compose(), before);
    EXPECT_EQ(screen.current_window(), 3);
    EXPECT_EQ(objects.object_in_front(), std::nullopt);
    // With no selection running, keys are not handled and result is never set.
    EXPECT_FALSE(selection.color_selection_key(key::enter));
    EXPECT_FALSE(result);
}

TEST_F(ColorSelectionTest, HighlightSampleSitsBesideItsText) {
    ASSERT_TRUE(start("Highlight", {box_text, box_frame, element_colour}));
    EXPECT_EQ(objects.object_in_front(), ObjectKind::s_color);
    // The sample is the "H" at row 13, column 47, in the element's colour. Its frame follows at
    // column 48 and the rest of the word from column 49.
    EXPECT_EQ(screen_text(screen, 13, 47, 1), "H");
    EXPECT_EQ(screen.cell(13, 47).attribute, element_colour);
    EXPECT_EQ(screen.cell(13, 48).character, 0xB3);  // the sample's frame, in the box's text colour
    EXPECT_EQ(screen.cell(13, 48).attribute, box_text);
    EXPECT_EQ(screen.cell(12, 46).character, test::top_left_corner);
    EXPECT_EQ(screen_text(screen, 13, 49, 14), "ighlight color");
    EXPECT_EQ(screen_text(screen, 10, 42, 25), "<cr>-accept ; <esc>-abort");
    EXPECT_EQ(screen.cell(10, 40).attribute, box_frame);
    EXPECT_EQ(screen.cell(10, 40).character, test::top_left_corner);
    EXPECT_EQ(screen.cell(16, 69).character, 0xD9);

    // From element_colour 0x1E, one cursor_right gives 0x1F. Only the "H" cell takes it at once.
    press({key::cursor_right});  // live: the sample changes at once, its frame does not
    EXPECT_EQ(screen.cell(13, 47).attribute, 0x1F);
    EXPECT_EQ(screen.cell(13, 48).attribute, box_text);
    press({key::enter});
    EXPECT_EQ(result, 0x1F);
    expect_gone();
}

TEST_F(ColorSelectionTest, EachElementShowsItsSampleAndReturnsWhatTheSetupLeft) {
    struct Case {
        const char* element;
        std::vector<int> colors;
        int row, column;
        const char* text;
        std::vector<int> keys;
        int result;
    };
    // Each row gives the sample text and where it starts, the keys pressed and the attribute
    // handed back. <esc> still calls back, with the starting attribute: 0x70 for Menu bar and
    // box_frame for Frame.
    const std::vector<Case> cases = {
        {"Screen", {box_text, box_frame}, 13, 48, "Screen color", {key::cursor_down, key::enter}, 0x27},
        {"Frame", {box_text, box_frame}, 13, 41, "<cr>-accept ; <esc>-abort", {key::cursor_left, key::enter}, 0x1E},
        {"Menu bar", {box_text, box_frame, 0x70}, 13, 43, "      Menu bar", {key::cursor_up, key::enter}, 0x60},
        {"Highlight", {box_text, box_frame, 0x0F}, 13, 47, "H", {key::cursor_up, 'b', key::enter}, 0xFF},
        {"Menu bar", {box_text, box_frame, 0x70}, 13, 43, "      Menu bar", {key::cursor_up, key::escape}, 0x70},
        {"Frame", {box_text, box_frame}, 13, 41, "<cr>-accept ; <esc>-abort", {key::cursor_up, key::escape}, box_frame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // This is cleared so each case sees only its own callback.
        result.reset();
        ASSERT_TRUE(start(c.element, c.colors));
        EXPECT_EQ(screen_text(screen, c.row, c.column, static_cast<int>(std::string_view(c.text).size())), c.text);
        press(c.keys);
        EXPECT_EQ(result, c.result);
        expect_gone();
    }
}

TEST_F(ColorSelectionTest, MenuBarSampleIsABlankFramedStripInTheBoxColours) {
    ASSERT_TRUE(start("Menu bar", {box_text, box_frame, 0x70}));
    // The strip's first row is blank in the box's text colour; only the strip's inner cells take
    // 0x70.
    EXPECT_EQ(screen.cell(12, 42).character, ' ');
    EXPECT_EQ(screen.cell(12, 42).attribute, box_text);
    EXPECT_EQ(screen.cell(13, 49).attribute, 0x70);
    EXPECT_EQ(screen.cell(13, 67).attribute, box_text);
    // While the Menu bar choice is open, the sample window is current; expect_gone then checks
    // that window 3 is current again.
    EXPECT_EQ(screen.current_window(), ColorSelection::sample_window);
    press({key::escape});
    expect_gone();
}

}  // namespace
}  // namespace orby
