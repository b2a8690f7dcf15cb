// The help sources: topics and their two entry kinds, examples kept apart, and every fault
// reported with its line.
#include "help/format/help_source.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

// One source exercises a comment line, blank lines, the @@ escape, a @file entry, two examples
// (one with an expected failure) and non-ASCII UTF-8 text.
TEST(HelpSource, TopicsTextsFilesAndExamples) {
    const auto source = parse_topic_source(
        "@# a comment\n"
        "\n"
        "@topic File\n"
        "\n"
        "Opens and closes catalogs.\n"
        "@@ is an at sign.\n"
        "\n"
        "@topic Title\n"
        "@file TITLE.HLP\n"
        "\n"
        "@topic Product Entry\n"
        "Type products:\n"
        "@example products\n"
        ">Hammer $12.50 Claw hammer\n"
        "@end\n"
        "@example products fails 3002\n"
        ">Saw 8\n"
        "@end\n"
        "Caf\xC3\xA9 \xE2\x94\x80\n",
        "menus.txt");
    // The streamed message is evaluated only when the assertion fails, so front() is never reached
    // on an empty error list.
    ASSERT_TRUE(source.errors.empty()) << source.errors.front().line << ": " << source.errors.front().message;
    ASSERT_EQ(source.topics.size(), 3u);
    EXPECT_EQ(source.topics[0].name, "File");
    // The blank line after @topic and the one before the next @topic are dropped, "@@" becomes
    // "@", and "@# a comment" adds nothing.
    EXPECT_EQ(source.topics[0].entry, (HelpEntry{HelpEntry::Kind::help_str, "Opens and closes catalogs.\n@ is an at sign.\n"}));
    EXPECT_EQ(source.topics[1].entry, (HelpEntry{HelpEntry::Kind::help_file, "TITLE.HLP"}));
    // The example lines stay in the text; the markers do not; text becomes code page 437.
    EXPECT_EQ(source.topics[2].entry.value, "Type products:\n>Hammer $12.50 Claw hammer\n>Saw 8\nCaf\x82 \xC4\n");
    // Each @example ... @end block is also collected on its own, holding just the lines between
    // the markers.
    ASSERT_EQ(source.examples.size(), 2u);
    EXPECT_EQ(source.examples[0].text, ">Hammer $12.50 Claw hammer\n");
    EXPECT_EQ(source.examples[0].fails_with, std::nullopt);
    EXPECT_EQ(source.examples[0].line, 13);
    // "fails 3002" after the kind is read as the error number the example is expected to raise.
    EXPECT_EQ(source.examples[1].fails_with, 3002);
}

TEST(HelpSource, TextFileKeepsEverythingButTheMarkup) {
    // In a whole-file text, leading and trailing blank lines go, inner indentation stays, and the
    // kind of the example comes from the word after @example.
    const auto source = parse_text_source("\n\nTAX\n@example tax\nCA 7%;\n@end\n  indented\n\n\n", "TAX.HLP");
    EXPECT_TRUE(source.errors.empty());
    EXPECT_EQ(source.text, "TAX\nCA 7%;\n  indented\n");
    ASSERT_EQ(source.examples.size(), 1u);
    EXPECT_EQ(source.examples[0].kind, HelpExampleKind::tax);
}

// A bad source, the line its first error must name, and a phrase its message must contain.
struct Fault {
    const char* source;
    int line;
    const char* says;
};

TEST(HelpSource, FaultsNameTheirLine) {
    const Fault faults[] = {
        {"loose text\n@topic A\nx\n", 1, "before the first @topic"},
        {"@topic A\n@bogus\n", 2, "unknown directive"},
        {"@topic A\nx\n@end\n", 3, "@end without @example"},
        {"@topic A\n@example products\n>A $1\n", 2, "@example without @end"},
        {"@topic A\n@example products\n>A $1\n@topic B\nx\n", 2, "@example without @end"},
        {"@topic A\n@example recipes\n>A $1\n@end\n", 2, "products, tax or shipping"},
        {"@topic A\n@example tax fails soon\nx\n@end\n", 2, "fails NNNN"},
        {"@topic A\n\n@topic B\nx\n", 1, "has no text"},
        {"@topic\nx\n", 1, "needs a name"},
        {"@topic 12345678901234567890123456789012345678901\nx\n", 1, "at most 40"},
        {"@topic A\n@file A.HLP\nmore\n", 3, "no text of its own"},
        {"@topic A\ntext\n@file A.HLP\n", 3, "only content"},
        {"@topic A\n\xE2\x82\xAC\n", 2, "code page 437"},
    };
    // Only the first error of each source is checked.
    for (const Fault& fault : faults) {
        const auto source = parse_topic_source(fault.source, "t.txt");
        ASSERT_FALSE(source.errors.empty()) << fault.source;
        EXPECT_EQ(source.errors.front().line, fault.line) << fault.source;
        EXPECT_NE(source.errors.front().message.find(fault.says), std::string::npos)
            << fault.source << " gave " << source.errors.front().message;
    }
}

}  // namespace
}  // namespace orby
