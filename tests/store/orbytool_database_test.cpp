// orbytool dump, check and recover, run as a program on catalog files the store wrote.
#include "store/store_test_support.h"
#include "tools/run_orbytool.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace orby {
namespace {

using nlohmann::json;

// Runs orbytool as a program in the test folder on catalogs the fixture's store wrote.
class Orbytool : public testing::StoreTest {
protected:
    testing::OrbytoolOutcome run(const std::string& args) { return testing::run_orbytool(folder.path(), args); }

    // Wraps the full path in single quotes so that it reaches orbytool as one argument.
    std::string quoted(const std::string& name) const { return "'" + path(name) + "'"; }

    // Writes a Title holding byte 0x82 and two products, saw then Hammer, then closes the catalog
    // so that orbytool can open it.
    void make_shop() {
        ASSERT_TRUE(store.create_catalog("SHOP"));
        ASSERT_TRUE(store.set_system_value("Title", "Caf\x82 tools"));
        ASSERT_TRUE(store.add_product_record("Tools", make_product_record("saw", 9.5, " sharp")));
        ASSERT_TRUE(store.add_product_record("Tools", make_product_record("Hammer", 12, "")));
        store.close_catalog();
    }
};

// dump --json lists the SYSTEM chain before Tools and shows each record as functor and args. The
// Title bytes come out as the JSON text in the expected value.
TEST_F(Orbytool, DumpJsonNamesEveryRecordByItsKind) {
    make_shop();
    const auto result = run("dump --json " + quoted("SHOP.DBA"));
    ASSERT_EQ(result.status, 0) << result.err;
    const json dump = json::parse(result.out);
    ASSERT_EQ(dump["chains"].size(), 2u);
    EXPECT_EQ(dump["chains"][0]["name"], "SYSTEM");
    EXPECT_EQ(dump["chains"][0]["records"][0]["value"],
              json::parse(R"({"functor": "system", "args": ["Title", "Café tools"]})"));
    const json& saw = dump["chains"][1]["records"][0]["value"];
    EXPECT_EQ(saw, json::parse(R"({"functor": "r", "args": [[
        {"functor": "fs", "args": [{"functor": "line", "args": []}, "saw"]},
        {"functor": "fr", "args": [{"functor": "price", "args": []}, 9.5]},
        {"functor": "fs", "args": [{"functor": "desc", "args": []}, " sharp"]}]]})"));

    // The third tree is the Tools index. Its keys are uppercased and sorted, so HAMMER comes first
    // although saw was added first.
    ASSERT_EQ(dump["trees"].size(), 3u);
    const json& index = dump["trees"][2];
    EXPECT_EQ(index["name"], "Tools-idx");
    EXPECT_EQ(index["key_length"], 48);
    EXPECT_EQ(index["order"], 4);
    ASSERT_EQ(index["entries"].size(), 2u);
    EXPECT_EQ(index["entries"][0]["key"], "HAMMER");
    EXPECT_EQ(index["entries"][1]["key"], "SAW");
    // Each index entry's ref equals the ref of its record in the chain; saw is chain record 0 and
    // index entry 1.
    EXPECT_EQ(index["entries"][1]["ref"], dump["chains"][1]["records"][0]["ref"]);

    // The plain text dump shows the same product term in functor notation.
    const auto text = run("dump " + quoted("SHOP.DBA"));
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("r([fs(line, \"saw\"), fr(price, 9.5), fs(desc, \" sharp\")])"), std::string::npos) << text.out;
}

// A master data script stored under Tax is dumped as named statement fields rather than raw
// functors.
TEST_F(Orbytool, DumpOfAMasterDataFileShowsStatementLists) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    ASSERT_TRUE(store.create_master_data(path("SHOP.DAT")));
    const Term charge = compound(1, {Term(7.25), compound(2), compound(2, {Term("A")})});
    const Term statement = compound(1, {Term("B"), Term(TermList{compound(1, {Term(TermList{charge}), Term(TermList{"NEW YORK", "NY"})})})});
    ASSERT_TRUE(store.put_master_script("Tax", Term(TermList{statement})));
    ASSERT_TRUE(store.close_master_data());
    const auto result = run("dump --json " + quoted("SHOP.DAT"));
    ASSERT_EQ(result.status, 0) << result.err;
    const json dump = json::parse(result.out);
    EXPECT_EQ(dump["chains"][0]["name"], "Tax");
    // Shown as orbytool compile shows a script.
    EXPECT_EQ(dump["chains"][0]["records"][0]["value"], json::parse(R"([{"name": "B", "descriptions": [
        {"charges": [{"amount": 7.25, "kind": "percent", "base": {"item": "A"}}], "regions": ["NEW YORK", "NY"]}]}])"));
}

