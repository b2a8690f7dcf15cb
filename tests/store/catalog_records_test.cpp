// Sections and product records: numbering, the two trees of a category, replacing, paging,
// deleting, sorting and unsorting, the record limit, and the master data file.
#include "store/store_test_support.h"

#include "platform/base/message_numbers.h"
#include "platform/storage/record_encoding.h"

namespace orby {
namespace {

using testing::StoreTest;

class Records : public StoreTest {
protected:
    // Assertion failure here ends the test before its body runs; every test therefore starts from
    // a freshly created SHOP catalog and makes its own chains and trees.
    void SetUp() override { ASSERT_TRUE(store.create_catalog("SHOP")); }
};

TEST_F(Records, SystemValueIsReplacedNotRepeated) {
    ASSERT_TRUE(store.set_system_value("Title", "first"));
    ASSERT_TRUE(store.set_system_value("Title", "second"));
    ASSERT_TRUE(store.set_system_value("Letter Head", "head"));
    EXPECT_EQ(store.get_system_value("Title"), "second");
    EXPECT_EQ(store.get_system_value("Letter Head"), "head");
    EXPECT_FALSE(store.get_system_value("News"));
    // The raw SYSTEM chain holds two records, not three: setting Title a second time rewrote its
    // record in place, and that record now pairs Title with the later value.
    const auto records = databases.chain_records(catalog_database, "SYSTEM");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(system_record_from(records[0].second), std::make_pair(std::string("Title"), std::string("second")));
}

TEST_F(Records, FirstProductCreatesChainAndTreesAndIsNumberZero) {
    // add returns the new record's number; numbering starts at 0, and a line differing only in
    // case still gets its own record and number.
    EXPECT_EQ(add("Tools", "hammer"), 0);
    EXPECT_EQ(add("Tools", "Hammer"), 1);
    // After the first product the catalog has three trees; the category's two are the number tree,
    // whose 5-byte keys fit decimals up to 32766, and the line index with 48-byte keys.
    const auto trees = databases.tree_list(catalog_database);
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_EQ(trees[1].name, "Tools-cnt");
    EXPECT_EQ(trees[1].key_length, 5);
    EXPECT_EQ(trees[2].name, "Tools-idx");
    EXPECT_EQ(trees[2].key_length, 48);
    const int index = databases.open_tree(catalog_database, "Tools-idx");
    std::vector<std::string> keys;
    for (const auto& entry : databases.tree_entries(index)) keys.push_back(entry.key);
    // Both lines upper-case to the same key, so the line index holds duplicate keys, one entry per
    // record.
    EXPECT_EQ(keys, (std::vector<std::string>{"HAMMER", "HAMMER"}));
    expect_invariants("Tools");
}

TEST_F(Records, NumbersAreDecimalKeysFoundExactly) {
    // Twelve records make 1 and 10 both exist as keys, so lookup must match the whole decimal
    // string; 12, one past the last number, finds nothing.
    for (int i = 0; i < 12; ++i) add("Tools", "tool " + std::to_string(i));
    EXPECT_EQ(store.last_record_number("Tools"), 11);
    EXPECT_EQ(product_line(*store.get_product_record("Tools", 10)), "tool 10");
    EXPECT_FALSE(store.get_product_record("Tools", 12));
    EXPECT_FALSE(store.get_product_record("Other", 0));  // no trees opened for it
    expect_invariants("Tools");
}

// Files written while the upper-case table lacked ñ hold line index keys with "ñ" where a new
// file holds "Ñ". Revising and deleting such a product must find its old key.
TEST_F(Records, KeysOfFilesWrittenBeforeTheCapitalOfNTildeStillMatch) {
    const std::string pina = "pi\xA4" "a";
    const std::string older_key = "PI\xA4" "A";
    // Each pass uses its own category, so the revise run and the delete run never share trees.
    for (const bool revise : {true, false}) {
        SCOPED_TRACE(revise ? "revise" : "delete");
        const std::string category = revise ? "Fruit" : "Snacks";
        add(category, "apple");
        const auto number = add(category, pina);
        // The key as the older table wrote it.
        const auto trees = store.category_trees(category);
        ASSERT_TRUE(trees);
        // The record's reference comes from its number key; its line index entry is then swapped
        // for the older key form, as an older file would hold it.
        const auto ref = databases.key_search(trees->record_number_tree, std::to_string(number));
        ASSERT_TRUE(ref);
        ASSERT_TRUE(databases.key_delete(trees->line_index_tree, line_index_key(pina), *ref));
        databases.key_insert(trees->line_index_tree, older_key, *ref);
        // Committing puts the altered key on disk before the store revises or deletes the record.
        ASSERT_TRUE(store.commit_pending());

        if (revise) {
            ASSERT_TRUE(store.replace_product_record(category, number, make_product_record("pear", 1.5, " about pear")));
        } else {
            ASSERT_TRUE(store.delete_product_records(category, {number}));
        }
        ASSERT_TRUE(store.commit_pending());
        std::vector<std::string> keys;
        for (const auto& entry : databases.tree_entries(trees->line_index_tree)) keys.push_back(entry.key);
        // After revising, the older key is gone and PEAR stands in its place; after deleting, only
        // APPLE remains. Either way the store found and removed the older key.
        const std::vector<std::string> expected = revise ? std::vector<std::string>{"APPLE", "PEAR"}
                                                         : std::vector<std::string>{"APPLE"};
        EXPECT_EQ(keys, expected);
        expect_invariants(category);
    }
}

TEST_F(Records, LineIndexKeysAreUpperCasedThroughTheCodePage) {
    add("Tools", "caf\x82 cr\x8Ame");  // é and è: é has a capital in the code page, è does not
    const int index = databases.open_tree(catalog_database, "Tools-idx");
    // Only the letter that has a capital in the code page changes; the other keeps its byte, as
    // the expected key shows.
    EXPECT_EQ(databases.key_first(index)->key, "CAF\x90 CR\x8A" "ME");
}

TEST_F(Records, DeletingRenumbersInTheOrderAdded) {
    for (const char* line : {"zero", "one", "two"}) add("Tools", line);
    // Deleting number 1 of 0..2 moves "two" down to 1, so numbers stay dense from 0 to the last.
    ASSERT_TRUE(store.delete_product_records("Tools", {1}));
    EXPECT_EQ(store.last_record_number("Tools"), 1);
    EXPECT_EQ(lines("Tools"), (std::vector<std::string>{"zero", "two"}));
    expect_invariants("Tools");
    // Removing both remaining records leaves the last number at -1, and the next add starts again
    // at 0.
    ASSERT_TRUE(store.delete_product_records("Tools", {1, 0}));
    EXPECT_EQ(store.last_record_number("Tools"), -1);
    expect_invariants("Tools");
    EXPECT_EQ(add("Tools", "again"), 0);
}

TEST_F(Records, SortByLineIgnoringCaseAndUnsortBack) {
    // Apple and apple compare equal when case is ignored, so they tie.
    for (const char* line : {"pear", "Apple", "banana", "apple"}) add("Fruit", line);
    ASSERT_TRUE(store.sort_category("Fruit"));
    // Equal keys keep the order they were added in.
    EXPECT_EQ(lines("Fruit"), (std::vector<std::string>{"Apple", "apple", "banana", "pear"}));
    expect_invariants("Fruit");
    // Unsorting restores entry order, so the store keeps entry order apart from display order.
    ASSERT_TRUE(store.unsort_category("Fruit"));
    EXPECT_EQ(lines("Fruit"), (std::vector<std::string>{"pear", "Apple", "banana", "apple"}));
    expect_invariants("Fruit");
    // Deleting after a sort renumbers in the order added, as leaving the list always does.
    ASSERT_TRUE(store.sort_category("Fruit"));
    // After sorting, number 0 is Apple; the survivors come back as pear, banana, apple, which is
    // entry order, not sorted order.
    ASSERT_TRUE(store.delete_product_records("Fruit", {0}));
    EXPECT_EQ(lines("Fruit"), (std::vector<std::string>{"pear", "banana", "apple"}));
    expect_invariants("Fruit");
}

TEST_F(Records, SortingAnEmptyCategoryHasNoResultButKeepsItUsable) {
    EXPECT_EQ(store.last_record_number("Empty"), -1);
    // A category with no records gives false from sorting, yet its first add is still numbered 0.
    EXPECT_FALSE(store.sort_category("Empty"));
    EXPECT_EQ(add("Empty", "first"), 0);
    expect_invariants("Empty");
}

TEST_F(Records, PagesStopAtTheLastRecord) {
    for (int i = 0; i < 25; ++i) add("Tools", "tool " + std::to_string(i));
    // Starting at 20 with room for 20 over 25 records gives numbers 20..24, a count of 5. Starting
    // at 25, one past the last, gives an empty page; starting at 26 gives none.
    const auto page = store.product_record_page("Tools", 20, 20);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->count, 5);
    ASSERT_EQ(page->records.size(), 5u);
    EXPECT_EQ(product_line(page->records.front()), "tool 20");
    EXPECT_EQ(product_line(page->records.back()), "tool 24");
    EXPECT_EQ(store.product_record_page("Tools", 25, 20)->count, 0);
    EXPECT_FALSE(store.product_record_page("Tools", 26, 20));
    EXPECT_EQ(store.product_record_page("Tools", 0, 20)->records.size(), 20u);
}

TEST_F(Records, ReplacingMovesTheLineKeyAndKeepsTheNumber) {
    add("Tools", "Hammer");
    add("Tools", "Saw");
    // Replacing keeps number 1 but moves its index key from SAW to HAND SAW.
    ASSERT_TRUE(store.replace_product_record("Tools", 1, make_product_record("Hand saw", 9.95, " sharp")));
    EXPECT_EQ(store.get_product_record("Tools", 1), make_product_record("Hand saw", 9.95, " sharp"));
    const int index = databases.open_tree(catalog_database, "Tools-idx");
    EXPECT_FALSE(databases.key_search(index, "SAW"));
    EXPECT_TRUE(databases.key_search(index, "HAND SAW"));
    expect_invariants("Tools");
    // A record that is not a product record is refused before anything changes.
    EXPECT_FALSE(store.replace_product_record("Tools", 1, ProductRecord{{Field{FieldName::price, 2.0}}}));
    EXPECT_EQ(product_line(*store.get_product_record("Tools", 1)), "Hand saw");
    // Number 7 lies beyond the last number, 1, so the replacement is refused.
    EXPECT_FALSE(store.replace_product_record("Tools", 7, make_product_record("x", 1, "")));
}

TEST_F(Records, TheRecordLimitRefusesBeforeWritingAnything) {
    // Bring the category to its last number, 32766, in one action.
    for (int i = 0; i < record_number_limit; ++i)
        ASSERT_TRUE(store.add_product_record("Bulk", make_product_record("item", 1, "")));
    ASSERT_TRUE(store.commit_pending());
    EXPECT_EQ(store.last_record_number("Bulk"), 32766);

    EXPECT_FALSE(store.add_product_record("Bulk", make_product_record("one too many", 1, "")));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{3022});
    EXPECT_EQ(store.last_record_number("Bulk"), 32766);
    // The chain still has 32767 references, so the refused add wrote nothing.
    EXPECT_EQ(databases.chain_references(catalog_database, "Bulk").size(), 32767u);
    // Refused again, the same way: the category is exactly as it was.
    EXPECT_FALSE(store.add_product_record("Bulk", make_product_record("one too many", 1, "")));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{3022});
    // Paging from 32760 reaches the last number after 32760..32766, a count of 7.
    EXPECT_EQ(store.product_record_page("Bulk", 32760, 20)->count, 7);
}

