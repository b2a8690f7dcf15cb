// The script compiler: statement lists of good scripts, and the first fault of bad ones.
#include "scripts/script_compiler.h"

#include "scripts/region_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orby {

// gtest finds this overload by argument-dependent lookup in namespace orby, so a failed comparison
// of faults prints the message number and offset instead of raw bytes.
void PrintTo(const TextFault& error, std::ostream* out) {
    *out << "error " << error.message << " at " << error.position;
}

namespace {

// Picks the compiler entry point for a case; as the cases show, tax scripts list regions after
// "IN" and shipping scripts list them after "TO".
enum class Script { tax, shipping };

// The compiler is taken by reference so that the caller can take the faults this call recorded
// once it returns.
std::optional<StatementList> compile(ScriptCompiler& compiler, Script script, std::string_view text) {
    return script == Script::tax ? compiler.compile_tax_script(text) : compiler.compile_shipping_script(text);
}

// An empty base is what "ON PRODUCT" compiles to, and it is what every dollar charge carries;
// percent_of names an earlier statement as the base, so "1 % ON STATE TAX" gives percent_of(1,
// "STATE TAX").
Charge percent(double amount) { return {amount, ChargeKind::percent, {}}; }
Charge percent_of(double amount, std::string_view item) {
    return {amount, ChargeKind::percent, {ChargeBase::Kind::item, item}};
}
Charge dollars(double amount) { return {amount, ChargeKind::dollor, {}}; }

// An expected statement list written out as nested lists; regions as the data file stores
// them, full name then code.
struct DescriptionLiteral {
    std::vector<Charge> charges;
    // Flat pairs, each full name followed by its code, so {"NEW YORK", "NY", "NEW JERSEY", "NJ"}
    // holds two regions.
    std::vector<std::string_view> regions;
};
struct StatementLiteral {
    std::string_view name;
    std::vector<DescriptionLiteral> descriptions;
};

// Replays the literal through add_statement, add_description, add_charge and add_region, each of
// which attaches to the latest statement or description, so the nesting of the literal becomes the
// grouping that equality compares; in each description the charges go in before the regions.
StatementList list_of(const std::vector<StatementLiteral>& literals) {
    StatementList list;
    for (const auto& statement : literals) {
        list.add_statement(statement.name);
        for (const auto& description : statement.descriptions) {
            list.add_description();
            for (const Charge& charge : description.charges) list.add_charge(charge);
            // Steps two at a time and stops while a full pair remains, so four entries give the
            // pairs at 0 and 2, and an odd trailing entry is never read.
            for (std::size_t i = 0; i + 1 < description.regions.size(); i += 2)
                list.add_region({.code = description.regions[i + 1], .name = description.regions[i]});
        }
    }
    return list;
}

struct GoodCase {
    Script script;
    std::string text;
    std::vector<StatementLiteral> statements;
};

TEST(ScriptCompiler, ScriptsThatCompile) {
    // Names are upper-cased and their inner blanks collapsed. A region given by code or by full
    // name is stored as both. ";" starts a new description, "," separates charges or regions, and
    // ";;" yields an empty description. A region repeated within one description, or across
    // statements, is kept.
    const std::vector<GoodCase> cases = {
        {Script::tax, "sales tax: 5 % on product in ny",
         {{"SALES TAX", {{{percent(5)}, {"NEW YORK", "NY"}}}}}},
        {Script::tax,
         "STATE TAX: 6 % ON PRODUCT IN NEW YORK, NJ; 7.25 % ON PRODUCT IN CA\n"
         "COUNTY TAX: 1 % ON STATE TAX IN NY",
         {{"STATE TAX",
           {{{percent(6)}, {"NEW YORK", "NY", "NEW JERSEY", "NJ"}}, {{percent(7.25)}, {"CALIFORNIA", "CA"}}}},
          {"COUNTY TAX", {{{percent_of(1, "STATE TAX")}, {"NEW YORK", "NY"}}}}}},
        {Script::shipping, "SHIPPING: $ 4.50 TO NY, NJ, CT; $ 7 TO CALIFORNIA",
         {{"SHIPPING",
           {{{dollars(4.5)}, {"NEW YORK", "NY", "NEW JERSEY", "NJ", "CONNECTICUT", "CT"}},
            {{dollars(7)}, {"CALIFORNIA", "CA"}}}}}},
        // Line breaks are blanks; a statement runs on over lines without ":".
        {Script::tax, "T: 5 %\nON PRODUCT", {{"T", {{{percent(5)}, {}}}}}},
        {Script::tax, "NOTE\nMORE\nT: $ 1", {{"NOTE MORE T", {{{dollars(1)}, {}}}}}},
        {Script::tax, "A: $ 1\nB: $ 2", {{"A", {{{dollars(1)}, {}}}}, {"B", {{{dollars(2)}, {}}}}}},
        {Script::tax, "STATE   TAX: $ 1", {{"STATE TAX", {{{dollars(1)}, {}}}}}},
        {Script::tax, "T: 5%ON PRODUCT,$7", {{"T", {{{percent(5), dollars(7)}, {}}}}}},
        {Script::tax, "T: 1E-2 % ON PRODUCT", {{"T", {{{percent(0.01)}, {}}}}}},
        {Script::tax, "TAX: 6 % ON PRODUCT IN NEW  YORK", {{"TAX", {{{percent(6)}, {"NEW YORK", "NY"}}}}}},
        {Script::tax, "T: $ 1 IN DA, district of columbia, wisconson, colorodo",
         {{"T",
           {{{dollars(1)},
             {"DELAWARE", "DA", "DISTRICT OF COLUMBIA", "DC", "WISCONSON", "WI", "COLORODO", "CO"}}}}}},
        {Script::shipping, "SHIP: $ 5 TO ON", {{"SHIP", {{{dollars(5)}, {"ONTARIO", "ON"}}}}}},
        {Script::tax, "T: 6 % ON PRODUCT IN IN", {{"T", {{{percent(6)}, {"INDIANA", "IN"}}}}}},
        {Script::tax, "A: $ 1\nB: 2 % ON A", {{"A", {{{dollars(1)}, {}}}}, {"B", {{{percent_of(2, "A")}, {}}}}}},
        {Script::tax, "T: $ 1;; $ 2 IN NY",
         {{"T", {{{dollars(1)}, {}}, {{}, {}}, {{dollars(2)}, {"NEW YORK", "NY"}}}}}},
        {Script::tax, "T: 5 % ON PRODUCT IN NY, NY",
         {{"T", {{{percent(5)}, {"NEW YORK", "NY", "NEW YORK", "NY"}}}}}},
        {Script::tax, "T: 5 % ON PRODUCT IN NY\nU: 5 % ON PRODUCT IN NY",
         {{"T", {{{percent(5)}, {"NEW YORK", "NY"}}}}, {"U", {{{percent(5)}, {"NEW YORK", "NY"}}}}}},
        {Script::tax, "T: IN NY", {{"T", {{{}, {"NEW YORK", "NY"}}}}}},
        {Script::tax, "T: $ 1 IN", {{"T", {{{dollars(1)}, {}}}}}},
        // Text after the last separator that holds no token adds nothing.
        {Script::tax, "T: $ 1, ; \n", {{"T", {{{dollars(1)}, {}}}}}},
        {Script::tax, "T: $ 1 IN NY, \t", {{"T", {{{dollars(1)}, {"NEW YORK", "NY"}}}}}},
        // Accented letters are upper-cased too: e acute becomes E acute.
        {Script::tax, "t\x82: $ 1", {{"T\x90", {{{dollars(1)}, {}}}}}},
    };
    // Each case gets a new compiler, so a name defined in one case cannot be referred to from
    // another.
    for (const auto& c : cases) {
        ScriptCompiler compiler;
        auto statements = compile(compiler, c.script, c.text);
        // gtest evaluates the streamed message only when the assertion fails, so on success this
        // take never runs and the check below is the first to read the fault queue.
        ASSERT_TRUE(statements) << "script: " << c.text << " error " << compiler.take_script_error()->message;
        EXPECT_EQ(*statements, list_of(c.statements)) << "script: " << c.text;
        EXPECT_FALSE(compiler.take_script_error()) << "script: " << c.text;
    }
}

// The text of a fault case marks its position with "^", which is removed before compiling.
struct FaultCase {
    Script script;
    // Contains exactly one "^" where the fault is reported; the marker is removed before
    // compiling.
    std::string marked_text;
    int message;
};

TEST(ScriptCompiler, FirstFaultAndItsPosition) {
    // Positions are offsets in the unmarked text; in "TAX: 6 % ON PRODUCT IN ^DE" the marker sits
    // at index 23, the "D". A region of several words is reported at its first word. A fault at
    // the very end is reported at the text length. A region repeated in a later description of the
    // same statement is a fault.
    const std::vector<FaultCase> cases = {
        {Script::tax, "^", 3016},
        {Script::tax, "^  \n\t", 3016},
        {Script::tax, "^A: $ 1 B: $ 2", 3017},
        {Script::tax, "^A: 5: $\nB: $ 1", 3017},
        // Two ":" on a later line make an empty statement at that line.
        {Script::tax, "A: $ 1\n^B: $ 2 C: $ 3", 3016},
        {Script::tax, "TAX: 6 % ON PRODUCT IN ^DE", 3006},
        {Script::tax, "TAX: 6 % ON PRODUCT IN ^KS", 3006},
        {Script::tax, "T: 5 % ON PRODUCT IN ^ZZ", 3006},
        {Script::tax, "T: $ 1 IN ^N1", 3006},
        {Script::tax, "TAX: 6 % ON PRODUCT IN ^COLORADO", 3007},
        {Script::tax, "TAX: 6 % ON PRODUCT IN ^WISCONSIN", 3007},
        {Script::tax, "T: 5 % ON PRODUCT IN ^NEW YORKE", 3007},
        {Script::tax, "T: 5 % ON PRODUCT IN NY ^6 % ON PRODUCT IN NJ", 3008},
        {Script::tax, "T: $ 1 IN NY ^%", 3008},
        {Script::tax, "T: 5 % ON PRODUCT IN NY; 6 % ON PRODUCT IN ^NEW YORK", 3009},
        {Script::tax, "T: $ 1 IN NEW YORK; $ 2 IN NJ,  ^NY", 3009},
        {Script::tax, "T: 5 % ON PRODUCT IN NY,^, NJ", 3009},
        {Script::tax, "T: $ 1 IN ^, NJ", 3009},
        {Script::tax, "T: 5 % ^ON", 3010},
        {Script::tax, "B: 2 % ON ^A", 3011},
        {Script::tax, "A: 2 % ON ^A", 3011},
        {Script::tax, "A: $ 1\nB: 2 % ON ^A B", 3011},
        {Script::tax, "T: 5 % ^PRODUCT", 3012},
        {Script::tax, "T: ^5 %", 3013},
        {Script::tax, "T: ^$ 5 ON PRODUCT", 3014},
        {Script::tax, "T: ^5", 3014},
        {Script::tax, "^5: $ 1", 3015},
        {Script::tax, "^: $ 1", 3015},
        {Script::tax, "A: $ 1\n^$B: $ 2", 3015},
        {Script::tax, "T:^", 3018},
        {Script::tax, "T:^ \n ", 3018},
        {Script::tax, "T: 5 % ON PRODUCT ^X", 3019},
        // In a shipping script "IN" is an ordinary word.
        {Script::shipping, "T: 4 % ON PRODUCT ^IN NY", 3019},
        {Script::tax, "T: ^X % ON PRODUCT", 3005},
        {Script::tax, "T: ^1E999 % ON PRODUCT", 3005},
        {Script::tax, "T: ^$ X", 3005},
        // An empty charge: a number or "$" was expected where the cursor is put.
        {Script::tax, "T: $ 1,^, $ 2", 3018},
        {Script::tax, "T: ^, $ 2", 3018},
        {Script::tax, "T: $ 1, \n^, $ 2", 3018},
    };
    for (const auto& c : cases) {
        std::string text = c.marked_text;
        // After the erase, this index is the offset of the character that followed the marker, or
        // the text length when the marker came last.
        std::size_t position = text.find('^');
        // Without a marker, find returns npos, and the erase below would throw std::out_of_range.
        ASSERT_NE(position, std::string::npos) << c.marked_text;
        text.erase(position, 1);

        ScriptCompiler compiler;
        EXPECT_FALSE(compile(compiler, c.script, text)) << "script: " << c.marked_text;
        EXPECT_EQ(compiler.take_script_error(), (TextFault{c.message, position})) << "script: " << c.marked_text;
    }
}

// One unknown region records two faults at offset 26, the "Z" after the comma and two blanks;
// take_script_error returns them oldest first and then returns nothing.
TEST(ScriptCompiler, AFailedRegionAlsoRecordsARepeatedRegion) {
    ScriptCompiler compiler;
    EXPECT_FALSE(compiler.compile_tax_script("T: 5 % ON PRODUCT IN NY,  ZZ"));
    EXPECT_EQ(compiler.take_script_error(), (TextFault{3006, 26}));
    EXPECT_EQ(compiler.take_script_error(), (TextFault{3009, 26}));
    EXPECT_FALSE(compiler.take_script_error());
}

// The fault left by the first compilation is gone once the second one starts, even though nothing
// took it.
TEST(ScriptCompiler, EachCompilationStartsAfresh) {
    ScriptCompiler compiler;
    EXPECT_FALSE(compiler.compile_tax_script("T: 5 %"));
    ASSERT_TRUE(compiler.compile_tax_script("A: $ 1"));
    EXPECT_FALSE(compiler.take_script_error());
    // Names defined by an earlier compilation are forgotten.
    EXPECT_FALSE(compiler.compile_tax_script("B: 2 % ON A"));
    // Offset 10 is the "A" of "B: 2 % ON A"; "A" is unknown again in this compilation.
    EXPECT_EQ(compiler.take_script_error(), (TextFault{3011, 10}));
}

// Every row must round-trip through both lookups, so a code or a name that appeared on two rows
// with different partners would fail here.
TEST(RegionTable, HoldsTheRegionsAsMerchantsWroteThem) {
    EXPECT_EQ(region_table().size(), 65u);
    for (const Region& region : region_table()) {
        EXPECT_EQ(region.code.size(), 2u);
        EXPECT_EQ(find_region_by_code(region.code)->name, region.name);
        EXPECT_EQ(find_region_by_name(region.name)->code, region.code);
    }
    EXPECT_EQ(find_region_by_code("KA")->name, "KANSAS");
    EXPECT_EQ(find_region_by_code("PQ")->name, "QUEBEC");
    EXPECT_EQ(find_region_by_name("YUKON TERRITORY")->code, "YT");
    // Only the codes the table stores are found, so these four are absent even though KA and PQ
    // above resolve.
    for (std::string_view missing : {"DE", "KS", "NF", "QC"}) EXPECT_FALSE(find_region_by_code(missing)) << missing;
    // Name lookup matches the stored text exactly, so a doubled blank or lower case is not found.
    for (std::string_view missing : {"COLORADO", "WISCONSIN", "NEW  YORK", "new york"}) {
        EXPECT_FALSE(find_region_by_name(missing)) << missing;
    }
}

}  // namespace
}  // namespace orby
