// The Revise\Organize list on a real catalog file and a real in-memory screen: the bar's
// movement against a model of T, N, L and B, the page drawn, marks, sorting, leaving the list,
// prices and awkward short descriptions.
#include "content/revise_list.h"

#include "content/revise_texts.h"
#include "platform/base/message_numbers.h"
#include "platform/terminal/key_codes.h"
#include "store/store_test_support.h"
#include "tui/menu_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

namespace orby::testing {
namespace {

using namespace orby::test;

// Short names for the keys the list handles, so the movement table and the key sequences read like
// the manual's rules.
constexpr int up = key::cursor_up, down = key::cursor_down, page_up = key::page_up, page_down = key::page_down;
constexpr int first_page = key::text_start, last_page = key::text_end, del = key::delete_char;

// The list's window opens at column 10, row 2: interior row r is screen row 3 + r, and the
// fields start at screen columns 11 (line), 53 (price) and 64 (del_status).
constexpr int top_screen_row = 3;
// The interior spans columns 11 to 66, so the frame sits at 10 and at 11 + 56 = 67. The price
// field is ten columns from 53, and the del mark starts at 64.
constexpr int line_column = 11, price_column = 53, del_column = 64, interior_width = 56;
// Records shown on a page. The model's bottom row B is always T + page - 1, even when the list is
// shorter.
constexpr int page = 20;

// Records every call into public fields instead of drawing, so tests can check which errors,
// hints, waits, editors and help topics the list asked the host for.
class RecordingHost : public ReviseListHost {
public:
    void error_window(int code) override { errors.push_back(code); }
    void show_context_hint(const std::string& context) override { hint = context; }
    void redraw_main_menu() override { ++menu_redraws; }
    void show_wait(const std::string& context) override { waits.push_back(context); }
    void hide_wait() override { waits.push_back("hidden"); }
    MenuColors list_colors() override { return {text_colour, frame_colour, hot_colour, selection_colour}; }
    // Returning true tells the list the editor opened.
    bool open_revise_editor(const std::string& category) override {
        editors.push_back(category);
        return true;
    }
    void show_help_topic(const std::string& topic) override { help.push_back(topic); }
    void show_help_index() override { help.push_back("index"); }

    std::vector<int> errors;
    // "none" tells a hint never set apart from one cleared to "".
    std::string hint = "none";
    int menu_redraws = 0;
    std::vector<std::string> waits;
    std::vector<std::string> editors;
    std::vector<std::string> help;
};

// "Item 000", "Item 001", ...: the line of record i as entered.
std::string item(int i) {
    // Pads to three digits: 7 gives "007". A number of four digits or more gets no padding, since
    // min(3, size) is then 3.
    std::string digits = std::to_string(i);
    return "Item " + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
}

// The members are built in declaration order, and each takes earlier ones by reference. store
// comes from StoreTest.
class ReviseListTest : public StoreTest {
protected:
    Screen screen;
    WindowManager windows{screen};
    FieldWindows fields{windows};
    ObjectStack objects;
    RecordingHost host;
    ReviseList list{fields, objects, store, host};

