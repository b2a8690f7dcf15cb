// orbytool products and compile, run as the merchant runs them: exit status, JSON and
// diagnostics for the edge cases of the product line format and the script language.
#include "support/temporary_folder.h"
#include "tools/run_orbytool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

using Outcome = orby::testing::OrbytoolOutcome;

// Each test gets a fresh temporary folder, which is also orbytool's working folder.
class OrbytoolCheckers : public ::testing::Test {
protected:
    // Runs orbytool with args, the input text written to a file whose path replaces "FILE".
    Outcome run(const std::string& args, const std::string& input) {
        const std::string file = folder / "input.txt";
        // Written in binary so code page 437 bytes and line endings reach orbytool unchanged.
        std::ofstream(file, std::ios::binary) << input;
        std::string command = args;
        // Only the first "FILE" is replaced, with the path in single quotes.
        if (auto at = command.find("FILE"); at != std::string::npos) command.replace(at, 4, "'" + file + "'");
        return orby::testing::run_orbytool(folder.path(), command);
    }

    json run_json(const std::string& args, const std::string& input, int expected_status) {
        Outcome result = run(args + " --json", input);
        EXPECT_EQ(result.status, expected_status) << args << " on: " << input << "\n" << result.err;
        // Parsing with exceptions disabled turns output that is not JSON into a discarded value,
        // so the checks below fail instead of the test throwing.
        return json::parse(result.out, nullptr, false);
    }

    orby::testing::TemporaryFolder folder;
};

// position counts from zero across the whole input, newlines included: ">A $1\n>\n" puts the fault
// at 6, the '>' of the second line.
struct FaultCase {
    std::string args;
    std::string input;
    int code;
    int position;
};

TEST_F(OrbytoolCheckers, FaultsCarryTheEditorsPosition) {
    const std::vector<FaultCase> cases = {
        {"products FILE", "Hammer $12", 3001, 0},
        {"products FILE", ">Hammer 12.50", 3002, 0},
        {"products FILE", ">Saw $x", 3004, 5},
        {"products FILE", ">" + std::string(40, 'x') + " $1", 3003, 0},
        {"products FILE", ">A $1\n>\n", 3002, 6},
        {"products FILE", ">A $ \n", 3004, 2},
        {"compile tax FILE", "", 3016, 0},
        {"compile tax FILE", "A: $ 1 B: $ 2", 3017, 0},
        {"compile tax FILE", "TAX: 6 % ON PRODUCT IN DE", 3006, 23},
        {"compile tax FILE", "B: 2 % ON A", 3011, 10},
        {"compile tax FILE", "T: 5 % ON PRODUCT IN NY; 6 % ON PRODUCT IN NEW YORK", 3009, 43},
        {"compile tax FILE", "T: 5 % PRODUCT", 3012, 7},
        {"compile tax FILE", "T: 5 %", 3013, 3},
        {"compile tax FILE", "T: 5 % ON", 3010, 7},
        {"compile tax FILE", "T: X % ON PRODUCT", 3005, 3},
        {"compile tax FILE", "T: $ 5 ON PRODUCT", 3014, 3},
        {"compile tax FILE", "T: 5 % ON PRODUCT IN NY 6 % ON PRODUCT IN NJ", 3008, 24},
        {"compile tax FILE", "T: 5 % ON PRODUCT IN ZZ", 3006, 21},
        {"compile tax FILE", "T: 5 % ON PRODUCT IN NEW YORKE", 3007, 21},
        {"compile tax FILE", "T: 5 % ON PRODUCT IN NY,, NJ", 3009, 24},
        {"compile tax FILE", "T:", 3018, 2},
        {"compile tax FILE", "5: $ 1", 3015, 0},
        {"compile tax FILE", "T: $ 1,, $ 2", 3018, 7},
        {"compile shipping FILE", "S: 4 % ON PRODUCT IN NY", 3019, 18},
    };
    for (const auto& c : cases) {
        json fault = run_json(c.args, c.input, 1);
        // ASSERT stops at the first case whose output is not a JSON object, before fields are read
        // from it.
        ASSERT_TRUE(fault.is_object()) << c.args << " on: " << c.input;
        EXPECT_EQ(fault["ok"], false);
        EXPECT_EQ(fault["code"], c.code) << c.args << " on: " << c.input;
        EXPECT_EQ(fault["position"], c.position) << c.args << " on: " << c.input;
        EXPECT_TRUE(fault["message"].is_string());
    }
}

