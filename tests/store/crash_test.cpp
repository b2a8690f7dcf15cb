// Killing a process in the middle of writing a catalog, many times over: the file must open,
// pass its integrity check, and hold every action that finished and no part of any other.
#include "store/store_test_support.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orby {
namespace {

using testing::RecordingFeedback;

constexpr int products_per_action = 40;

// The writer: opens the catalog and runs actions until it is killed. Each action adds a batch
// of products, deletes a batch, sorts or unsorts, and records the product count in the "Count"
// section; after each commit it reports the count through the pipe.
[[noreturn]] void write_until_killed(const std::string& folder, int report) {
    DatabaseService databases;
    RecordingFeedback feedback;
    CatalogStore store(databases, feedback, folder);
    if (!store.open_catalog("SHOP")) ::_exit(3);
    int count = store.last_record_number("Tools").value_or(-1) + 1;
    for (int action = 0;; ++action) {
        if (action % 6 == 3) {
            store.sort_category("Tools");
        } else if (action % 6 == 4) {
            store.unsort_category("Tools");
        } else if (action % 6 == 5 && count >= 2 * products_per_action) {
            std::vector<std::int16_t> numbers;
            for (int i = 0; i < products_per_action; ++i) numbers.push_back(static_cast<std::int16_t>(i * 2));
            store.delete_product_records("Tools", numbers);
            count -= products_per_action;
        } else {
            for (int i = 0; i < products_per_action; ++i)
                store.add_product_record("Tools", make_product_record("item " + std::to_string((count + i) * 7919 % 1000), 1, std::string(200, 'd')));
            count += products_per_action;
        }
        store.set_system_value("Count", std::to_string(count));
        if (!store.commit_pending()) ::_exit(4);
        if (::write(report, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) ::_exit(5);
        if (count > 20000) ::_exit(0);  // never reached in the time a child is given
    }
}

class Crash : public testing::StoreTest {};

TEST_F(Crash, KilledWritersLeaveWholeActionsOnly) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    store.close_catalog();
    std::mt19937 random(20261212);
    int finished_before = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe_ends[0]);
            write_until_killed(folder.path(), pipe_ends[1]);
        }
        ::close(pipe_ends[1]);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(2000, 60000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself with " << WEXITSTATUS(status);
        int reported = finished_before;
        int count = 0;
        while (::read(pipe_ends[0], &count, sizeof count) == static_cast<ssize_t>(sizeof count)) reported = count;
        ::close(pipe_ends[0]);

        // Opening runs the integrity check; a failure here is 1317.
        ASSERT_TRUE(store.open_catalog("SHOP")) << ::testing::PrintToString(feedback.errors);
        const int stored = store.last_record_number("Tools").value_or(-2) + 1;
        EXPECT_EQ(stored % products_per_action, 0);
        // Every reported action is there; at most the one in flight was committed unreported.
        EXPECT_LE(std::abs(stored - reported), products_per_action);
        EXPECT_EQ(store.get_system_value("Count").value_or(stored == 0 ? "0" : "none"), std::to_string(stored));
        expect_invariants("Tools");
        store.close_catalog();
        finished_before = stored;
    }
    EXPECT_GT(finished_before, 0);
}

// A disk that fills up in the middle of a large action: the action is refused as a whole with
// "Not enough disk space." and the file keeps every earlier action. The disk is a small tmpfs
// mounted in a private mount namespace of a child process, so nothing outside it sees it.
int fill_the_disk(const std::string& mount_point) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("orby-full", mount_point.c_str(), "tmpfs", 0, "size=256k") != 0)
        return 77;
    {
        DatabaseService databases;
        RecordingFeedback shown;
        CatalogStore writer(databases, shown, mount_point);
        if (!writer.create_catalog("SHOP")) return 10;
        for (int i = 0; i < 10; ++i) writer.add_product_record("Tools", make_product_record("before", 1, ""));
        if (!writer.commit_pending()) return 11;
        bool added = true;
        for (int i = 0; i < 2000 && added; ++i)
            added = writer.add_product_record("Tools", make_product_record("after", 1, std::string(300, 'x'))).has_value();
        if (added) added = writer.commit_pending();
        if (added) return 12;
        if (shown.errors != std::vector<int>{1112}) return 13;
        writer.close_catalog();
    }
    DatabaseService databases;
    RecordingFeedback shown;
    CatalogStore reader(databases, shown, mount_point);
    if (!reader.open_catalog("SHOP")) return 14;
    if (reader.last_record_number("Tools") != 9) return 15;
    if (databases.chain_references(catalog_database, "Tools").size() != 10) return 16;
    const auto trees = reader.category_trees("Tools");
    if (!trees || databases.tree_statistics(trees->record_number_tree).keys != 10) return 17;
    return 0;
}

TEST_F(Crash, FullDiskRefusesTheWholeActionAndKeepsTheFileSound) {
    const std::string mount_point = path("disk");
    std::filesystem::create_directory(mount_point);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(fill_the_disk(mount_point));
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private tmpfs can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the return values of fill_the_disk";
}

}  // namespace
}  // namespace orby
