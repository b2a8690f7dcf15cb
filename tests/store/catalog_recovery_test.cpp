// Recovery of damaged catalogs: whichever single page is damaged (the header page aside), every
// product whose bytes survive comes back in its own category, numbered 0..n-1 in the order it
// was entered, with both trees and the sections; the report counts what was kept and lost.
#include "store/store_test_support.h"
#include "tools/run_orbytool.h"

#include "platform/base/message_numbers.h"
#include "platform/storage/file_services.h"
#include "store/names.h"

#include <filesystem>
#include <random>

namespace orby {
namespace {

using testing::StoreTest;

constexpr std::size_t page_size = 4096;

class Recovery : public StoreTest {
protected:
    // Three categories entered interleaved, one sorted, a few products deleted, and sections:
    // entered order, display order and reference order all differ.
    void make_shop(int products) {
        ASSERT_TRUE(store.create_catalog("SHOP"));
        ASSERT_TRUE(store.set_system_value("Title", "Hardware"));
        ASSERT_TRUE(store.set_system_value("Categories", "Tools\nPaint\nGarden\n"));
        const char* categories[] = {"Tools", "Paint", "Garden"};
        for (int i = 0; i < products; ++i) {
            const std::string category = categories[i % 3];
            // Lower case and unique: found in the file only inside its own record.
            const std::string line = "item " + std::to_string(100000 + (i * 7919) % 100000) + " " + category.substr(0, 2);
            add(category, line);
            entered[category].push_back(line);
        }
        ASSERT_TRUE(store.sort_category("Paint"));
        ASSERT_TRUE(store.delete_product_records("Garden", {0, 5}));
        entered["Garden"].erase(entered["Garden"].begin() + 5);
        entered["Garden"].erase(entered["Garden"].begin());
        ASSERT_TRUE(store.commit_pending());
        store.close_catalog();
        original = files::read_file(path("SHOP.DBA"));
    }

    std::size_t pages() const { return original.size() / page_size; }

    // The products of the original whose record lies on page (1-based), which damage takes.
    std::set<std::string> products_on(std::size_t page) const {
        const std::string bytes = original.substr((page - 1) * page_size, page_size);
        std::set<std::string> found;
        for (const auto& [category, products] : entered)
            for (const auto& line : products)
                if (bytes.find(line) != std::string::npos) found.insert(line);
        return found;
    }

    // The products of the original whose record on page (1-based) has a byte at one of the
    // offsets: the line, the cell's header before it and the rest of the record after it.
    std::set<std::string> products_hit(std::size_t page, const std::set<std::size_t>& offsets) const {
        const std::string bytes = original.substr((page - 1) * page_size, page_size);
        std::set<std::string> hit;
        for (const auto& [category, products] : entered)
            for (const auto& line : products)
                if (const auto at = bytes.find(line); at != std::string::npos) {
                    const auto first = offsets.lower_bound(at >= 32 ? at - 32 : 0);
                    if (first != offsets.end() && *first < at + 2 * line.size() + 32) hit.insert(line);
                }
        return hit;
    }

    // Restores the original file with page damaged: overwritten whole, or 100 bytes flipped.
    // Gives the products whose bytes the damage hit.
    std::set<std::string> damage(std::size_t page, bool whole, unsigned seed) {
        std::string bytes = original;
        std::mt19937 random(seed);
        std::set<std::size_t> offsets;
        for (std::size_t i = 0; i < (whole ? page_size : 100); ++i) {
            const std::size_t at = whole ? i : random() % page_size;
            bytes[(page - 1) * page_size + at] ^= static_cast<char>(1 + random() % 255);
            offsets.insert(at);
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry.path());
        files::write_file(path("SHOP.DBA"), bytes);
        damaged_bytes = bytes;
        return products_hit(page, offsets);
    }

