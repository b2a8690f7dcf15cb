// What keeps a merchant's catalog files whole when another ORBY works in the same folder,
// when names are not names, when the host refuses access, and after a copy killed midway.
#include "store/store_test_support.h"
#include "support/other_process.h"
#include "tools/run_orbytool.h"

#include "platform/base/message_numbers.h"
#include "platform/base/message_table.h"
#include "platform/storage/file_services.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>

namespace orby {
namespace {

using testing::StoreTest;

// Fixture over StoreTest with two helpers: make, which puts a catalog on disk, and folder_entries,
// which snapshots the test folder.
class Safety : public StoreTest {
protected:
    // Creates the catalog, adds one line to Tools and closes it again, so each test starts from a
    // catalog file that no store has open.
    void make(const std::string& name, const std::string& line) {
        ASSERT_TRUE(store.create_catalog(name));
        add("Tools", line);
        store.close_catalog();
    }

    // Plain file names in the test folder, sorted so that two snapshots compare equal whatever
    // order the directory lists them in. The tests use it to show that a refused command created
    // nothing and to count .tmp leftovers.
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// While a child process holds SHOP.DBA open, delete, copy and recover must each fail with exactly
// one sharing_violation, make no COPY.DBA and leave the file's bytes unchanged.
TEST_F(Safety, ACatalogOpenInAnotherProcessIsNeitherDeletedCopiedNorRecovered) {
    make("SHOP", "hammer");
    const std::string before = files::read_file(path("SHOP.DBA"));
    {
        testing::HoldingProcess other([&] {
            auto* second = new DatabaseService;  // lives until the child ends
            second->open_database(catalog_database, path("SHOP.DBA"), Place::in_file);
        });
        // The refusals below only show something if the child really opened the file, so this is
        // checked first.
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(store.delete_catalog("SHOP"));
        // take_errors hands back the recorded errors and clears them, so each command is checked
        // for its own single error.
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::sharing_violation});
        EXPECT_FALSE(store.copy_catalog("SHOP", "COPY"));
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::sharing_violation});
        EXPECT_FALSE(store.recover_catalog("SHOP"));
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::sharing_violation});
        EXPECT_FALSE(files::file_exists(path("COPY.DBA")));
        EXPECT_EQ(files::read_file(path("SHOP.DBA")), before);
    }
    // Once the other ORBY has let go, the same commands work.
    EXPECT_TRUE(store.copy_catalog("SHOP", "COPY"));
    // COPY was made above, so deleting SHOP here leaves COPY.DBA in place.
    EXPECT_TRUE(store.delete_catalog("SHOP"));
    EXPECT_FALSE(files::file_exists(path("SHOP.DBA")));
    // The take_errors calls drained everything earlier, so this shows that the commands after
    // release reported nothing.
    EXPECT_TRUE(feedback.errors.empty());
}

// The store copies the catalog it has open. An outside orbytool check of SHOP.DBA must still be
// refused, while the copy checks clean and the store can still add and commit.
TEST_F(Safety, CopyingTheOpenCatalogKeepsOtherProcessesOut) {
    make("SHOP", "hammer");
    ASSERT_TRUE(store.open_catalog("SHOP"));
    ASSERT_TRUE(store.copy_catalog("SHOP", "COPY"));
    // A plain read of the file, once closed, would have dropped this process's lock on it.
    const auto outside = testing::run_orbytool(folder.path(), "check SHOP.DBA");
    // Status 1 with error 7032 shows that this process still holds its lock on SHOP.DBA after the
    // copy.
    EXPECT_EQ(outside.status, 1);
    EXPECT_NE(outside.err.find("error 7032"), std::string::npos) << outside.err;
    EXPECT_EQ(testing::run_orbytool(folder.path(), "check COPY.DBA").status, 0);
    // Number 1 follows hammer's 0, so the catalog stayed open and whole through the copy.
    EXPECT_EQ(add("Tools", "saw"), 1);
    EXPECT_TRUE(store.commit_pending());
}

