// The help file: what make-help writes is what ORBY reads, topics sorted ignoring case, and a
// file that is not a help file refused with its database error.
#include "help/format/help_file.h"

#include "platform/base/platform_error.h"
#include "support/error_number.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orby {
namespace {

using orby::testing::TemporaryFolder;

// Wraps a name and an entry in a HelpTopic with a fixed source file and line, so each case only
// states what it writes.
HelpTopic topic(std::string name, HelpEntry::Kind kind, std::string value) {
    return HelpTopic{std::move(name), HelpEntry{kind, std::move(value)}, "t.txt", 1};
}

TEST(HelpFile, ReadsBackWhatWasWritten) {
    TemporaryFolder folder;
    const std::string file = folder / "ORBY.HLP";
    DatabaseService databases;
    // Topics are given unsorted and in mixed case, one of them 1 << 20 bytes long, to show that a
    // large value comes back at its full size.
    write_help_file(databases, 1, file,
                    {topic("news", HelpEntry::Kind::help_str, "What is new.\n"),
                     topic("Categories", HelpEntry::Kind::help_file, "CATEGORY.HLP"),
                     topic("oPen", HelpEntry::Kind::help_str, std::string(1 << 20, 'x'))});
    // Writing closes selector 1 again, so the read below can open it.
    EXPECT_FALSE(databases.is_open(1));

    // Reading opens the file on selector 1 and closes it before returning, as the next check
    // confirms.
    const HelpFile help = HelpFile::read(databases, 1, file, Place::in_file);
    EXPECT_FALSE(databases.is_open(1)) << "the help file is not held open";
    EXPECT_EQ(help.entry("news"), (HelpEntry{HelpEntry::Kind::help_str, "What is new.\n"}));
    EXPECT_EQ(help.entry("Categories"), (HelpEntry{HelpEntry::Kind::help_file, "CATEGORY.HLP"}));
    EXPECT_EQ(help.entry("oPen")->value.size(), 1u << 20);
    // Lookup uses the exact text, though the topic list is sorted ignoring case.
    EXPECT_EQ(help.entry("open"), std::nullopt) << "topics are found by their exact text";
    // The list is sorted ignoring case, not kept in the order written: Categories, news, oPen.
    EXPECT_EQ(help.help_topics(), (std::vector<std::string>{"Categories", "news", "oPen"}));
}

// Sorting compares upper-cased text, so a shorter prefix comes first ("TA", then "tab", then
// "Tax"), and the entry starting with byte 0x82 comes after "Z".
TEST(HelpFile, SortsIgnoringCasePrefixFirst) {
    EXPECT_EQ(sort_help_topics({"Tax", "tab", "TA", "b", "A", "\x82t\x82", "Z"}),
              (std::vector<std::string>{"A", "b", "TA", "tab", "Tax", "Z", "\x82t\x82"}));
    // Equal when upper-cased: the order of the tree is kept.
    EXPECT_EQ(sort_help_topics({"menu", "Menu", "MENU"}), (std::vector<std::string>{"menu", "Menu", "MENU"}));
}

TEST(HelpFile, RefusesWhatIsNotAHelpFile) {
    TemporaryFolder folder;
    DatabaseService databases;
    // error_of runs the lambda and gives back the error number it raised; each failing read has
    // its own: a missing file, a file that is not a database, and a database without the tree
    // "help".
    EXPECT_EQ(orby::testing::error_of([&] { HelpFile::read(databases, 1, folder / "MISSING.HLP", Place::in_file); }),
              1315);
    {
        // The temporary stream is flushed and closed at the end of the braces, before the read.
        std::ofstream(folder / "TEXT.HLP") << "this is no database";
    }
    EXPECT_EQ(orby::testing::error_of([&] { HelpFile::read(databases, 1, folder / "TEXT.HLP", Place::in_file); }),
              1303);
    // A database of ours without the tree "help".
    databases.create_database(1, folder / "EMPTY.HLP", Place::in_file);
    // Closing right after creating leaves an empty database on disk, with no trees in it.
    databases.close_database(1);
    EXPECT_EQ(orby::testing::error_of([&] { HelpFile::read(databases, 1, folder / "EMPTY.HLP", Place::in_file); }),
              1321);
    // Even after three failed reads, selector 1 is not left open, so a later read can use it.
    EXPECT_FALSE(databases.is_open(1)) << "a failed read leaves the selector free";
}

}  // namespace
}  // namespace orby