    // Recovers and checks the result against the products the damage left readable.
    // hit: the products whose bytes the damage touched, which may come back changed or not at
    // all; every other one comes back exactly, in its place. Damage that destroyed what it
    // touched (a page overwritten, a file cut short) brings none of them back; when one page is
    // destroyed they are all counted as unreadable, since the trees that tell of them survive.
    enum class Damage { destroyed, destroyed_uncounted, hit };
    void expect_recovered(const std::set<std::string>& hit, Damage damage = Damage::destroyed) {
        const bool exact = damage != Damage::hit;
        const auto report = store.recover_catalog("SHOP");
        ASSERT_TRUE(report) << ::testing::PrintToString(feedback.take_errors());
        int total = 0;
        for (const auto& [category, products] : entered) total += static_cast<int>(products.size());
        if (exact) {
            EXPECT_EQ(report->products_kept, total - static_cast<int>(hit.size()));
            if (damage == Damage::destroyed) {
                EXPECT_EQ(report->products_kept + report->products_unreadable, total);
            }
        } else {
            EXPECT_GE(report->products_kept, total - static_cast<int>(hit.size()));
        }
        EXPECT_EQ(report->damaged_copy, "SHOP-damaged");
        EXPECT_EQ(files::read_file(path("SHOP-damaged.DBA")), damaged_bytes);
        EXPECT_FALSE(files::file_exists(path("$$TEMP.DBA")));

        ASSERT_TRUE(store.open_catalog("SHOP")) << ::testing::PrintToString(feedback.take_errors());
        for (const auto& [category, products] : entered) {
            std::vector<std::string> expected;
            for (const auto& line : products)
                if (!hit.contains(line)) expected.push_back(line);
            auto kept = lines(category);
            if (!exact) {
                std::erase_if(kept, [&](const std::string& line) { return std::find(expected.begin(), expected.end(), line) == expected.end(); });
            }
            const auto differ = std::mismatch(kept.begin(), kept.end(), expected.begin(), expected.end());
            EXPECT_TRUE(differ.first == kept.end() && differ.second == expected.end())
                << category << ": " << kept.size() << " kept, " << expected.size() << " expected; first difference at "
                << (differ.first - kept.begin()) << ": " << (differ.first == kept.end() ? "(end)" : *differ.first) << " for "
                << (differ.second == expected.end() ? "(end)" : *differ.second);
            if (!expected.empty()) expect_invariants(category);
        }
        const auto categories = store.get_system_value("Categories");
        ASSERT_TRUE(categories);
        for (const auto& [category, products] : entered) EXPECT_NE(categories->find(category + "\n"), std::string::npos);
        store.close_catalog();
        EXPECT_TRUE(feedback.errors.empty());
    }