// A refused create, whether the name exists or is unusable, neither closes nor switches the open
// catalog. The active name and the name shown both stay BANANA.
TEST_F(Safety, ARefusedCreateLeavesTheOpenCatalogOpen) {
    make("BANANA", "peel");
    ASSERT_TRUE(store.open_catalog("BANANA"));
    EXPECT_FALSE(store.create_catalog("BANANA"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::file_exists});
    EXPECT_EQ(store.active_catalog(), "BANANA");
    EXPECT_EQ(feedback.catalog_name, "BANANA");
    // Number 1 follows peel's 0, so the refused create did not empty or recreate the catalog.
    EXPECT_EQ(add("Tools", "split"), 1);
    EXPECT_TRUE(store.commit_pending());
    // ".x" does not exist, so this refusal comes from the name's form alone.
    EXPECT_FALSE(store.create_catalog(".x"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::unusable_name});
    EXPECT_EQ(store.active_catalog(), "BANANA");
}

// Copying onto a name that exists is refused with file_exists, and the target's bytes are left as
// they were.
TEST_F(Safety, CopyNeverReplacesAnExistingCatalog) {
    make("SHOP", "hammer");
    make("OLD", "chisel");
    const std::string before = files::read_file(path("OLD.DBA"));
    EXPECT_FALSE(store.copy_catalog("SHOP", "OLD"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::file_exists});
    EXPECT_EQ(files::read_file(path("OLD.DBA")), before);
    ASSERT_TRUE(store.open_catalog("OLD"));
    EXPECT_FALSE(store.copy_catalog("SHOP", "OLD"));  // open or not
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::file_exists});
    // OLD is the open catalog here, and its Tools still holds only chisel.
    EXPECT_EQ(lines("Tools"), std::vector<std::string>{"chisel"});
}

// Each name is refused by both create and copy with unusable_name, and the open catalog stays
// active. The test folder and its parent must hold the same entries afterwards.
TEST_F(Safety, NamesThatAreNotNamesAreRefusedWithNothingCreated) {
    make("SHOP", "hammer");
    ASSERT_TRUE(store.open_catalog("SHOP"));
    const auto before = folder_entries();
    // The parent folder is counted too, because a name such as "../evil" would land there.
    const auto parent_before = std::distance(std::filesystem::directory_iterator(std::filesystem::path(folder.path()).parent_path()),
                                             std::filesystem::directory_iterator());
    for (const std::string& name : std::vector<std::string>{"", ".", ".DBA", ".hidden", "v1.2", "../evil", "a/b", "a\\b", "A:X", "tab\there", "two\nlines",
                                   std::string("nul\0x", 5), "del\x7F"}) {
        SCOPED_TRACE("name [" + name + "]");
        EXPECT_FALSE(store.create_catalog(name));
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::unusable_name});
        EXPECT_FALSE(store.copy_catalog("SHOP", name));
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::unusable_name});
        EXPECT_EQ(store.active_catalog(), "SHOP");
    }
    EXPECT_EQ(folder_entries(), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(folder.path()).parent_path()),
                            std::filesystem::directory_iterator()),
              parent_before);
    // The refusal text names the dot in quotes.
    EXPECT_NE(message_text(message::unusable_name).find("\".\""), std::string::npos);

    // Every other name is kept exactly as typed, and listed so that it opens again.
    for (const std::string& name : std::vector<std::string>{"$shop", "caf\x82", "a b", "-x", "SHOP~1"}) {
        SCOPED_TRACE("name [" + name + "]");
        // Each accepted name, SHOP included, must come back once from catalog_names.
        EXPECT_TRUE(store.create_catalog(name));
    }
    // Names are listed one per line in byte order: '$' (0x24) and '-' (0x2D) come before
    // uppercase, "SHOP" comes before "SHOP~1" as its prefix, and lowercase and byte 0x82 come
    // last.
    EXPECT_EQ(store.catalog_names(), "$shop\n-x\nSHOP\nSHOP~1\na b\ncaf\x82\n");
    EXPECT_TRUE(feedback.errors.empty());
}

// Category names that are empty or hold a newline or tab are refused with unusable_name. A NUL in
// a product text or a system value is refused with nul_in_text.
TEST_F(Safety, CategoryNamesAndTextsStayWhatTheFileModelHolds) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    for (const std::string& category : std::vector<std::string>{"", "two\nlines", "tab\t"}) {
        EXPECT_FALSE(store.add_product_record(category, make_product_record("saw", 1, "")));
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::unusable_name});
    }
    EXPECT_FALSE(store.add_product_record("Tools", make_product_record("saw", 1, std::string("a\0b", 3))));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::nul_in_text});
    EXPECT_FALSE(store.set_system_value("Title", std::string("a\0b", 3)));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::nul_in_text});
    ASSERT_TRUE(store.commit_pending());
    // The empty chain list shows that none of the refused calls, not even the Title value, created
    // a chain.
    EXPECT_EQ(databases.chain_names(catalog_database), std::vector<std::string>{});
    // The refused product left no trace; the category takes products again from number 0.
    EXPECT_EQ(add("Tools", "saw"), 0);
    expect_invariants("Tools");
}