TEST_F(Orbytool, CheckAndRecoverADamagedCatalog) {
    make_shop();
    EXPECT_EQ(run("check " + quoted("SHOP.DBA")).status, 0);
    {
        ASSERT_TRUE(store.open_catalog("SHOP"));
        // 400 products of over 80 bytes, about 32000 bytes in all, spread the data over many
        // 4096-byte pages, so the middle of the file holds data.
        for (int i = 0; i < 400; ++i) ASSERT_TRUE(store.add_product_record("Tools", make_product_record("tool", 1, std::string(80, 'x'))));
        store.close_catalog();
        // Half a page in the middle of the file is overwritten.
        std::fstream file(path("SHOP.DBA"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(0, std::ios::end);
        // The offset is rounded down to a page start, then 8 is added. For a 20000-byte file:
        // 10000, then 8192, then 8200.
        file.seekp(file.tellg() / 2 / 4096 * 4096 + 8);
        file << std::string(2000, '\x33');
    }
    const auto damaged = run("check " + quoted("SHOP.DBA"));
    EXPECT_EQ(damaged.status, 1);
    // The error comes in file:line:column form with number 1317.
    EXPECT_EQ(damaged.err, path("SHOP.DBA") + ":1:1: error 1317: Database marked as invalid.\n");

    const auto recovered = run("recover " + quoted("SHOP"));
    EXPECT_EQ(recovered.status, 0) << recovered.err;
    EXPECT_EQ(run("check " + quoted("SHOP.DBA")).status, 0);
    ASSERT_TRUE(store.open_catalog("SHOP"));
    expect_invariants("Tools");

    // A text file with no database header must be reported as 1303, and recover must refuse it.
    std::ofstream(path("TEXT.DBA")) << "plain text, not a database at all, long enough for a header\n";
    const auto foreign = run("check " + quoted("TEXT.DBA"));
    EXPECT_EQ(foreign.status, 1);
    EXPECT_EQ(foreign.err, path("TEXT.DBA") + ":1:1: error 1303: Invalid database.\n");
    EXPECT_EQ(run("recover " + quoted("TEXT")).status, 1);
}

// recover accepts the catalog bare, with .DBA, or as a quoted full path. Its output starts with
// the file named in the matching form.
TEST_F(Orbytool, RecoverTakesTheCatalogWithOrWithoutItsExtensionAndFolder) {
    make_shop();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SHOP", "SHOP.DBA"}, {"SHOP.DBA", "SHOP.DBA"}, {quoted("SHOP"), path("SHOP.DBA")}, {quoted("SHOP.DBA"), path("SHOP.DBA")}};
    for (const auto& [argument, file] : cases) {
        const auto recovered = run("recover " + argument);
        EXPECT_EQ(recovered.status, 0) << argument << ": " << recovered.err;
        // rfind at position 0 checks that the output starts with the file name and ": ".
        EXPECT_EQ(recovered.out.rfind(file + ": ", 0), 0u) << argument << ": " << recovered.out;
    }
    ASSERT_TRUE(store.open_catalog("SHOP"));
    expect_invariants("Tools");
}

// A missing file or an extra argument exits with 2; --help for each subcommand exits with 0 and
// prints Usage.
TEST_F(Orbytool, WrongUsageIsExitTwoAndEverySubcommandHasHelp) {
    EXPECT_EQ(run("dump").status, 2);
    EXPECT_EQ(run("check a b").status, 2);
    for (const char* command : {"dump", "check", "recover"}) {
        const auto help = run(std::string(command) + " --help");
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.out.find("Usage"), std::string::npos) << command;
    }
}

}  // namespace
}  // namespace orby
