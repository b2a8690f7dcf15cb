// The record database on real files: chains, B+ tree order and cursors, transactions, the
// errors of opening, and damaged files.
#include "platform/storage/database.h"

#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"
#include "platform/storage/disk_faults.h"
#include "platform/storage/file_services.h"
#include "platform/storage/page_salvage.h"
#include "platform/storage/record_encoding.h"
#include "platform/storage/soundness_seal.h"
#include "support/temporary_folder.h"

#include "support/error_number.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace orby {
namespace {

using testing::error_of;

using testing::TemporaryFolder;

// Keeps only the keys, in entry order, so a tree's key sequence can be compared as a plain list.
std::vector<std::string> keys_of(const std::vector<TreeEntry>& entries) {
    std::vector<std::string> keys;
    for (const auto& entry : entries) keys.push_back(entry.key);
    return keys;
}

// Each test gets a fresh folder and service. Members are destroyed in reverse order, so db goes
// before folder.
class DatabaseTest : public ::testing::Test {
protected:
    // Builds the path of name inside the temporary folder.
    std::string file(const std::string& name) const { return folder / name; }

    TemporaryFolder folder;
    DatabaseService db;
};

TEST(RecordEncoding, RoundTripsEveryKindOfValue) {
    const Term values[] = {
        Term(0), Term(-1), Term(32767), Term(std::int64_t{-9223372036854775807LL - 1}), Term(1234.5), Term(-0.0),
        Term(""), Term(std::string("high\xff", 5)), Term(TermList{}),
        compound(3, {compound(4), Term("Hammer"), Term(TermList{Term(1), Term(2.5)})}),
    };
    // Each value must come back equal after an encode followed by a decode.
    for (const auto& value : values) EXPECT_EQ(decode_record(encode_record(value)), value);
}

TEST(RecordEncoding, StoredTextsAreNulFreeButOldOnesStillRead) {
    // A NUL inside a text is refused even when the text is an element of a list.
    EXPECT_EQ(error_of([] { encode_record(TermList{Term("ok"), Term(std::string("a\0b", 3))}); }), message::nul_in_text);
    // A file written before the rule still reads back whole.
    EXPECT_EQ(decode_record(std::string("\x01\x03\x03" "a\0b", 6)), Term(std::string("a\0b", 3)));
}

// Exact bytes are pinned here, so any change in the encoding shows up in this test.
TEST(RecordEncoding, BytesAreThoseDocumentedForOtherReaders) {
    // The example of docs/record_encoding.md, and zigzag varints around a 7-bit boundary.
    EXPECT_EQ(encode_record(compound(1, {Term("Title"), Term("Hardware")})),
              std::string("\x01\x05\x01\x02\x03\x05Title\x03\x08Hardware"));
    EXPECT_EQ(encode_record(Term(-1)), std::string("\x01\x01\x01"));
    EXPECT_EQ(encode_record(Term(64)), std::string("\x01\x01\x80\x01"));
    // The explicit length 10 keeps the embedded zero bytes, which would otherwise end the C string
    // early.
    EXPECT_EQ(encode_record(Term(1.5)), std::string("\x01\x02\x00\x00\x00\x00\x00\x00\xF8\x3F", 10));
}

TEST(RecordEncoding, DamagedBytesAreRefusedNotTrusted) {
    // A valid record; the cut-short and trailing-bytes cases are built from it.
    const std::string good = encode_record(compound(1, {Term("key"), Term("value")}));
    std::string deep(1, '\x01');
    // Each pass adds one level; the result must be refused like the other damaged inputs.
    for (int i = 0; i < 10000; ++i) deep += "\x04\x01";  // lists nested ten thousand deep
    const std::string cases[] = {
        "",                                       // nothing at all
        std::string("\x02\x01\x00", 3),           // unknown format version
        good.substr(0, good.size() - 1),          // cut short
        good + "x",                               // trailing bytes
        std::string("\x01\x09", 2),               // unknown tag
        std::string("\x01\x03\xff\xff\xff\x7f", 6),  // string longer than the record
        std::string("\x01\x05\x00\x00", 4),       // alternative 0
        deep,
    };
    // Every case must throw bad_record. The size is printed to tell which case failed.
    for (const auto& bytes : cases) EXPECT_EQ(error_of([&] { decode_record(bytes); }), message::bad_record) << bytes.size();
}

TEST_F(DatabaseTest, ChainsKeepOrderAndReferencesSurviveReplace) {
    db.create_database(2, file("SHOP.DBA"), Place::in_file);
    const auto a = db.append_record(2, "Tools", Term("hammer"));
    const auto b = db.append_record(2, "SYSTEM", Term("title"));
    const auto c = db.append_record(2, "Tools", Term("saw"));
    // Replacing keeps the reference a, which the reads below rely on.
    db.replace_record(2, a, Term("claw hammer"));
    EXPECT_EQ(db.read_record(2, a), Term("claw hammer"));
    db.delete_record(2, c);
    db.append_record(2, "Tools", Term("drill"));
    db.close_database(2);

    // Reopening shows that everything above reached the file.
    db.open_database(2, file("SHOP.DBA"), Place::in_file);
    // Chain names come in the order the chains were first used, so Tools comes before SYSTEM.
    EXPECT_EQ(db.chain_names(2), (std::vector<std::string>{"Tools", "SYSTEM"}));
    const auto tools = db.chain_records(2, "Tools");
    // The deleted saw is gone and drill, appended later, comes last, leaving two records.
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0], std::make_pair(a, Term("claw hammer")));
    EXPECT_EQ(tools[1].second, Term("drill"));
    EXPECT_EQ(db.read_record(2, b), Term("title"));
    EXPECT_TRUE(db.chain_records(2, "Nothing").empty());
    // A reference to a deleted record is rejected on read and on delete alike.
    EXPECT_EQ(error_of([&] { db.read_record(2, c); }), message::bad_reference);
    EXPECT_EQ(error_of([&] { db.delete_record(2, c); }), message::bad_reference);
}