    std::map<std::string, std::vector<std::string>> entered;
    std::string original;
    std::string damaged_bytes;
};

TEST_F(Recovery, EveryPageDamagedInTurnKeepsEveryProductWhoseBytesSurvive) {
    make_shop(600);
    ASSERT_GT(pages(), 15u);
    for (std::size_t page = 2; page <= pages(); ++page) {
        for (const bool whole : {true, false}) {
            SCOPED_TRACE("page " + std::to_string(page) + (whole ? " overwritten" : " with 100 bytes flipped"));
            const auto hit = damage(page, whole, static_cast<unsigned>(page));
            expect_recovered(hit, whole ? Damage::destroyed : Damage::hit);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST_F(Recovery, AFileCutShortKeepsWhatItsPagesHoldOrSaysNothingCouldBeSaved) {
    make_shop(600);
    const std::string cut = original.substr(0, original.size() / 2 + 1000);
    std::set<std::string> lost;
    for (const auto& [category, products] : entered)
        for (const auto& line : products)
            if (cut.find(line) == std::string::npos) lost.insert(line);
    ASSERT_FALSE(lost.empty());
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry.path());
    files::write_file(path("SHOP.DBA"), cut);
    damaged_bytes = cut;
    EXPECT_FALSE(store.open_catalog("SHOP"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::marked_invalid});
    expect_recovered(lost, Damage::destroyed_uncounted);

    // Cut to its first pages, which hold only the roots of the tables: nothing survives, and
    // recovery says so plainly, with no RECOVER offered again, and leaves the file as it was.
    files::write_file(path("TINY.DBA"), original.substr(0, 20000));
    EXPECT_FALSE(store.open_catalog("TINY"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::marked_invalid});
    EXPECT_FALSE(store.recover_catalog("TINY"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::nothing_recovered});
    EXPECT_EQ(files::read_file(path("TINY.DBA")), original.substr(0, 20000));
    EXPECT_FALSE(files::file_exists(path("TINY-damaged.DBA")));
}

TEST_F(Recovery, ARecordDamagedIntoHoldingANulIsCountedNotStored) {
    make_shop(30);
    const std::string victim = entered["Tools"][3];
    std::string bytes = original;
    const auto at = bytes.find(victim);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 4] = '\0';  // "item 1..." becomes "item\0..." in place: the body still decodes
    files::write_file(path("SHOP.DBA"), bytes);
    damaged_bytes = bytes;
    expect_recovered({victim});
}

TEST_F(Recovery, ASecondRecoveryKeepsTheFirstDamagedFileToo) {
    make_shop(30);
    damage(3, true, 1);
    ASSERT_TRUE(store.recover_catalog("SHOP")) << ::testing::PrintToString(feedback.errors);
    files::write_file(path("SHOP.DBA"), original.substr(0, original.size() / 2));
    const auto again = store.recover_catalog("SHOP");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->damaged_copy, "SHOP-damaged2");
    EXPECT_TRUE(files::file_exists(path("SHOP-damaged.DBA")));
    EXPECT_EQ(store.catalog_names(), "SHOP-damaged\nSHOP-damaged2\nSHOP\n");
}

// The damaged original a recovery kept is listed with the catalogs, so that it can be copied or
// deleted; opening or recovering it says what it is instead of offering RECOVER, which would
// only keep it once more as SHOP-damaged-damaged. A sound catalog of such a name still opens.
TEST_F(Recovery, TheKeptDamagedOriginalIsNeverRecoveredAgain) {
    make_shop(30);
    damage(3, true, 1);
    ASSERT_TRUE(store.recover_catalog("SHOP")) << ::testing::PrintToString(feedback.errors);
    files::write_file(path("SHOP.DBA"), original.substr(0, original.size() / 2));
    ASSERT_TRUE(store.recover_catalog("SHOP")) << ::testing::PrintToString(feedback.errors);

    for (const char* kept : {"SHOP-damaged", "SHOP-damaged2"}) {
        SCOPED_TRACE(kept);
        const std::string bytes = files::read_file(path(std::string(kept) + ".DBA"));
        EXPECT_FALSE(store.open_catalog(kept));
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::kept_damaged_copy});
        EXPECT_FALSE(store.active_catalog());
        EXPECT_FALSE(store.recover_catalog(kept));
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::kept_damaged_copy});
        EXPECT_TRUE(files::read_file(path(std::string(kept) + ".DBA")) == bytes);
    }
    EXPECT_EQ(store.catalog_names(), "SHOP-damaged\nSHOP-damaged2\nSHOP\n");
    const auto refused = testing::run_orbytool(folder.path(), "recover SHOP-damaged");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("error 3038"), std::string::npos) << refused.err;
    EXPECT_EQ(store.catalog_names(), "SHOP-damaged\nSHOP-damaged2\nSHOP\n");

    // A sound file that merely bears such a name (the merchant copied one on the host) opens.
    std::filesystem::copy_file(path("SHOP.DBA"), path("OLD-damaged.DBA"));
    EXPECT_TRUE(store.open_catalog("OLD-damaged")) << ::testing::PrintToString(feedback.take_errors());
    store.close_catalog();
}

TEST(KeptDamagedCopyNames, AreThoseARecoveryGives) {
    EXPECT_EQ(kept_damaged_copy_name("SHOP"), "SHOP-damaged");
    EXPECT_EQ(kept_damaged_copy_name("SHOP", 3), "SHOP-damaged3");
    const std::vector<std::pair<const char*, bool>> cases = {
        {"SHOP-damaged", true},   {"SHOP-damaged2", true},  {"SHOP-damaged17", true},
        {"SHOP-damaged-damaged", true},                      {"-damaged", false},
        {"SHOP-damaged1", false}, {"SHOP-damaged02", false}, {"SHOP", false},
        {"damaged", false},       {"SHOPdamaged", false},    {"SHOP-damage", false},
        {"12345", false},         {"", false},
    };
    for (const auto& [name, kept] : cases) EXPECT_EQ(is_kept_damaged_copy_name(name), kept) << name;
}