TEST_F(OrbytoolCheckers, ProductsAsJson) {
    // line drops the '>', price is a number, and desc keeps its leading blank and any trailing
    // newline.
    json expected = {{"ok", true},
                     {"records",
                      {{{"line", "Hammer"}, {"price", 12.5}, {"desc", " Claw hammer, steel\n"}},
                       {{"line", "Saw"}, {"price", 8.0}, {"desc", " Crosscut saw"}}}}};
    EXPECT_EQ(run_json("products FILE", ">Hammer $12.50 Claw hammer, steel\n>Saw $8 Crosscut saw", 0), expected);
    // A '>' inside a description does not begin another record.
    EXPECT_EQ(run_json("products FILE", ">A $1 x>", 0)["records"].size(), 1u);
    // A record may have an empty line name.
    EXPECT_EQ(run_json("products FILE", ">$5 Widget", 0)["records"][0]["line"], "");
    // Code page 437 in the file, UTF-8 in the JSON: 0x82 is e acute.
    EXPECT_EQ(run_json("products FILE", ">Caf\x82 $3", 0)["records"][0]["line"], "Caf\xC3\xA9");
}

TEST_F(OrbytoolCheckers, StatementsAsJson) {
    // Names are upper-cased ("sales tax" becomes SALES TAX, "a" becomes the item A), a region code
    // such as "ny" lists both the full name and the code, and a statement without IN gets an empty
    // regions array.
    json tax = run_json("compile tax FILE", "A: $ 1\nsales tax: 5 % on product, 2 % ON a in ny", 0);
    json expected = {{"ok", true},
                     {"statements",
                      {{{"name", "A"},
                        {"descriptions",
                         {{{"charges", {{{"amount", 1.0}, {"kind", "dollor"}, {"base", "product"}}}},
                           {"regions", json::array()}}}}},
                       {{"name", "SALES TAX"},
                        {"descriptions",
                         {{{"charges",
                            {{{"amount", 5.0}, {"kind", "percent"}, {"base", "product"}},
                             {{"amount", 2.0}, {"kind", "percent"}, {"base", {{"item", "A"}}}}}},
                           {"regions", {"NEW YORK", "NY"}}}}}}}}};
    EXPECT_EQ(tax, expected);
    json shipping = run_json("compile shipping FILE", "SHIP: $ 5 TO ON", 0);
    // In a shipping script, the ON after TO is read as a region, Ontario, and not as the
    // preposition.
    EXPECT_EQ(shipping["statements"][0]["descriptions"][0]["regions"], json({"ONTARIO", "ON"}));
}

TEST_F(OrbytoolCheckers, DiagnosticsPointAtTheFault) {
    Outcome products = run("products FILE", ">A $1\n>B $x\n");
    EXPECT_EQ(products.status, 1);
    // Text diagnostics give input.txt:line:column with a one-based column, and the message must
    // match character for character, double blank included.
    EXPECT_NE(products.err.find("input.txt:2:5: error 3004: There is an error in the price.\n"), std::string::npos)
        << products.err;

    Outcome script = run("compile tax FILE", "A: $ 1\nT: 5 % PRODUCT");
    EXPECT_EQ(script.status, 1);
    EXPECT_NE(script.err.find("input.txt:2:8: error 3012: The preposition \"ON\"  is missing.\n"), std::string::npos)
        << script.err;

    Outcome listing = run("compile tax FILE", "T: 5 % ON PRODUCT IN NY");
    EXPECT_EQ(listing.status, 0);
    // A successful compile lists each region as its full name followed by its code in parentheses.
    EXPECT_NE(listing.out.find("NEW YORK (NY)"), std::string::npos) << listing.out;
}

TEST_F(OrbytoolCheckers, WrongUsageAndUnreadableFiles) {
    // An unknown script kind and a missing file argument are usage errors with status 2; a named
    // file that does not exist is an input fault with status 1.
    EXPECT_EQ(run("compile excise FILE", "T: $ 1").status, 2);
    EXPECT_EQ(run("products", "").status, 2);
    EXPECT_EQ(run("products '" + (folder / "missing.txt") + "'", "").status, 1);
}

}  // namespace
