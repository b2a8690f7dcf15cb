// What a master copy writes: the data file's sections, compiled scripts and products in the
// master layout, the catalog program beside it, and nothing else in the target folder.
#include "master/master_test_support.h"

#include "platform/base/message_numbers.h"
#include "scripts/script_compiler.h"

namespace orby {
namespace {

using testing::complete_sections;
using MasterCopyTest = testing::MasterTest;

TEST_F(MasterCopyTest, WritesTheDataFileInTheMasterLayoutAndTheProgramBesideIt) {
    write_catalog(complete_sections());
    // The copy into the fixture's target folder must succeed and report no error.
    ASSERT_TRUE(copier.master_copy(target_folder()));
    EXPECT_TRUE(feedback.errors.empty());
    // The wait messages are recorded in the order shown, "product" then "hidden".
    EXPECT_EQ(feedback.waits, (std::vector<std::string>{"product", "hidden"}));

    const auto written = target_files();
    // The target holds exactly these two files and nothing else.
    ASSERT_EQ(written.size(), 2u) << "only SHOP.DAT and SHOP.EXE";
    EXPECT_EQ(files::read_file(target("SHOP.EXE")), program_bytes);
    // stat is checked for the owner's execute bit, so the copied program keeps its runnable mode.
    struct stat info {};
    ASSERT_EQ(::stat(target("SHOP.EXE").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR) << "the catalog program stays runnable";

    DatabaseService reader;
    // A separate DatabaseService opens the written file on selector 1, so the checks read what is
    // on disk and not the copier's state.
    reader.open_database(1, target("SHOP.DAT"), Place::in_file);
    // Chains in the order written: sections, the two scripts, the listed categories.
    EXPECT_EQ(reader.chain_names(1), (std::vector<std::string>{"SYSTEM", "Tax", "Shipping", "Tools", "Paint"}));
    std::vector<std::string> keys;
    // Each SYSTEM record decodes to a key and value that must match the section written; the
    // collected keys give the order, and Tax, Shipping and Categories are not among them.
    for (const auto& [ref, term] : reader.chain_records(1, "SYSTEM")) {
        const auto record = system_record_from(term);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->second, complete_sections().at(record->first));
        keys.push_back(record->first);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Title", "News", "Letter Head", "Payment", "Footer"}));

    std::vector<std::string> trees;
    for (const auto& info_of_tree : reader.tree_list(1)) trees.push_back(info_of_tree.name);
    // Only SYSTEM and the categories get trees; the two scripts are chains without a tree.
    EXPECT_EQ(trees, (std::vector<std::string>{"SYSTEM", "Tools", "Paint"}));
    const int system_tree = reader.open_tree(1, "SYSTEM");
    // SYSTEM keys are 20 long, category keys 5, and "Payment" must be found as a key.
    EXPECT_EQ(reader.tree_statistics(system_tree).key_length, 20);
    ASSERT_TRUE(reader.key_search(system_tree, "Payment"));

    // Each category's tree maps the catalog's record numbers to copies of its products.
    const int tools = reader.open_tree(1, "Tools");
    EXPECT_EQ(reader.tree_statistics(tools).key_length, 5);
    EXPECT_EQ(reader.tree_statistics(tools).keys, 3);
    for (int number = 0; number < 3; ++number) {
        // Keys are the record numbers as decimal text, "0" through "2".
        const auto ref = reader.key_search(tools, std::to_string(number));
        ASSERT_TRUE(ref) << number;
        const auto record = product_record_from(reader.read_record(1, *ref));
        ASSERT_TRUE(record);
        EXPECT_EQ(product_line(*record), "Hammer " + std::to_string(number));
        EXPECT_EQ(product_desc(*record), " about Hammer " + std::to_string(number));
    }

    ScriptCompiler compiler;
    // Each script chain holds one record whose statement list must equal a fresh compile of the
    // same section text.
    for (const char* script : {"Tax", "Shipping"}) {
        const auto records = reader.chain_records(1, script);
        ASSERT_EQ(records.size(), 1u) << script;
        const auto text = complete_sections().at(script);
        const auto compiled = std::string(script) == "Tax" ? compiler.compile_tax_script(text) : compiler.compile_shipping_script(text);
        EXPECT_EQ(statement_list_from(records[0].second), compiled) << script;
    }
    reader.close_database(1);
}

TEST_F(MasterCopyTest, BlankOptionalSectionsFollowTheirRules) {
    auto sections = complete_sections();
    // A script made only of blanks, line breaks and tabs counts as blank.
    sections["Tax"] = " \r\n\t ";
    sections["Footer"] = "  ";
    sections.erase("Shipping");
    write_catalog(sections);
    ASSERT_TRUE(copier.master_copy(target_folder()));
    // master_chains maps each chain name to its record terms in order.
    const auto chains = master_chains(target("SHOP.DAT"));
    // A blank or absent script is skipped; a blank footer is copied as it stands.
    EXPECT_FALSE(chains.contains("Tax"));
    EXPECT_FALSE(chains.contains("Shipping"));
    // The footer is the last SYSTEM record and keeps its two blanks.
    EXPECT_EQ(chains.at("SYSTEM").back(), system_record_term("Footer", "  "));
}

TEST_F(MasterCopyTest, CategoriesComeInListOrderOnceEachAndOnlyWhenTheyHaveProducts) {
    auto sections = complete_sections();
    // Garden has no chain; Tools is listed twice and with trailing blanks, as a typed line may be.
    sections["Categories"] = "Paint\r\nGarden\r\nTools  \r\nPaint\r\n";
    write_catalog(sections);
    ASSERT_TRUE(copier.master_copy(target_folder()));
    DatabaseService reader;
    reader.open_database(1, target("SHOP.DAT"), Place::in_file);
    const auto chains = reader.chain_names(1);
    // SYSTEM, Tax and Shipping take the first three chains, so the categories start at index 3:
    // Paint once, as listed first, then "Tools  " as Tools, with Garden absent.
    EXPECT_EQ(std::vector<std::string>(chains.begin() + 3, chains.end()), (std::vector<std::string>{"Paint", "Tools"}));
    EXPECT_EQ(reader.chain_records(1, "Paint").size(), 2u);
    EXPECT_EQ(reader.tree_statistics(reader.open_tree(1, "Paint")).keys, 2);
    reader.close_database(1);
}

TEST_F(MasterCopyTest, NumbersFollowTheCatalogAfterASort) {
    write_catalog(complete_sections(), 0, 0);
    // Entered as pear, Apple, banana; after the sort, numbers 0 to 2 must follow the sorted order,
    // not the order entered.
    for (const char* line : {"pear", "Apple", "banana"}) add("Tools", line);
    ASSERT_TRUE(store.sort_category("Tools"));
    // The sort is committed before copying, so the copier reads the new numbering.
    ASSERT_TRUE(store.commit_pending());
    ASSERT_TRUE(copier.master_copy(target_folder()));
    DatabaseService reader;
    reader.open_database(1, target("SHOP.DAT"), Place::in_file);
    const int tools = reader.open_tree(1, "Tools");
    std::vector<std::string> lines;
    for (int number = 0; number < 3; ++number)
        lines.push_back(*product_line(*product_record_from(reader.read_record(1, *reader.key_search(tools, std::to_string(number))))));
    EXPECT_EQ(lines, (std::vector<std::string>{"Apple", "banana", "pear"}));
    reader.close_database(1);
}

TEST_F(MasterCopyTest, WritingTwiceToTheSameTargetReplacesBothFiles) {
    write_catalog(complete_sections());
    ASSERT_TRUE(copier.master_copy(target_folder()));
    // The title changes after the first copy, so the second must carry the new one.
    ASSERT_TRUE(store.set_system_value("Title", "New title"));
    ASSERT_TRUE(store.commit_pending());
    // The program is overwritten with other bytes, to show the second copy replaces it instead of
    // keeping it.
    files::write_file(target("SHOP.EXE"), "an old program");
    ASSERT_TRUE(copier.master_copy(target_folder()));
    EXPECT_TRUE(feedback.errors.empty());
    const auto written = target_files();
    // Still exactly two files after the second copy.
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(files::read_file(target("SHOP.EXE")), program_bytes);
    EXPECT_EQ(master_chains(target("SHOP.DAT")).at("SYSTEM").front(), system_record_term("Title", "New title"));
}

TEST_F(MasterCopyTest, DirectoryThatDoesNotExistYetIsMade) {
    write_catalog(complete_sections());
    // The folder "fresh" is not created beforehand; master_copy must make it.
    const std::string fresh = folder / "fresh";
    ASSERT_TRUE(copier.master_copy(fresh));
    EXPECT_TRUE(files::file_exists(fresh + "/SHOP.DAT"));
    EXPECT_TRUE(files::file_exists(fresh + "/SHOP.EXE"));
}

TEST_F(MasterCopyTest, DrivesWriteToTheFoldersTheirVariablesName) {
    write_catalog(complete_sections());
    const std::string drive_b = folder / "floppy";
    std::filesystem::create_directory(drive_b);
    ::setenv("ORBY_DRIVE_B", drive_b.c_str(), 1);
    EXPECT_TRUE(copier.master_copy(drive_b_target));
    ::unsetenv("ORBY_DRIVE_B");
    EXPECT_TRUE(files::file_exists(drive_b + "/SHOP.DAT"));
    EXPECT_TRUE(files::file_exists(drive_b + "/SHOP.EXE"));
}

TEST(MasterDirectoryPrefix, NamesTheFolderOfEachTarget) {
    // "drive A:" and "drive B:" become their root prefixes; other targets get a backslash
    // appended, and "drive C:" is not taken as a drive.
    EXPECT_EQ(master_directory_prefix("drive A:"), "A:\\");
    EXPECT_EQ(master_directory_prefix("drive B:"), "B:\\");
    EXPECT_EQ(master_directory_prefix("C:\\SHOP"), "C:\\SHOP\\");
    EXPECT_EQ(master_directory_prefix("drive C:"), "drive C:\\");
}

}  // namespace
}  // namespace orby