// Catalogs that SQLite finds sound but that break ORBY's own invariants: opening refuses them
// as damaged, orbytool check says why, and recovery makes them whole.
TEST_F(Recovery, BrokenInvariantsAreDamageThatOpeningAndCheckSee) {
    struct Case {
        const char* fault;
        std::function<void(DatabaseService&)> breaking;
    };
    const std::vector<Case> cases = {
        {"a record that no longer decodes", [](DatabaseService& db) {
             const auto ref = db.chain_references(catalog_database, "Tools")[1];
             db.replace_record(catalog_database, ref, Term(TermList{Term(1)}));
         }},
        {"a product without its number", [](DatabaseService& db) {
             const int tree = db.open_tree(catalog_database, "Tools-cnt");
             const auto ref = *db.key_search(tree, "2");
             db.key_delete(tree, "2", ref);
         }},
        {"numbers with a gap", [](DatabaseService& db) {
             const int tree = db.open_tree(catalog_database, "Tools-cnt");
             const auto ref = *db.key_search(tree, "2");
             db.key_delete(tree, "2", ref);
             db.key_insert(tree, "7", ref);
         }},
        {"an entry pointing at a deleted record", [](DatabaseService& db) {
             const auto ref = db.chain_references(catalog_database, "Tools")[0];
             db.delete_record(catalog_database, ref);
         }},
        {"a section key twice", [](DatabaseService& db) {
             const int tree = db.open_tree(catalog_database, "SYSTEM");
             db.key_insert(tree, "Title", *db.key_search(tree, "Title"));
         }},
        {"a product without its index key", [](DatabaseService& db) {
             const int tree = db.open_tree(catalog_database, "Tools-idx");
             const auto first = *db.key_first(tree);
             db.key_delete(tree, first.key, first.ref);
         }},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.fault);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry.path());
        ASSERT_TRUE(store.create_catalog("SHOP"));
        ASSERT_TRUE(store.set_system_value("Title", "Hardware"));
        for (const char* line : {"saw", "hammer", "drill", "file"}) add("Tools", line);
        ASSERT_TRUE(store.commit_pending());
        store.close_catalog();
        databases.open_database(catalog_database, path("SHOP.DBA"), Place::in_file);
        broken.breaking(databases);
        databases.close_database(catalog_database);

        const auto checked = testing::run_orbytool(folder.path(), "check SHOP.DBA");
        EXPECT_EQ(checked.status, 1);
        EXPECT_NE(checked.err.find("error 1317"), std::string::npos) << checked.err;
        EXPECT_FALSE(store.open_catalog("SHOP"));
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::marked_invalid});

        ASSERT_TRUE(store.recover_catalog("SHOP"));
        EXPECT_EQ(testing::run_orbytool(folder.path(), "check SHOP.DBA").status, 0);
        ASSERT_TRUE(store.open_catalog("SHOP"));
        expect_invariants("Tools");
        EXPECT_EQ(store.get_system_value("Title"), "Hardware");
        store.close_catalog();
    }
}

TEST_F(Recovery, OrbytoolSaysWhatItKept) {
    make_shop(300);
    damage(6, true, 6);
    const auto lost = products_on(6);
    const auto result = testing::run_orbytool(folder.path(), "recover SHOP");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, path("SHOP.DBA").substr(folder.path().size() + 1) + ": Catalog recovered: " +
                              std::to_string(298 - lost.size()) + " products kept, " + std::to_string(lost.size()) +
                              " could not be read. The damaged file is kept as SHOP-damaged.\n");
    EXPECT_EQ(testing::run_orbytool(folder.path(), "check SHOP.DBA").status, 0);
    files::write_file(path("TINY.DBA"), original.substr(0, 200));
    const auto nothing = testing::run_orbytool(folder.path(), "recover TINY");
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.err, "TINY.DBA:1:1: error 3037: Nothing could be saved from this catalog.\n");
}

}  // namespace
}  // namespace orby