TEST_F(DatabaseTest, TreesWalkInByteOrderWithDuplicatesInInsertionOrder) {
    db.create_database(2, file("SHOP.DBA"), Place::in_file);
    // 48 is the length to which keys are cut, as tree_statistics reports below.
    const int tree = db.create_tree(2, "Tools-idx", 48, 4);
    const std::vector<std::pair<std::string, RecordRef>> inserts = {
        {"SAW", 1}, {"10", 2}, {"2", 3}, {"HAMMER", 4}, {"\x8E" "BLE", 5}, {"HAMMER", 6}, {"", 7}, {"HAMMER", 8},
    };
    // Keys arrive out of order, with three HAMMER duplicates and an empty key.
    for (const auto& [key, ref] : inserts) db.key_insert(tree, key, ref);

    std::vector<std::pair<std::string, RecordRef>> walked;
    // key_first starts the cursor and key_next advances it until it yields nothing.
    for (auto entry = db.key_first(tree); entry; entry = db.key_next(tree)) walked.emplace_back(entry->key, entry->ref);
    // Order is by unsigned bytes: the empty key first, "10" before "2", and the 0x8E key after
    // "SAW". Equal keys keep insertion order 4, 6, 8.
    const std::vector<std::pair<std::string, RecordRef>> expected = {
        {"", 7}, {"10", 2}, {"2", 3}, {"HAMMER", 4}, {"HAMMER", 6}, {"HAMMER", 8}, {"SAW", 1}, {"\x8E" "BLE", 5},
    };
    EXPECT_EQ(walked, expected);
    // Past the end key_next gives nothing, yet key_current still holds the last entry.
    EXPECT_FALSE(db.key_next(tree));
    EXPECT_EQ(db.key_current(tree)->key, "\x8E" "BLE");
    EXPECT_EQ(keys_of(db.tree_entries(tree)).size(), 8u);

    // Search returns the first duplicate and leaves the cursor on it.
    EXPECT_EQ(db.key_search(tree, "HAMMER"), RecordRef{4});
    EXPECT_EQ(db.key_next(tree)->ref, 6);  // search positions the cursor
    // Only whole keys match; a prefix finds nothing.
    EXPECT_FALSE(db.key_search(tree, "HAMM"));
    // Deleting needs both key and reference, so only the entry with 6 goes and a second try
    // returns false. That leaves 8 - 1 = 7 keys.
    EXPECT_TRUE(db.key_delete(tree, "HAMMER", 6));
    EXPECT_FALSE(db.key_delete(tree, "HAMMER", 6));
    EXPECT_EQ(db.tree_statistics(tree).keys, 7);
    EXPECT_EQ(db.tree_statistics(tree).key_length, 48);
}

TEST_F(DatabaseTest, KeysAreCutToTheTreesKeyLength) {
    db.create_database(2, file("SHOP.DBA"), Place::in_file);
    const int tree = db.create_tree(2, "SYSTEM", 5, 4);
    db.key_insert(tree, "Letter Head", 1);
    // With key length 5, "Letter Head" is stored as "Lette".
    EXPECT_EQ(db.key_first(tree)->key, "Lette");
    EXPECT_EQ(db.key_search(tree, "Letter Head"), RecordRef{1});
    // Search keys are cut the same way, so "Letters" also finds reference 1.
    EXPECT_EQ(db.key_search(tree, "Letters"), RecordRef{1});
    // The uncut key deletes the entry because it is cut before comparison too.
    EXPECT_TRUE(db.key_delete(tree, "Letter Head", 1));
}

