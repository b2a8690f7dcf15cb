// The help that ships: every example in the help sources passes orbytool products or orbytool
// compile (or fails with the very message the text says it gives), and orbytool make-help
// builds a help file from sources and refuses faulty ones without writing anything.
#include "help/format/help_file.h"
#include "help/format/help_source.h"
#include "support/temporary_folder.h"
#include "tools/run_orbytool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orby::testing {
namespace {

namespace fs = std::filesystem;

// The help sources are read from data/help under ORBY_SOURCE_DIR.
const fs::path help_sources = fs::path(ORBY_SOURCE_DIR) / "data" / "help";

std::vector<HelpExample> shipped_examples() {
    std::vector<HelpExample> examples;
    for (const auto& entry : fs::directory_iterator(help_sources)) {
        const std::string name = entry.path().filename().string();
        const std::string text = read_bytes(entry.path().string());
        // ".txt" files are parsed as topic sources; every other file, such as a help text file, is
        // parsed as a text source.
        const bool topics = entry.path().extension() == ".txt";
        const HelpSource source = topics ? parse_topic_source(text, name) : parse_text_source(text, name);
        // gtest evaluates the streamed message only when the check fails, so front() is reached
        // only when errors is non-empty; examples are still collected from a source with errors.
        EXPECT_TRUE(source.errors.empty()) << name << ":" << source.errors.front().line << ": " << source.errors.front().message;
        examples.insert(examples.end(), source.examples.begin(), source.examples.end());
    }
    return examples;
}

TEST(HelpSources, EveryExamplePassesTheCheckers) {
    TemporaryFolder folder;
    const auto examples = shipped_examples();
    int products = 0, scripts = 0, faults = 0;
    for (const HelpExample& example : examples) {
        const std::string where = example.file + ":" + std::to_string(example.line);
        // Every example overwrites the same file, written in binary so its bytes reach orbytool
        // unchanged.
        std::ofstream(folder / "example.txt", std::ios::binary) << example.text;
        // Product examples go to products, tax examples to compile tax, and every other kind to
        // compile shipping.
        const char* command = example.kind == HelpExampleKind::products ? "products"
                              : example.kind == HelpExampleKind::tax   ? "compile tax"
                                                                        : "compile shipping";
        const auto outcome = run_orbytool(folder.path(), std::string(command) + " example.txt");
        // An example marked as failing must exit with status 1, and its standard error must
        // contain "error" followed by the stated number.
        if (example.fails_with) {
            EXPECT_EQ(outcome.status, 1) << where;
            EXPECT_NE(outcome.err.find("error " + std::to_string(*example.fails_with)), std::string::npos)
                << where << " gave: " << outcome.err;
            ++faults;
        } else {
            EXPECT_EQ(outcome.status, 0) << where << " gave: " << outcome.err;
        }
        (example.kind == HelpExampleKind::products ? products : scripts)++;
    }
    // The manual shows both kinds of text, right and wrong.
    EXPECT_GT(products, 0);
    EXPECT_GT(scripts, 0);
    EXPECT_GT(faults, 0);
}

TEST(HelpSources, MakeHelpWritesTheHelpFileAndItsTextFiles) {
    TemporaryFolder folder;
    fs::create_directory(folder / "src");
    fs::create_directory(folder / "out");
    // a.txt gives File with text, Title pointing at TITLE.HLP, and Editing keys pointing at
    // ORBY.HPH, which is absent from src; b.txt carries a UTF-8 topic name and a box-drawing
    // character.
    std::ofstream(folder / "src/a.txt") << "@topic File\nCatalog files.\n\n@topic Title\n@file TITLE.HLP\n"
                                           "@topic Editing keys\n@file ORBY.HPH\n";
    std::ofstream(folder / "src/b.txt") << "@topic Caf\xC3\xA9\nCoffee \xE2\x94\x80\n";
    std::ofstream(folder / "src/TITLE.HLP") << "THE TITLE\n@example products\n>A $1\n@end\n";
    const auto made = run_orbytool(folder.path(), "make-help src/a.txt src/b.txt out/ORBY.HLP");
    ASSERT_EQ(made.status, 0) << made.err;

    // The @example and @end lines are removed and the example text between them is kept.
    EXPECT_EQ(read_bytes(folder / "out/TITLE.HLP"), "THE TITLE\n>A $1\n") << "markup gone";
    EXPECT_FALSE(fs::exists(folder / "out/ORBY.HPH")) << "ORBY writes the editing keys itself";
    DatabaseService databases;
    const HelpFile help = HelpFile::read(databases, 1, folder / "out/ORBY.HLP", Place::in_file);
    // Topics from both sources are listed in alphabetical order, the UTF-8 "Café" stored as its
    // code page 437 form.
    EXPECT_EQ(help.help_topics(), (std::vector<std::string>{"Caf\x82", "Editing keys", "File", "Title"}));
    // U+2500 (E2 94 80 in UTF-8) becomes the single byte 0xC4.
    EXPECT_EQ(help.entry("Caf\x82")->value, "Coffee \xC4\n") << "code page 437";
    EXPECT_EQ(help.entry("Title"), (HelpEntry{HelpEntry::Kind::help_file, "TITLE.HLP"}));

    // Built again over the old file: replaced, not refused.
    EXPECT_EQ(run_orbytool(folder.path(), "make-help src/a.txt out/ORBY.HLP").status, 0);
    // Three topics remain: b.txt's topic is gone, so the old file was replaced rather than merged.
    EXPECT_EQ(HelpFile::read(databases, 1, folder / "out/ORBY.HLP", Place::in_file).help_topics().size(), 3u);
}

TEST(HelpSources, MakeHelpRefusesFaultySourcesAndWritesNothing) {
    struct Case {
        const char* source;
        const char* says;
    };
    const Case cases[] = {
        {"@topic A\n@file MISSING.HLP\n", "src/MISSING.HLP:1:1: error: help text file MISSING.HLP is missing"},
        {"@topic A\nx\n@topic A\ny\n", "src/a.txt:3:1: error: topic A is given twice (first at src/a.txt:1)"},
        {"@topic A\n@example products\n>A $1\n", "src/a.txt:2:1: error: @example without @end"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so no output from an earlier case can satisfy the check
        // that nothing was written.
        TemporaryFolder folder;
        fs::create_directory(folder / "src");
        std::ofstream(folder / "src/a.txt") << c.source;
        const auto made = run_orbytool(folder.path(), "make-help src/a.txt ORBY.HLP");
        EXPECT_EQ(made.status, 1) << c.source;
        EXPECT_NE(made.err.find(c.says), std::string::npos) << made.err;
        EXPECT_FALSE(fs::exists(folder / "ORBY.HLP")) << c.source;
    }
    TemporaryFolder folder;
    // Wrong usage exits with 2, apart from the 1 given for faulty sources.
    EXPECT_EQ(run_orbytool(folder.path(), "make-help ORBY.HLP").status, 2) << "sources and a help file are needed";
}

}  // namespace
}  // namespace orby::testing
