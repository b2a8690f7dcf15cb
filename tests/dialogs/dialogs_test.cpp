// Message windows, error windows and the wait message, drawn on a real in-memory screen.
#include "dialogs/error_window.h"
#include "platform/terminal/key_codes.h"

#include <gtest/gtest.h>


namespace orby {
namespace {

// Counts the retry and recovery calls that an answered error window makes.
class RecordingHost : public ErrorWindowHost {
public:
    int retries = 0;
    int recoveries = 0;
    void retry_master_command() override { ++retries; }
    void recover_catalog() override { ++recoveries; }
};

// The attribute of the chosen button, which the tests read back at the button's first cell.
constexpr int highlight = 0x70;

class DialogsTest : public ::testing::Test {
protected:
    Screen screen;
    WindowManager windows{screen};
    MessageWindows messages{windows};
    WaitMessage wait{windows};
    ObjectStack objects;
    RecordingHost host;
    ErrorWindows errors{windows, messages, wait, objects, host};

    // Registers window colours and puts s_pulldn in front first, so each test can check that
    // closing an error window returns to it. The wait message for "product_entry" appears on
    // screen row 4 from column 1.
    void SetUp() override {
        windows.set_window_colors("Window", 0x1E, 0x1E);
        windows.set_window_colors("Menu", 0x07, 0x07);
        objects.push_object(ObjectKind::s_pulldn);
        errors.define_error_windows(highlight);
        wait.register_wait_position("product_entry", 0, 3);
    }
    // Screen text of an interior row of the error windows (column 25, row 6, 30 wide).
    std::string interior(int row) const { return screen.row_text(7 + row).substr(26, 28); }
    Attribute attribute_at(int row, int column) const { return screen.cell(7 + row, 26 + column).attribute; }
    void answer(std::initializer_list<int> codes) {
        for (int code : codes) errors.error_window_key(code);
    }
};

TEST_F(DialogsTest, OkWindowShowsTheMessageAndClosesOnEnterOrEscape) {
    for (int closing_key : {key::enter, key::escape}) {
        // Message 3020 wraps onto a second interior row. Its OK button is on row 5 and starts
        // highlighted.
        errors.error_window(3020);
        EXPECT_EQ(objects.object_in_front(), ObjectKind::s_error);
        EXPECT_EQ(interior(0), "File name limited to 8      ");
        EXPECT_EQ(interior(1).substr(0, 11), "characters.");
        EXPECT_EQ(interior(5).substr(0, 3), "OK ");
        EXPECT_EQ(attribute_at(5, 0), highlight);
        // With the single OK button, cursor_right leaves OK chosen. Enter and Escape both close
        // the window.
        answer({key::cursor_right, closing_key});
        EXPECT_EQ(objects.object_in_front(), ObjectKind::s_pulldn);
        EXPECT_FALSE(windows.is_open("OK"));
    }
    // An OK window calls neither host action.
    EXPECT_EQ(host.retries + host.recoveries, 0);
}

struct AnswerCase {
    int code;
    std::vector<int> keys;
    int retries;
    int recoveries;
};

TEST_F(DialogsTest, OnlyTheRightAnswerToTheRightErrorActs) {
    const std::vector<AnswerCase> cases = {
        {7021, {key::enter}, 1, 0},                                     // RETRY is highlighted first
        {7021, {key::cursor_right, key::enter}, 0, 0},                  // ABORT
        {7021, {key::cursor_right, key::cursor_right, key::enter}, 1, 0},  // wraps back to RETRY
        {7021, {key::escape}, 0, 0},                                    // Esc never acts
        {1317, {key::enter}, 0, 1},
        {1317, {key::escape}, 0, 0},
        {1317, {key::cursor_left, key::enter}, 0, 0},                   // ABORT, reached backwards
        {10, {key::enter}, 0, 0},                                       // RETRY after "Check printer."
    };
    for (const auto& c : cases) {
        // A fresh host and a fresh ErrorWindows for each case, so neither the counts nor the
        // remembered choice carry over.
        RecordingHost fresh;
        ErrorWindows local{windows, messages, wait, objects, fresh};
        local.define_error_windows(highlight);
        local.error_window(c.code);
        for (int k : c.keys) local.error_window_key(k);
        EXPECT_EQ(fresh.retries, c.retries) << "code " << c.code;
        EXPECT_EQ(fresh.recoveries, c.recoveries) << "code " << c.code;
        // Every answer, acting or not, leaves s_pulldn in front again.
        EXPECT_EQ(objects.object_in_front(), ObjectKind::s_pulldn);
    }
}

TEST_F(DialogsTest, ChoiceSurvivesClosingAndOtherKeysChangeNothing) {
    errors.error_window(7021);
    // 'x' is ignored. cursor_down moves the choice to ABORT, at interior column 7.
    answer({'x', key::cursor_down});
    EXPECT_EQ(attribute_at(5, 7), highlight);  // ABORT
    EXPECT_EQ(attribute_at(5, 0), 0x07);
    answer({key::escape});
    // Reopening shows the choice left from the last time.
    errors.error_window(7021);
    EXPECT_EQ(attribute_at(5, 7), highlight);  // still ABORT when reopened
    answer({key::escape});
}

TEST_F(DialogsTest, ErrorWindowHidesTheWaitMessageAndShowsUnknownCodesByNumber) {
    ASSERT_TRUE(wait.show_wait("product_entry"));
    // Opening an error window hides the wait message. Code 1305 has no text, so its number is
    // shown.
    errors.error_window(1305);
    EXPECT_FALSE(wait.shown());
    EXPECT_EQ(interior(0).substr(0, 15), "Error No : 1305");
}

TEST_F(DialogsTest, WaitMessageBlinksInTheWindowColoursAndHidesOnce) {
    wait.hide_wait();  // nothing shown: no effect, no failure
    EXPECT_FALSE(wait.show_wait("never_registered"));
    ASSERT_TRUE(wait.show_wait("product_entry"));
    // Two shows, yet the single hide_wait that follows clears the message.
    ASSERT_TRUE(wait.show_wait("product_entry"));  // nested show, as the Master commands do
    EXPECT_EQ(screen.row_text(4).substr(1, 11), "Please wait");
    // The blink bit is added to the Window colour.
    EXPECT_EQ(screen.cell(4, 1).attribute, 0x1E | blink_bit);
    wait.hide_wait();
    EXPECT_FALSE(wait.shown());
    EXPECT_EQ(screen.row_text(4).substr(1, 11), std::string(11, ' '));
}

}  // namespace
}  // namespace orby