TEST_F(DatabaseTest, KeySearchHandsTheFoundRecordsBytesInOneStep) {
    db.create_database(2, file("SHOP.DBA"), Place::in_file);
    const int tree = db.create_tree(2, "Tools-cnt", 5, 4);
    const RecordRef saw = db.append_record(2, "Tools", Term("saw"));
    const RecordRef hammer = db.append_record(2, "Tools", Term("hammer"));
    const RecordRef gone = db.append_record(2, "Tools", Term("gone"));
    db.key_insert(tree, "0", hammer);
    db.key_insert(tree, "0", saw);  // a later duplicate: the first entry counts, as in key_search
    db.key_insert(tree, "123456", saw);
    db.key_insert(tree, "2", gone);
    // The entry for "2" stays after its record is deleted.
    db.delete_record(2, gone);

    std::string seen;
    // Keeps the bytes handed over so they can be compared with the stored encoding.
    const auto keep = [&seen](std::string_view bytes) { seen = bytes; };
    // "0" has two entries; the first one, hammer, is the one read.
    EXPECT_TRUE(db.key_search_record_bytes(tree, "0", keep));
    EXPECT_EQ(seen, encode_record(Term("hammer")));
    EXPECT_TRUE(db.key_search_record_bytes(tree, "12345", keep));  // cut to the key length
    EXPECT_EQ(seen, encode_record(Term("saw")));
    seen.clear();
    // "1" matches no stored key, so the call returns false and never calls back, leaving seen
    // empty.
    EXPECT_FALSE(db.key_search_record_bytes(tree, "1", keep));
    EXPECT_EQ(seen, "");
    // An entry whose record was deleted throws bad_reference instead of returning false.
    EXPECT_EQ(error_of([&] { db.key_search_record_bytes(tree, "2", keep); }), message::bad_reference);
}

TEST_F(DatabaseTest, TreesByNameAndTheirSelectors) {
    db.create_database(2, file("SHOP.DBA"), Place::in_file);
    const int system = db.create_tree(2, "SYSTEM", 20, 4);
    EXPECT_EQ(error_of([&] { db.open_tree(2, "Tools-cnt"); }), message::no_such_tree);
    EXPECT_EQ(error_of([&] { db.create_tree(2, "SYSTEM", 20, 4); }), message::tree_exists);
    const int count = db.create_tree(2, "Tools-cnt", 5, 4);
    db.key_insert(count, "0", 10);
    // Opening by name gives a new handle, distinct from the one create returned, over the same
    // entries.
    const int again = db.open_tree(2, "Tools-cnt");
    EXPECT_NE(again, count);
    EXPECT_EQ(db.key_search(again, "0"), RecordRef{10});
    // Deleting the tree by name invalidates every handle to it, so both again and count now throw
    // bad_tree.
    db.delete_tree(2, "Tools-cnt");
    EXPECT_EQ(error_of([&] { db.key_search(again, "0"); }), message::bad_tree);
    EXPECT_EQ(error_of([&] { db.tree_statistics(count); }), message::bad_tree);
    // A tree of the same name starts empty.
    EXPECT_EQ(db.tree_statistics(db.create_tree(2, "Tools-cnt", 5, 4)).keys, 0);
    // Closing drops only the handle. The tree stays in the database, so tree_list still counts
    // SYSTEM and Tools-cnt.
    db.close_tree(system);
    EXPECT_EQ(error_of([&] { db.close_tree(system); }), message::bad_tree);
    EXPECT_EQ(db.tree_list(2).size(), 2u);
}

TEST_F(DatabaseTest, PendingWritesCommitOrRollBackAsOneAction) {
    db.create_database(2, file("SHOP.DBA"), Place::in_file);
    const int tree = db.create_tree(2, "SYSTEM", 20, 4);
    // Commits the tree creation so the rollback below does not remove it.
    db.commit_pending();
    db.key_insert(tree, "Title", db.append_record(2, "SYSTEM", Term("kept")));
    db.commit_pending();
    db.key_insert(tree, "News", db.append_record(2, "SYSTEM", Term("undone")));
    const int lost = db.create_tree(2, "Tools-cnt", 5, 4);
    // Undoes everything since the last commit: the "undone" record, its key and the Tools-cnt
    // tree.
    db.rollback_pending();
    EXPECT_EQ(db.chain_records(2, "SYSTEM").size(), 1u);
    EXPECT_FALSE(db.key_search(tree, "News"));
    EXPECT_EQ(error_of([&] { db.key_first(lost); }), message::bad_tree);

    // commit_transaction without begin_transaction fails, and so does a second begin.
    EXPECT_EQ(error_of([&] { db.commit_transaction(2); }), message::not_in_transaction);
    db.begin_transaction(2);
    EXPECT_EQ(error_of([&] { db.begin_transaction(2); }), message::already_in_transaction);
    db.append_record(2, "SYSTEM", Term("inside"));
    db.commit_pending();  // leaves the explicit transaction open
    // The rollback discards "inside" even though commit_pending ran in between.
    db.rollback_transaction(2);
    EXPECT_EQ(db.chain_records(2, "SYSTEM").size(), 1u);
    db.begin_transaction(2);
    db.append_record(2, "SYSTEM", Term("inside"));
    // Now "inside" is kept, so the chain holds "kept" and "inside": two records.
    db.commit_transaction(2);
    // Closing is needed first, since an open file keeps other services out.
    db.close_database(2);
    {
        // An action cut short by the end of the program is not kept.
        DatabaseService ending;
        // ending is destroyed at the closing brace without committing this append.
        ending.open_database(2, file("SHOP.DBA"), Place::in_file);
        ending.append_record(2, "SYSTEM", Term("cut short"));
    }
    db.open_database(2, file("SHOP.DBA"), Place::in_file);
    // Still two records: the uncommitted append did not survive.
    EXPECT_EQ(db.chain_records(2, "SYSTEM").size(), 2u);
}

