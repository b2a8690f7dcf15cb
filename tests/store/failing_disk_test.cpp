// The store's actions on a disk that fails from its Nth write on, for every N in turn: the
// failure either comes back as a shown error or passes on as PlatformError, and in both cases
// rollback_pending() leaves the category exactly as it was, invariants and all.
#include "store/store_test_support.h"

#include "platform/base/platform_error.h"
#include "platform/storage/disk_faults.h"

#include <functional>
#include <memory>

namespace orby {
namespace {

class FailingDisk : public testing::StoreTest {
protected:
    std::shared_ptr<DiskFaults> disk = std::make_shared<DiskFaults>();
    void SetUp() override {
        databases.use_faulty_disk(disk);
        ASSERT_TRUE(store.create_catalog("SHOP"));
        for (const char* line : {"saw", "Hammer", "awl", "pliers", "level", "drill"}) add("Tools", line);
        ASSERT_TRUE(store.commit_pending());
    }
};

struct Action {
    const char* name;
    std::function<bool(CatalogStore&)> run;
};

TEST_F(FailingDisk, EveryFailingWriteLeavesTheCategoryAsItWas) {
    const Action actions[] = {
        {"add", [](CatalogStore& s) { return s.add_product_record("Tools", make_product_record("vice", 2, "")).has_value(); }},
        {"replace", [](CatalogStore& s) { return s.replace_product_record("Tools", 2, make_product_record("rasp", 3, "")); }},
        {"delete", [](CatalogStore& s) { return s.delete_product_records("Tools", {0, 3}); }},
        {"sort", [](CatalogStore& s) { return s.sort_category("Tools"); }},
        {"section", [](CatalogStore& s) { return s.set_system_value("Title", "A long title"); }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        const auto before = lines("Tools");
        const auto title = store.get_system_value("Title");
        int failures = 0;
        for (int allowed = 0;; ++allowed) {
            ASSERT_LT(allowed, 1000);
            disk->fail_after(allowed);
            const int failed_before = disk->writes_failed();
            feedback.errors.clear();
            bool done = false;
            try {
                done = action.run(store) && store.commit_pending();
            } catch (const PlatformError& error) {
                EXPECT_EQ(error.number(), message::disk_full);
                store.rollback_pending();  // what the key handler does with an error let pass
            }
            disk->heal();
            if (disk->writes_failed() == failed_before) {
                EXPECT_TRUE(done);
                break;
            }
            ++failures;
            SCOPED_TRACE("the disk failed after " + std::to_string(allowed) + " writes");
            EXPECT_FALSE(done);
            EXPECT_TRUE(feedback.errors.empty() || feedback.errors == std::vector<int>{message::disk_full});
            EXPECT_EQ(lines("Tools"), before);
            EXPECT_EQ(store.get_system_value("Title"), title);
            expect_invariants("Tools");
        }
        EXPECT_GT(failures, 1);
        expect_invariants("Tools");
    }
}

}  // namespace
}  // namespace orby