TEST_F(Records, ReservedCategoryNamesAreRefused) {
    for (const char* name : {"SYSTEM", "Tax", "Shipping"}) {
        EXPECT_FALSE(store.add_product_record(name, make_product_record("x", 1, ""))) << name;
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::reserved_category});
    }
    // No chain exists afterwards, so each refusal came before anything was created.
    EXPECT_TRUE(databases.chain_names(catalog_database).empty());
    // Lower-case "system" is not reserved and becomes an ordinary category numbered from 0.
    EXPECT_EQ(add("system", "names compare exactly"), 0);
}

TEST_F(Records, RollbackUndoesTheActionAndTheStoreRereadsItsNumbers) {
    add("Tools", "kept");
    ASSERT_TRUE(store.commit_pending());
    add("Tools", "undone");
    add("Tools", "undone too");
    // Rolling back drops both uncommitted adds; the store rereads its numbers, so the last is 0
    // again and the next add gets 1, not 3.
    store.rollback_pending();
    EXPECT_EQ(store.last_record_number("Tools"), 0);
    EXPECT_EQ(add("Tools", "next"), 1);
    expect_invariants("Tools");
}

TEST_F(Records, ChainNamesIncludeSystemAndOpenItsTrees) {
    ASSERT_TRUE(store.set_system_value("Title", "t"));
    add("Tools", "hammer");
    // Each chain name is followed by a newline, with SYSTEM listed first.
    EXPECT_EQ(store.catalog_chain_names(), "SYSTEM\nTools\n");
    // SYSTEM has number and index trees like a category, though it holds no product records, so
    // its last number is -1.
    EXPECT_NO_THROW(databases.open_tree(catalog_database, "SYSTEM-cnt"));
    EXPECT_NO_THROW(databases.open_tree(catalog_database, "SYSTEM-idx"));
    EXPECT_EQ(store.last_record_number("SYSTEM"), -1);
}