TEST_F(DatabaseTest, OpeningReportsEachFaultByItsNumber) {
    db.create_database(2, file("SHOP.DBA"), Place::in_file);
    // already_open is reported both for a file open under another selector and for a selector
    // already in use.
    EXPECT_EQ(error_of([&] { db.create_database(3, file("SHOP.DBA"), Place::in_file); }), message::already_open);
    EXPECT_EQ(error_of([&] { db.open_database(2, file("OTHER.DBA"), Place::in_file); }), message::already_open);
    EXPECT_EQ(error_of([&] { db.open_database(3, file("SHOP.DBA"), Place::in_file); }), message::already_open);
    // A file that is open cannot be deleted.
    EXPECT_EQ(error_of([&] { db.delete_database(file("SHOP.DBA"), Place::in_file); }), 7032);
    EXPECT_EQ(error_of([&] { db.open_database(3, file("NONE.DBA"), Place::in_file); }), message::cannot_open);
    // A missing folder gives a different number from a missing file.
    EXPECT_EQ(error_of([&] { db.open_database(3, file("NODIR/X.DBA"), Place::in_file); }), 7003);
    EXPECT_EQ(error_of([&] { db.create_database(3, file("NODIR/X.DBA"), Place::in_file); }), 7003);
    EXPECT_EQ(error_of([&] { db.open_database(3, file("X.DBA"), Place::in_ems); }), message::no_ems);
    // Selector 4 was never opened.
    EXPECT_EQ(error_of([&] { db.append_record(4, "SYSTEM", Term("x")); }), message::not_open);

    // Another holder of the file (a second ORBY) is kept out while it is open.
    DatabaseService other;
    // While db holds the file, the second service gets the same number that deletion got. After
    // close it opens normally.
    EXPECT_EQ(error_of([&] { other.open_database(2, file("SHOP.DBA"), Place::in_file); }), 7032);
    db.close_database(2);
    other.open_database(2, file("SHOP.DBA"), Place::in_file);
    other.close_database(2);

    std::ofstream(file("TEXT.DBA")) << "just some text, long enough to be more than a header of a database file\n";
    // A file of text and an empty file are both refused as invalid_database, and the failed opens
    // leave selector 3 free.
    EXPECT_EQ(error_of([&] { db.open_database(3, file("TEXT.DBA"), Place::in_file); }), message::invalid_database);
    std::ofstream(file("EMPTY.DBA")).flush();
    EXPECT_EQ(error_of([&] { db.open_database(3, file("EMPTY.DBA"), Place::in_file); }), message::invalid_database);
    EXPECT_FALSE(db.is_open(3));

    // Once the file is deleted, opening it is cannot_open.
    db.delete_database(file("SHOP.DBA"), Place::in_file);
    EXPECT_EQ(error_of([&] { db.open_database(3, file("SHOP.DBA"), Place::in_file); }), message::cannot_open);
}

