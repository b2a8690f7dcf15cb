// A catalog store on a real database file in a temporary folder, and a check of the
// invariants that every category of a catalog file keeps.
#pragma once

#include "platform/storage/database.h"
#include "support/temporary_folder.h"
#include "store/catalog_store.h"
#include "store/recording_feedback.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace orby::testing {

class StoreTest : public ::testing::Test {
protected:
    StoreTest() : store(databases, feedback, folder.path()) { store.set_file_location(Place::in_file); }

    std::string path(const std::string& name) const { return folder / name; }

    // Adds a product whose line is line (price and long description follow from it).
    std::int16_t add(const std::string& category, const std::string& line) {
        auto number = store.add_product_record(category, make_product_record(line, 1.5, " about " + line));
        EXPECT_TRUE(number) << line;
        return number.value_or(-2);
    }

    // The lines of the category in record number order.
    std::vector<std::string> lines(const std::string& category) {
        std::vector<std::string> result;
        const auto last = store.last_record_number(category);
        for (int number = 0; last && number <= *last; ++number) {
            auto record = store.get_product_record(category, static_cast<std::int16_t>(number));
            result.push_back(record ? product_line(*record).value_or("?") : "missing");
        }
        return result;
    }

    // The invariants of a category: numbers 0..L without gap, L the last number the store
    // holds, and every record of the chain with exactly one number key and one line index key.
    void expect_invariants(const std::string& category) {
        SCOPED_TRACE("category " + category);
        const auto last = store.last_record_number(category);
        ASSERT_TRUE(last);
        const auto records = databases.chain_records(catalog_database, category);
        ASSERT_EQ(static_cast<int>(records.size()), *last + 1);
        const int count_tree = databases.open_tree(catalog_database, category + "-cnt");
        const int index_tree = databases.open_tree(catalog_database, category + "-idx");
        std::map<RecordRef, int> numbered;
        std::map<RecordRef, std::string> indexed;
        for (const auto& entry : databases.tree_entries(count_tree)) numbered[entry.ref] += 1;
        for (const auto& entry : databases.tree_entries(index_tree)) indexed[entry.ref] += entry.key + "|";
        EXPECT_EQ(numbered.size(), records.size());
        EXPECT_EQ(indexed.size(), records.size());
        for (int number = 0; number <= *last; ++number)
            EXPECT_TRUE(databases.key_search(count_tree, std::to_string(number))) << number;
        for (const auto& [ref, term] : records) {
            EXPECT_EQ(numbered[ref], 1) << ref;
            const auto record = product_record_from(term);
            ASSERT_TRUE(record);
            EXPECT_EQ(indexed[ref], line_index_key(*product_line(*record)).substr(0, 48) + "|") << ref;
        }
        databases.close_tree(count_tree);
        databases.close_tree(index_tree);
    }

    TemporaryFolder folder;
    DatabaseService databases;
    RecordingFeedback feedback;
    CatalogStore store;
};

}  // namespace orby::testing
