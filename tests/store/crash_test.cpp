// Killing a process in the middle of writing a catalog, many times over: the file must open,
// pass its integrity check, and hold every action that finished and no part of any other.
#include "store/store_test_support.h"

#include <csignal>
#include <cstdlib>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace orby {
namespace {

using testing::RecordingFeedback;
using testing::TemporaryFolder;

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

}  // namespace
}  // namespace orby