// A reader of a distributed copy: the file is read but never written, not even on a
// write-protected medium, and two readers may share it.
TEST_F(DatabaseTest, ReadOnlyOpeningNeverChangesTheFile) {
    // The file is built and closed writably first, then made readable by its owner only.
    db.create_database(3, file("SHOP.DAT"), Place::in_file);
    const int tree = db.create_tree(3, "Tools", 5, 4);
    db.key_insert(tree, "0", db.append_record(3, "Tools", Term("hammer")));
    db.close_database(3);
    // Reads the whole file as raw bytes for the before-and-after comparison.
    const auto bytes = [&] {
        std::ifstream in(file("SHOP.DAT"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    std::filesystem::permissions(file("SHOP.DAT"), std::filesystem::perms::owner_read);

    DatabaseService second;
    db.open_database_read_only(3, file("SHOP.DAT"));
    // Two services hold the file read-only at the same time.
    second.open_database_read_only(3, file("SHOP.DAT"));
    const int reading = db.open_tree(3, "Tools");
    ASSERT_TRUE(db.key_search(reading, "0"));
    EXPECT_EQ(db.read_record(3, *db.key_search(reading, "0")), Term("hammer"));
    // The write fails; only that the error number is nonzero is checked.
    EXPECT_NE(error_of([&] { db.append_record(3, "Tools", Term("saw")); }), 0);
    // Clears whatever the failed append left pending before closing.
    db.rollback_pending();
    db.close_database(3);
    second.close_database(3);
    EXPECT_EQ(bytes(), before);
    // No journal file was created next to the database.
    EXPECT_FALSE(std::filesystem::exists(file("SHOP.DAT-journal")));

    EXPECT_EQ(error_of([&] { db.open_database_read_only(3, file("NONE.DAT")); }), message::cannot_open);
    std::ofstream(file("TEXT.DAT")) << "just some text, long enough to be more than a header of a database file\n";
    EXPECT_EQ(error_of([&] { db.open_database_read_only(3, file("TEXT.DAT")); }), message::invalid_database);
    EXPECT_FALSE(db.is_open(3));
}

TEST_F(DatabaseTest, FileCopyKeepsEveryByteAndTheSourcesLock) {
    db.create_database(2, file("SHOP.DBA"), Place::in_file);
    const int tree = db.create_tree(2, "Tools-idx", 48, 4);
    for (int i = 0; i < 50; ++i) db.key_insert(tree, "K" + std::to_string(i % 7), db.append_record(2, "Tools", Term(i)));
    // Commits so that the copy, read through its own connection, sees the records.
    db.commit_pending();
    // Open here: read through its own connection, so the lock stays.
    db.copy_database_file(file("SHOP.DBA"), file("COPY.DBA"));
    // An existing target is not overwritten.
    EXPECT_EQ(error_of([&] { db.copy_database_file(file("SHOP.DBA"), file("COPY.DBA")); }), 7080);
    DatabaseService other;
    // The source stays locked after the copy, so another service gets sharing_violation.
    EXPECT_EQ(error_of([&] { other.open_database(2, file("SHOP.DBA"), Place::in_file); }), message::sharing_violation);
    db.close_database(2);
    // After close, the copy matches the source byte for byte.
    EXPECT_EQ(files::read_file(file("COPY.DBA")), files::read_file(file("SHOP.DBA")));
    db.copy_database_file(file("SHOP.DBA"), file("AGAIN.DBA"));
    EXPECT_EQ(files::read_file(file("AGAIN.DBA")), files::read_file(file("SHOP.DBA")));
    EXPECT_EQ(error_of([&] { db.copy_database_file(file("NONE.DBA"), file("NEW.DBA")); }), 7002);
}

// Overwrites bytes of the file in the middle of its pages, as a failing disk would.
void damage(const std::string& path, std::size_t offset, std::size_t length) {
    // Opening with in together with out does not truncate the file, so only the given range
    // changes.
    std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(offset));
    // Writes length copies of one filler byte, starting at offset.
    out << std::string(length, '\xA5');
}

TEST_F(DatabaseTest, DamagedFileIsMarkedInvalidAndItsPagesStillGiveTheirRows) {
    db.create_database(2, file("SHOP.DBA"), Place::in_file);
    const int tree = db.create_tree(2, "Tools-cnt", 5, 4);
    // 2000 records of 100 bytes each, every one also keyed in the tree.
    for (int i = 0; i < 2000; ++i)
        db.key_insert(tree, std::to_string(i), db.append_record(2, "Tools", Term(std::string(100, static_cast<char>('a' + i % 26)))));
    // One long record spills over several overflow pages, which are no leaves of their own.
    db.append_record(2, "Notes", Term(std::string(20000, 'n')));
    // Kept to check that salvage returns the same references and values in chain order.
    const auto written = db.chain_records(2, "Tools");
    db.close_database(2);

    // salvage_pages works on the raw bytes without opening the database.
    const auto whole = salvage_pages(files::read_file(file("SHOP.DBA")));
    ASSERT_TRUE(whole);
    // Two chains: Tools and Notes.
    ASSERT_EQ(whole->chains.size(), 2u);
    EXPECT_EQ(whole->chains[0].name, "Tools");
    // The 2000 Tools records plus the long Notes record, which comes last.
    ASSERT_EQ(whole->records.size(), 2001u);
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(whole->records[i].ref, written[i].first);
        EXPECT_EQ(decode_record(whole->records[i].body), written[i].second);
    }
    EXPECT_EQ(decode_record(whole->records.back().body), Term(std::string(20000, 'n')));
    // Only the 2000 tree entries are found; the Notes record has no key.
    EXPECT_EQ(whole->entries.size(), 2000u);
    EXPECT_TRUE(whole->unreadable.empty());

    // Overwrites 600 bytes starting 1000 bytes into the 4096-byte block numbered 40.
    damage(file("SHOP.DBA"), 40 * 4096 + 1000, 600);
    // The check on opening finds the damage and refuses with marked_invalid, leaving selector 2
    // closed.
    EXPECT_EQ(error_of([&] { db.open_database(2, file("SHOP.DBA"), Place::in_file); }), message::marked_invalid);
    EXPECT_FALSE(db.is_open(2));
    const auto damaged = salvage_pages(files::read_file(file("SHOP.DBA")));
    ASSERT_TRUE(damaged);
    // One page of about 35 rows is lost, no more; what is kept is what was written.
    EXPECT_GT(damaged->records.size() + damaged->unreadable.size(), 1950u);
    EXPECT_LT(damaged->records.size(), 2001u);
    // Every kept record still decodes.
    for (const auto& record : damaged->records) EXPECT_NO_THROW(decode_record(record.body));

    // A file cut short keeps the rows of its whole pages; no header, nothing to read.
    EXPECT_TRUE(salvage_pages(files::read_file(file("SHOP.DBA")).substr(0, 20000)));
    // With its first 16 bytes overwritten the file is not recognised: opening is invalid_database
    // and salvage gives nothing.
    damage(file("SHOP.DBA"), 0, 16);
    EXPECT_EQ(error_of([&] { db.open_database(3, file("SHOP.DBA"), Place::in_file); }), message::invalid_database);
    EXPECT_FALSE(salvage_pages(files::read_file(file("SHOP.DBA"))));
}

// A source tree of numbered keys (with a duplicate and a key nobody asks for) and an empty
// target database, as a master copy meets them.
class KeyedCopyTest : public DatabaseTest {
protected:
    // refs 0, 1 and 2 are saw, awl and drill. The keys are 0 to saw, 1 to awl, 10 to drill, a
    // second 1 to saw and idx to drill: five entries in all, committed.
    void make_source() {
        db.create_database(2, file("SHOP.DBA"), Place::in_file);
        source = db.create_tree(2, "Tools", 5, 4);
        for (const char* name : {"saw", "awl", "drill"}) refs.push_back(db.append_record(2, "Tools", Term(name)));
        db.key_insert(source, "0", refs[0]);
        db.key_insert(source, "1", refs[1]);
        db.key_insert(source, "10", refs[2]);
        // Later entries with a key already there are never the one a search finds.
        db.key_insert(source, "1", refs[0]);
        db.key_insert(source, "idx", refs[2]);
        db.commit_pending();
    }
    void make_target() {
        db.create_database(3, file("SHOP.DAT"), Place::in_file);
        target = db.create_tree(3, "Tools", 5, 4);
    }
    // Decodes the stored record, prefixes its text and encodes it again, so a copy can be told
    // from its source.
    static std::string marked(std::string_view stored) {
        return encode_record(Term("copy of " + decode_record(stored).string()));
    }
    // Passes the stored bytes through unchanged.
    static std::string as_stored(std::string_view stored) { return std::string(stored); }

    int source = 0;
    int target = 0;
    std::vector<RecordRef> refs;
};

TEST_F(KeyedCopyTest, CopiesEachKeysFirstRecordInTheGivenOrder) {
    make_source();
    make_target();
    // Records are appended in key order: 10 gives drill, 1 gives awl (its first entry, not saw),
    // and 0 gives saw.
    ASSERT_TRUE(db.copy_keyed_records(source, {"10", "1", "0"}, target, "Tools", marked));
    db.close_database(3);

    // Reopening after close shows the copy reached the file.
    db.open_database(3, file("SHOP.DAT"), Place::in_file);
    const auto chain = db.chain_records(3, "Tools");
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0].second, Term("copy of drill"));
    EXPECT_EQ(chain[1].second, Term("copy of awl"));
    EXPECT_EQ(chain[2].second, Term("copy of saw"));
    const auto entries = db.tree_entries(db.open_tree(3, "Tools"));
    // The target tree sorts its keys as any tree does, whatever order they were copied in.
    ASSERT_EQ(keys_of(entries), (std::vector<std::string>{"0", "1", "10"}));
    // Each entry points at the copy made for its key: 0 at the third record, 10 at the first.
    EXPECT_EQ(entries[0].ref, chain[2].first);
    EXPECT_EQ(entries[1].ref, chain[1].first);
    EXPECT_EQ(entries[2].ref, chain[0].first);
    // The source is read, never changed.
    EXPECT_EQ(db.tree_statistics(source).keys, 5);
    EXPECT_EQ(db.read_record(2, refs[0]), Term("saw"));
}