// With SHOP.DBA at mode 0, a store in another process must get exactly one error, access_denied,
// from open. The child returns 1 to 3 to tell the failure causes apart.
TEST_F(Safety, ACatalogTheMerchantMayNotReadIsAccessDenied) {
    make("SHOP", "hammer");
    ASSERT_EQ(::chmod(path("SHOP.DBA").c_str(), 0), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    // The super-user reads every file: the check runs as nobody when the tests run as root.
    const int shown = testing::in_other_process([&] {
        // If dropping to that user fails, the child returns 1 and the test fails rather than
        // passing as root.
        if (::geteuid() == 0 && ::setuid(65534) != 0) return 1;
        testing::RecordingFeedback own;
        // The child has its own store and feedback over the fixture's databases object as forked.
        CatalogStore other(databases, own, folder.path());
        if (other.open_catalog("SHOP") || own.errors.size() != 1) return 2;
        return own.errors[0] == message::access_denied ? 0 : 3;
    });
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(message_text(message::access_denied), "Access denied.");
}

// Listing catalogs removes a stale copy temp file. It keeps one that another process holds under
// an exclusive flock, and files such as .profile that do not follow the temp name pattern.
TEST_F(Safety, TemporaryFilesLeftByAKilledCopyAreRemovedNextTime) {
    make("SHOP", "hammer");
    const std::string leftover = path(".COPY.DBA.tmp4242_0");
    const std::string at_work = path(".OTHER.DBA.tmp4343_1");
    files::write_file(leftover, std::string(70000, 'x'));
    files::write_file(at_work, "being written");
    files::write_file(path(".profile"), "not ours");
    testing::HoldingProcess writer([&] {
        const int fd = ::open(at_work.c_str(), O_RDWR);
        // LOCK_NB makes the child fail at once, rather than wait, if it cannot take the lock.
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) throw std::runtime_error("no lock");
    });
    ASSERT_TRUE(writer.holding());
    // Called only for its side effect of clearing leftovers; the list itself is ignored.
    store.catalog_names();
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(at_work));  // another ORBY's copy at work
    EXPECT_TRUE(std::filesystem::exists(path(".profile")));
    EXPECT_TRUE(files::file_exists(path("SHOP.DBA")));
}

TEST_F(Safety, ACopyKilledMidwayLeavesNothingAfterTheNextCommand) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    // 2000 products of over 200 bytes each make a copy last long enough for a kill to land inside
    // it.
    for (int i = 0; i < 2000; ++i) add("Tools", "tool " + std::to_string(i) + std::string(200, 'x'));
    ASSERT_TRUE(store.commit_pending());
    store.close_catalog();
    auto leftovers = [&] {
        int found = 0;
        // Counts any entry with ".tmp" anywhere in its name.
        for (const auto& name : folder_entries()) found += name.find(".tmp") != std::string::npos ? 1 : 0;
        return found;
    };
    // kill -9 at moments that move a little each time, until one lands in the middle of a copy.
    for (int attempt = 0; attempt < 200 && leftovers() == 0; ++attempt) {
        // The loop stops at the first leftover or after 200 attempts.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves its endless loop into test code; only the kill ends it.
        if (child == 0) {
            testing::RecordingFeedback own;
            DatabaseService mine;
            // The child uses its own DatabaseService, not the fixture's.
            CatalogStore other(mine, own, folder.path());
            for (;;) {
                other.copy_catalog("SHOP", "COPY");
                other.delete_catalog("COPY");
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + 700 * attempt % 15000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    // Fails outright rather than passing when no leftover was ever made.
    ASSERT_GT(leftovers(), 0) << "no kill landed inside a copy";
    // The "next command": listing catalogs must sweep away the leftover.
    store.catalog_names();
    EXPECT_EQ(leftovers(), 0);
    EXPECT_TRUE(files::file_exists(path("SHOP.DBA")));
}

}  // namespace
}  // namespace orby