    // Sets the Menu colours, defines the list window at column 10, row 2, and creates the SHOP
    // catalog that every test writes into.
    void SetUp() override {
        windows.set_window_colors("Menu", text_colour, frame_colour);
        list.define_revise_list(10, 2, 22);
        ASSERT_TRUE(store.create_catalog("SHOP"));
    }
    // A category of count products "Item 000" ... with prices 1.25, 2.25, ...
    void fill(int count, const std::string& category = "Tools") {
        // Record i gets price i + 1.25: record 0 costs 1.25 and record 21 costs 22.25.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(store.add_product_record(category, make_product_record(item(i), i + 1.25, " about it")));
        ASSERT_TRUE(store.commit_pending());
    }
    // Commits after every key, so each key's changes reach the catalog before the next key. The
    // sequence stops at the first key the list refuses.
    void press(const std::vector<int>& keys) {
        for (int code : keys) {
            ASSERT_TRUE(list.revise_list_key(code)) << code;
            ASSERT_TRUE(store.commit_pending());
        }
    }
    // Eight columns are enough for "Item 000"; longer lines are cut.
    std::string line_on(int row) const { return screen_text(screen, top_screen_row + row, line_column, 8); }
    std::string price_on(int row) const { return screen_text(screen, top_screen_row + row, price_column, 10); }
    std::string del_on(int row) const { return screen_text(screen, top_screen_row + row, del_column, 3); }
    // One role letter per interior column: 's' is the selection bar and 't' is plain text.
    std::string row_roles(int row) const { return roles(screen, top_screen_row + row, line_column, interior_width); }
    // Dereferences state(), so call it only while the list is open.
    ListPosition position() const { return {list.state()->top, list.state()->current}; }
};

std::vector<int> repeat(int key, int times) { return std::vector<int>(static_cast<std::size_t>(times), key); }
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The movement table as the merchant's manual states it, one row per rule, tried in order.
struct Rule {
    const char* name;
    int key;
    // applies and to receive T (top record shown), N (current record), L (last record index) and B
    // (bottom row's record index).
    std::function<bool(int t, int n, int l, int b)> applies;
    std::function<ListPosition(int t, int n, int l, int b)> to;
};

// For each key the rules are tried in order, so a specific rule must come before a general one.
// "Up at the first record" must precede "Up on the top row": with T = N = 0, the latter would also
// match and move to -1.
const std::vector<Rule>& movement_table() {
    static const std::vector<Rule> rules = {
        {"Up at the first record", up, [](int t, int n, int, int) { return t == 0 && n == 0; },
         [](int t, int n, int, int) { return ListPosition{t, n}; }},
        {"Up on the top row", up, [](int t, int n, int, int) { return n == t; },
         [](int t, int, int, int) { return ListPosition{t - 1, t - 1}; }},
        {"Up", up, [](int, int, int, int) { return true; }, [](int t, int n, int, int) { return ListPosition{t, n - 1}; }},
        {"Down on the last record", down, [](int, int n, int l, int) { return n == l; },
         [](int t, int n, int, int) { return ListPosition{t, n}; }},
        {"Down on the bottom row", down, [](int, int n, int, int b) { return n == b; },
         [](int t, int, int, int b) { return ListPosition{t + 1, b + 1}; }},
        {"Down", down, [](int, int, int, int) { return true; }, [](int t, int n, int, int) { return ListPosition{t, n + 1}; }},
        {"PgUp at the first record", page_up, [](int t, int n, int, int) { return t == 0 && n == 0; },
         [](int t, int n, int, int) { return ListPosition{t, n}; }},
        {"PgUp on the top row, a page above", page_up, [](int t, int n, int, int) { return n == t && t - page >= 0; },
         [](int t, int, int, int) { return ListPosition{t - page, t - page}; }},
        {"PgUp on the top row", page_up, [](int t, int n, int, int) { return n == t; },
         [](int, int, int, int) { return ListPosition{0, 0}; }},
        {"PgUp", page_up, [](int, int, int, int) { return true; }, [](int t, int, int, int) { return ListPosition{t, t}; }},
        {"PgDn on the last bottom row", page_down, [](int, int n, int l, int b) { return l == b && n == b; },
         [](int t, int n, int, int) { return ListPosition{t, n}; }},
        {"PgDn on the bottom row, a page below", page_down, [](int, int n, int l, int b) { return n == b && b + page <= l; },
         [](int t, int, int, int b) { return ListPosition{t + page, b + page}; }},
        {"PgDn on the bottom row", page_down, [](int, int n, int, int b) { return n == b; },
         [](int t, int, int l, int b) { return ListPosition{t + l - b, l}; }},
        {"PgDn in a short page", page_down, [](int, int, int l, int b) { return l < b; },
         [](int t, int, int l, int) { return ListPosition{t, l}; }},
        {"PgDn", page_down, [](int, int, int, int) { return true; }, [](int t, int, int, int b) { return ListPosition{t, b}; }},
        {"Ctrl-PgUp", first_page, [](int, int, int, int) { return true; }, [](int, int, int, int) { return ListPosition{0, 0}; }},
        {"Ctrl-PgDn with a page to fill", last_page, [](int, int, int l, int) { return l - page + 1 >= 0; },
         [](int, int, int l, int) { return ListPosition{l - page + 1, l}; }},
        {"Ctrl-PgDn on the last record", last_page, [](int, int n, int l, int) { return n == l; },
         [](int t, int, int l, int) { return ListPosition{t, l}; }},
    };
    return rules;
}

// The model's move, and which rule made it ("no rule" when none applies).
std::pair<ListPosition, std::string> model_move(int key, ListPosition at, int last) {
    // In a list shorter than a page, B lies past L. That is why "PgDn in a short page" tests l <
    // b.
    const int b = at.top + page - 1;
    for (const Rule& rule : movement_table())
        if (rule.key == key && rule.applies(at.top, at.current, last, b))
            return {rule.to(at.top, at.current, last, b), rule.name};
    // "no rule" arises only for Ctrl-PgDn when L < 19 and N != L, that is, a list shorter than a
    // page with the bar off its last record. The position stays as it was.
    return {at, "no rule"};
}

TEST_F(ReviseListTest, TheBarFollowsEveryRuleOfTheMovementTableAndThePageFollowsTheBar) {
    std::map<std::string, int> used;
    // A fixed seed makes the walk repeatable, so a failure recurs with the same keys.
    std::mt19937 random(20261213);
    const int keys[] = {up, down, page_up, page_down, first_page, last_page};
    // The counts surround the page of 20: 1 and 3 are shorter, 20 fills exactly one page, 21 is
    // one more, and 25 and 47 span several pages.
    for (const int count : {1, 3, 20, 21, 25, 47}) {
        const std::string category = "C" + std::to_string(count);
        fill(count, category);
        ASSERT_TRUE(list.start_revise(category));
        ListPosition model{0, 0};
        for (int step = 0; step < 400; ++step) {
            // Down and Up more often than the page keys, so that the walk reaches every row.
            const int key = keys[random() % 10 < 6 ? random() % 2 : 2 + random() % 4];
            const auto [to, rule] = model_move(key, model, count - 1);
            ++used[rule];
            model = to;
            ASSERT_TRUE(list.revise_list_key(key));
            // The trace is set after the key, so each failing assertion names the category, the
            // step and the rule that moved the model.
            SCOPED_TRACE(category + " step " + std::to_string(step) + ": " + rule);
            ASSERT_EQ(position(), model);
            // Row r shows record T + r, blank past the last; the bar is on row N - T alone.
            for (int r = 0; r < page; ++r) {
                // Rows past the last record must be blank. With 3 records, rows 3 to 19 show eight
                // spaces.
                ASSERT_EQ(line_on(r), model.top + r < count ? item(model.top + r) : std::string(8, ' ')) << "row " << r;
                ASSERT_EQ(row_roles(r), std::string(interior_width, r == model.current - model.top ? 's' : 't'))
                    << "row " << r;
            }
        }
        // Esc closes the list before the next category is opened.
        press({key::escape});
    }
    // Every rule must fire at least once across the walks, so the walk covers the whole table.
    for (const Rule& rule : movement_table()) EXPECT_GT(used[rule.name], 0) << rule.name << " never applied";
    EXPECT_GT(used["no rule"], 0) << "Ctrl-PgDn in a short list, away from its last record";
}

struct EdgeCase {
    const char* what;
    int count;
    std::vector<int> keys;
    ListPosition at;
    std::string first_row;  // the line shown on row 0
};

TEST_F(ReviseListTest, EdgeCasesOfShortAndLongCategories) {
    const EdgeCase cases[] = {
        {"25 records, Down on 19 scrolls one row", 25, repeat(down, 19) + std::vector{down}, {1, 20}, item(1)},
        {"25 records, PgDn on 19 shows 5 to 24", 25, repeat(down, 19) + std::vector{page_down}, {5, 24}, item(5)},
        {"3 records, PgDn goes to the last", 3, {page_down}, {0, 2}, item(0)},
        {"3 records, Ctrl-PgDn away from the last does nothing", 3, {last_page}, {0, 0}, item(0)},
        {"3 records, Ctrl-PgDn on the last stays", 3, {down, down, last_page}, {0, 2}, item(0)},
        {"Ctrl-PgDn on a long list shows its last page", 47, {last_page}, {27, 46}, item(27)},
        {"Ctrl-PgUp comes back", 47, {last_page, first_page}, {0, 0}, item(0)},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The category is named after the case, so each case fills its own category.
        const std::string category = std::string("E") + c.what;
        fill(c.count, category);
        ASSERT_TRUE(list.start_revise(category));
        press(c.keys);
        EXPECT_EQ(position(), c.at);
        EXPECT_EQ(line_on(0), c.first_row);
        EXPECT_EQ(line_on(c.at.current - c.at.top), item(c.at.current));
        EXPECT_EQ(row_roles(c.at.current - c.at.top), std::string(interior_width, 's'));
        press({key::escape});
    }
}

TEST_F(ReviseListTest, OpeningShowsTheFirstPageTheHintAndTakesTheKeys) {
    fill(25);
    ASSERT_TRUE(list.start_revise("Tools"));
    // Opening pushes s_product in front on the object stack.
    EXPECT_EQ(objects.object_in_front(), ObjectKind::s_product);
    EXPECT_EQ(host.hint, "revise_organize");
    // The header is on screen row 2: "Description", then 36 filler bytes of one value, then
    // "Price", for 11 + 36 + 5 = 52 columns.
    EXPECT_EQ(screen_text(screen, 2, 11, 52), "Description" + std::string(36, '\xC4') + "Price");
    EXPECT_EQ(line_on(0), item(0));
    // The price is right-aligned in its ten-column field.
    EXPECT_EQ(price_on(0), "     $1.25");
    EXPECT_EQ(line_on(19), item(19));
    EXPECT_EQ(row_roles(0), std::string(interior_width, 's'));
    // The open category reports the current record number. Any other category reports none.
    EXPECT_EQ(list.revised_record_number("Tools"), 0);
    EXPECT_FALSE(list.revised_record_number("Paint"));

    // Both help keys go to the host. Enter opens the editor on the category and leaves the bar
    // where it was.
    press({key::help, key::help_index, key::enter});
    EXPECT_EQ(host.help, (std::vector<std::string>{"Revise\\Organize", "index"}));
    EXPECT_EQ(host.editors, std::vector<std::string>{"Tools"});
    EXPECT_EQ(position(), (ListPosition{0, 0}));

    // Esc pops the object, clears the hint to "", redraws the main menu once and closes the
    // window.
    press({key::escape});
    EXPECT_FALSE(list.is_open());
    EXPECT_EQ(objects.object_in_front(), std::nullopt);
    EXPECT_EQ(host.hint, "");
    EXPECT_EQ(host.menu_redraws, 1);
    EXPECT_FALSE(windows.is_open(ReviseList::window_name));
    EXPECT_FALSE(list.revise_list_key(down));  // a closed list takes no keys
}

TEST_F(ReviseListTest, AnEmptyCategoryHasNoRecordsToRevise) {
    // Paint was never filled. start_revise still returns true, but it reports no_records_to_revise
    // through the host and leaves nothing open.
    ASSERT_TRUE(list.start_revise("Paint"));
    EXPECT_EQ(host.errors, std::vector<int>{message::no_records_to_revise});
    EXPECT_FALSE(list.is_open());
    EXPECT_EQ(host.hint, "");
    EXPECT_EQ(host.menu_redraws, 1);
    EXPECT_FALSE(windows.is_open(ReviseList::window_name));
    EXPECT_EQ(objects.object_in_front(), std::nullopt);
}

TEST_F(ReviseListTest, DelMarksAndUnmarksTheRecordNumber) {
    fill(5);
    ASSERT_TRUE(list.start_revise("Tools"));
    // Del toggles a mark on the current record's number. Nothing is deleted until Esc.
    press({down, del});
    EXPECT_EQ(del_on(1), "del");
    press({del});
    EXPECT_EQ(del_on(1), "   ");
    EXPECT_EQ(row_roles(1), std::string(interior_width, 's'));
    // Even after the bar has moved away, the marked number 1 is deleted on Esc.
    press({del, up, key::escape});  // delete record 1, Item 001
    EXPECT_EQ(lines("Tools"), (std::vector<std::string>{item(0), item(2), item(3), item(4)}));
    expect_invariants("Tools");
}

TEST_F(ReviseListTest, SortingKeepsMarksOnTheirNumbersAndEscRenumbersInEnteredOrder) {
    for (const char* line : {"saw", "Drill", "axe", "Bolt"}) add("Tools", line);
    ASSERT_TRUE(store.commit_pending());
    ASSERT_TRUE(list.start_revise("Tools"));
    // Marks number 1, which holds "Drill" in entered order, then moves on.
    press({down, del, down});  // mark number 1 ("Drill")
    // Sorting shows the wait message "revise", hides it, and puts the bar back at (0, 0).
    press({key::sort});
    EXPECT_EQ(host.waits, (std::vector<std::string>{"revise", "hidden"}));
    EXPECT_EQ(position(), (ListPosition{0, 0}));
    // Case is ignored: "axe" < "Bolt" < "Drill" < "saw".
    EXPECT_EQ(lines("Tools"), (std::vector<std::string>{"axe", "Bolt", "Drill", "saw"}));  // case ignored
    EXPECT_EQ(line_on(0).substr(0, 3), "axe");
    // The mark stays with number 1, so after the sort it marks "Bolt", not "Drill".
    EXPECT_EQ(del_on(1), "del");  // the mark stayed on number 1, now "Bolt"
    EXPECT_EQ(line_on(1).substr(0, 4), "Bolt");
    EXPECT_EQ(row_roles(0), std::string(interior_width, 's'));

    press({key::unsort});
    EXPECT_EQ(lines("Tools"), (std::vector<std::string>{"saw", "Drill", "axe", "Bolt"}));
    // After sorting again, number 1 is "Bolt", so Esc deletes "Bolt". It then renumbers the rest
    // in entered order.
    press({key::sort, key::escape});  // number 1 is "Bolt" when Esc deletes
    EXPECT_EQ(lines("Tools"), (std::vector<std::string>{"saw", "Drill", "axe"}));  // entered order again
    expect_invariants("Tools");
}

TEST_F(ReviseListTest, EscWithNothingMarkedStillRenumbersInEnteredOrder) {
    for (const char* line : {"b", "a", "c"}) add("Tools", line);
    // The category is sorted in the store before the list opens. Esc alone, with no marks, still
    // restores entered order b, a, c.
    ASSERT_TRUE(store.sort_category("Tools"));
    ASSERT_TRUE(store.commit_pending());
    ASSERT_TRUE(list.start_revise("Tools"));
    press({key::escape});
    EXPECT_EQ(lines("Tools"), (std::vector<std::string>{"b", "a", "c"}));
    expect_invariants("Tools");
}

TEST_F(ReviseListTest, MarksDoNotOutliveTheirList) {
    fill(3);
    ASSERT_TRUE(list.start_revise("Tools"));
    press({del});
    // The list is opened anew (after a failure cut the first short, say): no mark is left.
    ASSERT_TRUE(list.start_revise("Tools"));
    EXPECT_EQ(del_on(0), "   ");
    press({key::escape});
    EXPECT_EQ(lines("Tools").size(), 3u);
}

struct PriceCase {
    double price;
    std::string text;    // price_text
    std::string listed;  // what the ten-column field shows
};

TEST_F(ReviseListTest, PricesHaveThousandsSeparatorsAndNeverLeaveTheirField) {
    // When price_text is wider than ten columns, the field drops the cents: "$123,456.00" becomes
    // "  $123,456". If it is still too wide, the field fills with asterisks. 999.999 rounds to
    // $1,000.00, and a minus sign follows the "$".
    const PriceCase cases[] = {
        {1234.5, "$1,234.50", " $1,234.50"},
        {0.5, "$0.50", "     $0.50"},
        {0, "$0.00", "     $0.00"},
        {999.999, "$1,000.00", " $1,000.00"},
        {123456, "$123,456.00", "  $123,456"},
        {99999.99, "$99,999.99", "$99,999.99"},
        {1234567.5, "$1,234,567.50", "$1,234,567"},
        {123456789012.5, "$123,456,789,012.50", "**********"},
        {-1234.5, "$-1,234.50", "$-1,234.50"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        ASSERT_TRUE(store.add_product_record("Tools", make_product_record(item(static_cast<int>(i)), cases[i].price, "")));
    ASSERT_TRUE(store.commit_pending());
    ASSERT_TRUE(list.start_revise("Tools"));
    // Marks only row 0, so the del column can be checked as blank on every other row.
    press({del});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const PriceCase& c = cases[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(price_text(c.price), c.text);
        const int row = static_cast<int>(i);
        EXPECT_EQ(price_on(row), c.listed);
        // The blank columns around the price stay blank, and the mark has its own place.
        EXPECT_EQ(screen_text(screen, top_screen_row + row, price_column - 2, 2), "  ");
        EXPECT_EQ(screen_text(screen, top_screen_row + row, price_column + 10, 1), " ");
        EXPECT_EQ(del_on(row), row == 0 ? "del" : "   ");
    }
}

TEST_F(ReviseListTest, ControlCharactersInADescriptionKeepTheRowLayout) {
    // Holds a tab, control bytes, an escape sequence and a carriage return with line feed.
    const std::string awkward = "Tab\there\x01\x1b[2J\r\nend";
    ASSERT_TRUE(store.add_product_record("Tools", make_product_record(awkward, 3, "\t\x07")));
    add("Tools", "Next");
    ASSERT_TRUE(store.commit_pending());
    ASSERT_TRUE(list.start_revise("Tools"));
    press({del});
    const std::string shown = screen_text(screen, top_screen_row, line_column, interior_width);
    // The line's bytes are expected in the screen cells as they stand, with no tab expansion and
    // no control code acted on, followed by a blank.
    EXPECT_EQ(shown.substr(0, awkward.size() + 1), awkward + " ");
    // Offset 42 of the interior is column 11 + 42 = 53, the price field. Offset 53 is column 64,
    // the mark.
    EXPECT_EQ(shown.substr(42, 10), "     $3.00");
    EXPECT_EQ(shown.substr(53, 3), "del");
    EXPECT_EQ(line_on(1), "Next    ");
    // After drawing, columns 10 and 11 + 56 = 67 still hold the same frame character.
    EXPECT_EQ(screen.cell(top_screen_row, 10).character, 0xB3);  // the frame is where it was
    EXPECT_EQ(screen.cell(top_screen_row, 67).character, 0xB3);
}

TEST_F(ReviseListTest, TheRevisedRecordIsStoredAndOnlyItsRowRedrawn) {
    fill(25);
    ASSERT_TRUE(list.start_revise("Tools"));
    // PgDn from (0, 0) is plain "PgDn" to (0, 19). The first Down is on the bottom row, giving (1,
    // 20). The second gives (2, 21), screen row 21 - 2 = 19.
    press({page_down, down, down});  // T = 2, N = 21: row 19
    ASSERT_EQ(position(), (ListPosition{2, 21}));
    // The text is ">", the line, a tab, the price text and the long description. Record 21's price
    // is 21 + 1.25.
    EXPECT_EQ(list.revised_product_text(), ">Item 021\t$22.25 about it");
    press({del});
    // Replaces the record at the current number and redraws only its row, row 19.
    ASSERT_TRUE(list.store_revised_record(make_product_record("Hammer", 1234.5, " Claw hammer")));
    EXPECT_EQ(screen_text(screen, top_screen_row + 19, line_column, 9), "Hammer   ");
    EXPECT_EQ(price_on(19), " $1,234.50");
    EXPECT_EQ(del_on(19), "del");  // still marked: the mark is the number's
    EXPECT_EQ(row_roles(19), std::string(interior_width, 's'));
    ASSERT_TRUE(store.commit_pending());
    EXPECT_EQ(lines("Tools")[21], "Hammer");
    expect_invariants("Tools");
}

TEST_F(ReviseListTest, MovingTheBarRepaintsRowsWithoutReadingThePageAgain) {
    fill(30);
    ASSERT_TRUE(list.start_revise("Tools"));
    // Changed behind the list's back: a bar move within the page must not show it, since it
    // repaints two rows and reads nothing; a redrawn page must.
    ASSERT_TRUE(store.replace_product_record("Tools", 3, make_product_record("Changed", 1, "")));
    ASSERT_TRUE(store.commit_pending());
    // Four Downs stay within the page, so only the old and new bar rows repaint. Row 3 keeps its
    // old text.
    press({down, down, down, down});
    EXPECT_EQ(line_on(3), item(3));
    EXPECT_EQ(row_roles(3), std::string(interior_width, 't'));
    // Ctrl-PgUp redraws the page from the store, so the change now shows.
    press({first_page});
    EXPECT_EQ(line_on(3), "Changed ");
}

TEST_F(ReviseListTest, OnlyTheDrawnPageIsRead) {
    fill(45);
    // A record of the last page that no longer reads as a product.
    const auto trees = store.category_trees("Tools");
    ASSERT_TRUE(trees);
    // Key "44" is the last of the 45 records.
    const auto ref = databases.key_search(trees->record_number_tree, "44");
    ASSERT_TRUE(ref);
    // After this replacement, record 44 no longer reads as a product.
    databases.replace_record(catalog_database, *ref, system_record_term("not", "a product"));
    ASSERT_TRUE(store.commit_pending());

    ASSERT_TRUE(list.start_revise("Tools"));
    // PgDn gives (0, 19). PgDn on the bottom row with 19 + 20 <= 44 gives (20, 39). Each Down on
    // the bottom row then scrolls by one, to (21, 40) and then (22, 41).
    press({page_down, page_down, down, down});  // pages from 0, 20, 21 and 22 never read record 44
    EXPECT_EQ(feedback.errors, std::vector<int>{});
    EXPECT_EQ(position(), (ListPosition{22, 41}));
    // Ctrl-PgDn would show records 25 to 44. Reading record 44 reports bad_record through the
    // store's feedback.
    press({last_page});
    EXPECT_EQ(feedback.errors, std::vector<int>{message::bad_record});
    // The page that could not be read is not half shown: the list stays where it was.
    EXPECT_EQ(position(), (ListPosition{22, 41}));
    // Row 0 still shows record 22, and the bar is still on row 19.
    EXPECT_EQ(line_on(0), item(22));
    EXPECT_EQ(row_roles(19), std::string(interior_width, 's'));
}

}  // namespace
}  // namespace orby::testing