TEST_F(KeyedCopyTest, GivesTheReferencesAndTreeOrderOfWritingOneByOne) {
    make_source();
    // Two targets that already hold records and entries, one of them deleted, so that the next
    // reference comes from the sequence and not from the largest one left.
    const auto prepare = [&](int selector, const std::string& name) {
        db.create_database(selector, file(name), Place::in_file);
        const int tree = db.create_tree(selector, "Tools", 5, 4);
        db.key_insert(tree, "1", db.append_record(selector, "SYSTEM", Term("title")));
        db.delete_record(selector, db.append_record(selector, "Tools", Term("gone")));
        return tree;
    };
    const int copied = prepare(3, "COPY.DAT");
    const int written = prepare(4, "ONE.DAT");
    // 1 appears twice, so it is copied twice.
    const std::vector<std::string> keys{"10", "1", "0", "1"};
    ASSERT_TRUE(db.copy_keyed_records(source, keys, copied, "Tools", marked));
    // Does by hand what the copy does: find each key's first record, transform it, append it and
    // key it.
    for (const auto& key : keys) {
        RecordRef found = 0;
        db.key_search_record_bytes(source, key, [&](std::string_view bytes) {
            found = db.append_record(4, "Tools", decode_record(marked(bytes)));
        });
        db.key_insert(written, key, found);
    }
    // Appending and keying once more afterwards checks that both targets continue the same
    // sequence of references.
    db.append_record(3, "Tools", Term("after"));
    db.append_record(4, "Tools", Term("after"));
    db.key_insert(copied, "2", 99);
    db.key_insert(written, "2", 99);

    // The same references, and the same tree order, equal keys included; entry numbers are
    // the tree's own business.
    const auto keys_and_refs = [&](int tree) {
        std::vector<std::pair<std::string, RecordRef>> pairs;
        for (const auto& entry : db.tree_entries(tree)) pairs.emplace_back(entry.key, entry.ref);
        return pairs;
    };
    EXPECT_EQ(db.chain_names(3), db.chain_names(4));
    EXPECT_EQ(db.chain_records(3, "Tools"), db.chain_records(4, "Tools"));
    EXPECT_EQ(keys_and_refs(copied), keys_and_refs(written));
    // One prepared entry, four copied and one added make six.
    EXPECT_EQ(db.tree_entries(copied).size(), 6u);
}

