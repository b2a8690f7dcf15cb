// A master copy that cannot finish: each abort shows its one message, and the target folder
// keeps exactly what it held before (the last good master copy), with no temporary file.
#include "master/master_test_support.h"

#include "platform/base/message_numbers.h"

#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orby {
namespace {

using testing::complete_sections;
using MasterFaults = testing::MasterTest;

// One faulty catalog: the section changes to make on a complete catalog, and the error numbers the
// copy must report, in order.
struct AbortCase {
    const char* what;
    std::map<std::string, std::optional<std::string>> changes;  // nothing: the section is missing
    std::vector<int> shown;
};

// When two sections are missing, only one message is expected, the one for Title. Each case is
// compared against fingerprints taken after a good copy, so any rewritten, removed or extra file
// in the folder fails it.
TEST_F(MasterFaults, EveryAbortShowsItsMessageAndLeavesTheLastGoodCopy) {
    const std::vector<AbortCase> cases = {
        {"no Title", {{"Title", std::nullopt}}, {message::no_title}},
        {"blank Title", {{"Title", " \r\n "}}, {message::no_title}},
        {"no News", {{"News", std::nullopt}}, {message::no_news}},
        {"no News nor Title", {{"News", std::nullopt}, {"Title", std::nullopt}}, {message::no_title}},
        {"no Letter Head", {{"Letter Head", std::nullopt}}, {message::no_letter_head}},
        {"blank Letter Head", {{"Letter Head", "\t"}}, {message::no_letter_head}},
        {"no Payment", {{"Payment", std::nullopt}}, {message::no_payment}},
        {"faulty Tax", {{"Tax", "Sales tax 5 % on product"}}, {message::tax_script_error}},
        {"Tax with an unknown state", {{"Tax", "Tax: 5 % on product in ZZ"}}, {message::tax_script_error}},
        {"faulty Shipping", {{"Shipping", "Shipping: $ 4.50 in NY"}}, {message::shipping_script_error}},
        {"no Categories", {{"Categories", std::nullopt}}, {message::no_categories}},
        {"blank Categories", {{"Categories", "  \r\n\r\n"}}, {message::no_categories}},
    };
    // A good copy first, so the folder holds a last good master copy (two files) that every abort
    // must leave byte for byte.
    write_catalog(complete_sections());
    ASSERT_TRUE(copier.master_copy(target_folder()));
    const auto last_good = target_files();
    ASSERT_EQ(last_good.size(), 2u);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto sections = complete_sections();
        // A value replaces the section's text; nullopt erases the key, so write_catalog never sets
        // that section at all.
        for (const auto& [key, value] : c.changes) {
            if (value) sections[key] = *value;
            else sections.erase(key);
        }
        write_catalog(sections);
        // Every abort must return false, report only its own messages, end with the wait indicator
        // hidden, close the master database and leave the folder as it was.
        EXPECT_FALSE(copier.master_copy(target_folder()));
        // The messages are compared as a whole list, so an extra or repeated message fails the
        // case as surely as a wrong one.
        EXPECT_EQ(feedback.take_errors(), c.shown);
        // waits.back() needs at least one recorded wait, so the copy must have shown its wait
        // indicator before aborting.
        EXPECT_EQ(feedback.waits.back(), "hidden");
        EXPECT_FALSE(databases.is_open(master_database)) << "no data file stays open";
        EXPECT_EQ(target_files(), last_good);
    }
}

// With no earlier copy there is nothing to keep. Because target_files lists every entry, an empty
// map also shows that no temporary file was left behind.
TEST_F(MasterFaults, AnAbortIntoAnEmptyFolderLeavesItEmpty) {
    auto sections = complete_sections();
    sections.erase("News");
    write_catalog(sections);
    EXPECT_FALSE(copier.master_copy(target_folder()));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::no_news});
    EXPECT_TRUE(target_files().empty());
}

// A folder the copy made for a Directory target goes again when the copy aborts, so the abort
// leaves the disk as it was; a folder that was there before stays, even empty.
TEST_F(MasterFaults, AnAbortRemovesTheFolderItMadeAndNoOther) {
    auto without_news = complete_sections();
    without_news.erase("News");
    // One way to break the copy, run after a good catalog and program are in place, with the
    // single message it must produce.
    struct Case {
        const char* what;
        std::function<void()> breaking;
        int shown;
    };
    const std::vector<Case> cases = {
        {"a missing section", [&] { write_catalog(without_news); }, message::no_news},
        {"a missing catalog program", [&] { std::filesystem::remove(folder / "ORBY.PRG"); }, message::dos_base + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restores the catalog and ORBY.PRG first, because the case before it may have
        // removed the program.
        write_catalog(complete_sections());
        files::write_file(folder / "ORBY.PRG", "program bytes");
        c.breaking();
        // This folder does not exist before the copy. The copy makes it for the target, so after
        // the abort it must be gone again.
        const std::string made = folder / "made";
        EXPECT_FALSE(copier.master_copy(made));
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{c.shown});
        EXPECT_FALSE(std::filesystem::exists(made));
        // The same fault aimed at the existing target folder: the folder must survive, empty.
        EXPECT_FALSE(copier.master_copy(target_folder()));
        EXPECT_EQ(feedback.take_errors(), std::vector<int>{c.shown});
        EXPECT_TRUE(std::filesystem::is_directory(target_folder()));
        EXPECT_TRUE(target_files().empty());
    }
}