TEST_F(Records, MasterDataFileHoldsSectionsScriptsAndNumberedCopies) {
    const std::string master = path("SHOP.DAT");
    ASSERT_TRUE(store.create_master_data(master));
    ASSERT_TRUE(store.put_master_system_value("Title", "Hardware"));
    // A single compound statement wrapped in a list serves as the script stored under Tax.
    const Term statements(TermList{compound(1, {Term("A"), Term(TermList{})})});
    ASSERT_TRUE(store.put_master_script("Tax", statements));
    ASSERT_TRUE(store.put_master_record("Tools", 1, make_product_record("Saw", 2, "")));
    // Records may be put out of order; the master tree keys each by its given number.
    ASSERT_TRUE(store.put_master_record("Tools", 0, make_product_record("Hammer", 1, "")));
    // Tax accepts a script but is reserved for product records, even in the master file.
    EXPECT_FALSE(store.put_master_record("Tax", 0, make_product_record("x", 1, "")));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::reserved_category});
    ASSERT_TRUE(store.close_master_data());

    // Reopening the closed file directly checks its layout: chains SYSTEM, Tax and Tools, in that
    // order.
    databases.open_database(master_database, master, Place::in_file);
    EXPECT_EQ(databases.chain_names(master_database), (std::vector<std::string>{"SYSTEM", "Tax", "Tools"}));
    EXPECT_EQ(databases.chain_records(master_database, "Tax")[0].second, statements);
    // In the master file the category's tree takes the bare category name, with 5-byte number
    // keys.
    const int tools = databases.open_tree(master_database, "Tools");
    EXPECT_EQ(databases.tree_statistics(tools).key_length, 5);
    const auto zero = databases.key_search(tools, "0");
    ASSERT_TRUE(zero);
    EXPECT_EQ(product_record_from(databases.read_record(master_database, *zero)), make_product_record("Hammer", 1, ""));
    // The SYSTEM tree is keyed by section name.
    const int system = databases.open_tree(master_database, "SYSTEM");
    EXPECT_TRUE(databases.key_search(system, "Title"));
}

TEST_F(Records, MasterDataFileInAMissingFolderIsPathNotFound) {
    EXPECT_FALSE(store.create_master_data(path("NOWHERE/SHOP.DAT")));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{7003});
    // Closing after a failed create still succeeds.
    EXPECT_TRUE(store.close_master_data());
}

}  // namespace
}  // namespace orby