TEST_F(KeyedCopyTest, NoKeysOrAMissingKeyWriteNoRecord) {
    make_source();
    make_target();
    // An empty key list succeeds and writes nothing.
    EXPECT_TRUE(db.copy_keyed_records(source, {}, target, "Tools", marked));
    // Key 2 is absent, so the call returns false, and not even the record for 10, which comes
    // before it, is kept.
    EXPECT_FALSE(db.copy_keyed_records(source, {"10", "2", "1", "0"}, target, "Tools", marked));
    EXPECT_TRUE(db.chain_records(3, "Tools").empty());
    EXPECT_EQ(db.tree_statistics(target).keys, 0);
}

TEST_F(KeyedCopyTest, ARefusedRecordFailsTheCopyUnlessAKeyIsMissing) {
    make_source();
    make_target();
    const auto refuse_the_awl = [](std::string_view stored) {
        if (decode_record(stored) == Term("awl")) throw PlatformError(message::bad_record, "not a tool");
        return std::string(stored);
    };
    // Key 2 is missing, so false is returned and no exception escapes, even though key 1 leads to
    // the refused awl.
    EXPECT_FALSE(db.copy_keyed_records(source, {"1", "2"}, target, "Tools", refuse_the_awl));
    // With every key present, the transform's exception reaches the caller.
    EXPECT_EQ(error_of([&] { db.copy_keyed_records(source, {"10", "1", "0"}, target, "Tools", refuse_the_awl); }),
              message::bad_record);
    // Neither call wrote anything.
    EXPECT_TRUE(db.chain_records(3, "Tools").empty());
    EXPECT_EQ(db.tree_statistics(target).keys, 0);
}

TEST_F(KeyedCopyTest, AnEntryWithoutItsRecordIsABadReference) {
    make_source();
    // Deletes drill while its entry under 10 stays.
    db.delete_record(2, refs[2]);
    make_target();
    EXPECT_EQ(error_of([&] { db.copy_keyed_records(source, {"10"}, target, "Tools", marked); }), message::bad_reference);
}