// The copy makes only the last folder of the path. With its parent missing it must report
// path_not_found and create no intermediate folder.
TEST_F(MasterFaults, FolderWhoseParentIsMissingIsPathNotFound) {
    write_catalog(complete_sections());
    EXPECT_FALSE(copier.master_copy(folder / "missing/target"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::path_not_found});
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_FALSE(databases.is_open(master_database));
}

// The drive target resolves through the ORBY_DRIVE_A variable. Unset, the drive is not ready; set
// to a folder, the same call succeeds.
TEST_F(MasterFaults, DriveWithoutFolderIsNotReadyUntilItHasOne) {
    write_catalog(complete_sections());
    ::unsetenv("ORBY_DRIVE_A");
    EXPECT_FALSE(copier.master_copy(drive_a_target));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::drive_not_ready});
    // The merchant puts the disk in (sets the folder) and tries again.
    ::setenv("ORBY_DRIVE_A", target_folder().c_str(), 1);
    EXPECT_TRUE(copier.master_copy(drive_a_target));
    ::unsetenv("ORBY_DRIVE_A");
    // The failed first attempt's error was taken, so an empty list here means the retry added
    // none.
    EXPECT_TRUE(feedback.errors.empty());
    EXPECT_EQ(target_files().size(), 2u);
}

// The Title is changed and committed, so a copy that did run would differ from last_good. Only the
// missing program stops it.
TEST_F(MasterFaults, MissingCatalogProgramLeavesTheLastGoodCopy) {
    write_catalog(complete_sections());
    ASSERT_TRUE(copier.master_copy(target_folder()));
    const auto last_good = target_files();
    ASSERT_TRUE(store.set_system_value("Title", "Changed"));
    ASSERT_TRUE(store.commit_pending());
    std::filesystem::remove(folder / "ORBY.PRG");
    EXPECT_FALSE(copier.master_copy(target_folder()));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::dos_base + 2});
    EXPECT_EQ(target_files(), last_good);
}

// Files ending in .$$$ are what an interrupted copy leaves behind. A good copy must end with
// exactly the two final files, so neither leftover survives.
TEST_F(MasterFaults, TemporaryFilesOfACopyThatWasKilledAreReplaced) {
    write_catalog(complete_sections());
    files::write_file(target("SHOP.DAT.$$$"), "half a data file");
    files::write_file(target("SHOP.EXE.$$$"), "half a program");
    ASSERT_TRUE(copier.master_copy(target_folder()));
    EXPECT_TRUE(feedback.errors.empty());
    const auto written = target_files();
    EXPECT_EQ(written.size(), 2u);
    EXPECT_TRUE(written.contains("SHOP.DAT"));
}

// The fixture makes no catalog here, so there is nothing to copy.
TEST_F(MasterFaults, WithoutAnOpenCatalogNothingIsWritten) {
    EXPECT_FALSE(copier.master_copy(target_folder()));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::must_open_a_file});
    EXPECT_TRUE(target_files().empty());
}

// The target is a small tmpfs mounted in a private mount namespace of a child process: a good
// master copy fits, a large one fills it.
int fill_the_target(MasterCopy& copier, CatalogStore& store,
                    testing::RecordingFeedback& feedback, const std::string& mount_point) {
    // Failing to get a private mount namespace or the 256 KiB tmpfs returns 77, which the parent
    // turns into a skip rather than a failure. Making / recursively private keeps the tmpfs from
    // appearing in the parent's namespace.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("orby-full", mount_point.c_str(), "tmpfs", 0, "size=256k") != 0)
        return 77;
    // Codes 10 to 16 name the step that went wrong. GoogleTest assertions made in the forked child
    // would never reach the parent's report.
    if (!copier.master_copy(mount_point) || !feedback.errors.empty()) return 10;
    const auto before = files::read_file(mount_point + "/SHOP.DAT");
    // 2000 records, each with 300 bytes of padding, add at least 600,000 bytes, well beyond the
    // 256 KiB the tmpfs allows.
    for (int i = 0; i < 2000; ++i)
        if (!store.add_product_record("Tools", make_product_record("big", 1, std::string(300, 'x')))) return 11;
    if (!store.commit_pending()) return 12;
    if (copier.master_copy(mount_point)) return 13;
    if (feedback.errors != std::vector<int>{message::disk_full}) return 14;
    std::vector<std::string> names;
    // directory_iterator gives no fixed order, so the names are sorted before comparing.
    for (const auto& entry : std::filesystem::directory_iterator(mount_point)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    if (names != std::vector<std::string>{"SHOP.DAT", "SHOP.EXE"}) return 15;
    // The data file must still hold the bytes of the first, good copy.
    if (files::read_file(mount_point + "/SHOP.DAT") != before) return 16;
    return 0;
}

TEST_F(MasterFaults, FullDiskLeavesTheTargetAsItWas) {
    write_catalog(complete_sections());
    const std::string mount_point = target_folder();
    // The child works on its own copies of the fixture's objects. Its mount lives in its own
    // namespace, so the parent's target folder is untouched.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running the test framework's exit handlers a second time.
    if (child == 0) ::_exit(fill_the_target(copier, store, feedback, mount_point));
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code to read, which counts as a failure.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private tmpfs can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the return values of fill_the_target";
}

}  // namespace
}  // namespace orby