TEST_F(KeyedCopyTest, AFailingDiskMidCopyLeavesNothingCommitted) {
    auto disk = std::make_shared<DiskFaults>();
    // The faulty disk is installed before the databases are made, so every later write goes
    // through it.
    db.use_faulty_disk(disk);
    db.create_database(2, file("SHOP.DBA"), Place::in_file);
    source = db.create_tree(2, "Tools", 5, 4);
    std::vector<std::string> keys;
    // Enough bytes that the copy spills pages to the disk before its commit.
    const std::string description(400, 'x');
    // 4000 records of about 404 bytes, inserted from 3999 down to 0, and keys follows that order.
    for (int number = 3999; number >= 0; --number) {
        db.key_insert(source, std::to_string(number), db.append_record(2, "Tools", Term(description + std::to_string(number))));
        keys.push_back(std::to_string(number));
    }
    db.commit_pending();
    make_target();
    // Commits the empty target so each round starts from it.
    db.commit_pending();

    // Before the journal, inside it, and part way through the file's own pages.
    for (int allowed : {0, 3, 50, 200}) {
        SCOPED_TRACE("the disk failed after " + std::to_string(allowed) + " writes");
        // After this many writes succeed, further writes fail.
        disk->fail_after(allowed);
        const int failed_before = disk->writes_failed();
        // The copy and its commit together must fail with disk_full.
        EXPECT_EQ(error_of([&] {
                      db.copy_keyed_records(source, keys, target, "Tools", as_stored);
                      db.commit_pending();
                  }),
                  message::disk_full);
        // Rollback and then heal give the next round a usable start; the target must still be
        // empty.
        db.rollback_pending();
        disk->heal();
        // Confirms that writes really failed in this round.
        EXPECT_GT(disk->writes_failed(), failed_before);
        EXPECT_TRUE(db.chain_records(3, "Tools").empty());
        EXPECT_EQ(db.tree_statistics(target).keys, 0);
    }
    // Reopening shows nothing reached the file either.
    db.close_database(3);
    db.open_database(3, file("SHOP.DAT"), Place::in_file);
    EXPECT_TRUE(db.chain_records(3, "Tools").empty());
    EXPECT_EQ(db.tree_statistics(db.open_tree(3, "Tools")).keys, 0);
}

TEST_F(DatabaseTest, ASealSparesTheCheckOnlyForTheExactBytesItWasWrittenFor) {
    // Adds count 100-byte records under a new tree named after count.
    auto fill = [&](int selector, int count) {
        const int tree = db.create_tree(selector, "Tools-cnt" + std::to_string(count), 5, 4);
        for (int i = 0; i < count; ++i) db.key_insert(tree, std::to_string(i), db.append_record(selector, "Tools", Term(std::string(100, 'a'))));
    };
    // Never vouched for: no seal, the full check.
    db.create_database(2, file("SHOP.DBA"), Place::in_file);
    fill(2, 2000);
    db.close_database(2);
    EXPECT_FALSE(files::file_exists(file("SHOP.DBA-sound")));
    // false means there was no seal, so the full check ran. The database is still open, hence the
    // close after seal_when_closed.
    EXPECT_FALSE(db.open_database_sealed(2, file("SHOP.DBA"), Place::in_file));
    // Asks for a seal to be written at the next close.
    db.seal_when_closed(2);
    db.close_database(2);
    // true means the seal matches the file, so the check is skipped.
    EXPECT_TRUE(db.open_database_sealed(2, file("SHOP.DBA"), Place::in_file));
    db.close_database(2);
    // Opened without vouching and left unchanged: the seal still holds.
    EXPECT_TRUE(db.open_database_sealed(2, file("SHOP.DBA"), Place::in_file));
    db.close_database(2);

    // Changed by a writer that did not vouch for it: the seal no longer matches.
    db.open_database(2, file("SHOP.DBA"), Place::in_file);
    fill(2, 3);
    db.close_database(2);
    // false: the seal was written for the earlier bytes.
    EXPECT_FALSE(db.open_database_sealed(2, file("SHOP.DBA"), Place::in_file));
    db.seal_when_closed(2);
    db.close_database(2);

    // Damaged on disk after a sealed close: the full check runs and finds it.
    damage(file("SHOP.DBA"), 20 * 4096 + 1000, 600);
    EXPECT_EQ(error_of([&] { db.open_database_sealed(2, file("SHOP.DBA"), Place::in_file); }), message::marked_invalid);
    EXPECT_FALSE(db.is_open(2));

    // Deleting the file takes its seal along.
    std::filesystem::remove(file("SHOP.DBA"));
    db.create_database(3, file("NEW.DBA"), Place::in_file);
    db.seal_when_closed(3);
    db.close_database(3);
    ASSERT_TRUE(files::file_exists(file("NEW.DBA-sound")));
    // delete_database removes the "-sound" file along with the database.
    db.delete_database(file("NEW.DBA"), Place::in_file);
    EXPECT_FALSE(files::file_exists(file("NEW.DBA-sound")));
}

TEST(SoundnessSeal, AnyChangeOfOneByteChangesTheFingerprint) {
    std::string bytes(4096 + 13, '\0');
    // i * 7 cut to a char gives bytes that vary from one position to the next.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    const auto original = fingerprint(bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string changed = bytes;
        // Flips the lowest bit of one byte per round, for each of the 4109 positions.
        changed[i] = static_cast<char>(changed[i] ^ 0x01);
        // ASSERT stops at the first miss instead of reporting thousands.
        ASSERT_NE(fingerprint(changed), original) << "byte " << i;
    }
    // Dropping the last byte or adding a zero byte also changes the fingerprint.
    EXPECT_NE(fingerprint(bytes.substr(0, bytes.size() - 1)), original);
    EXPECT_NE(fingerprint(bytes + '\0'), original);
}

}  // namespace
}  // namespace orby
