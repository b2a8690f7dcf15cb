// ORBY in a real terminal on a disk with no free space at all: a tmpfs mounted in a private
// mount namespace and filled up, with ORBY's program directory on it. F10 on typed products is
// refused whole with "Not enough disk space.", and ORBY goes on: once space is freed, the same
// F10 stores every product.
#include "support/temporary_folder.h"
#include "tmux_session.h"

#include "platform/storage/database.h"
#include "store/catalog_store.h"
#include "store/recording_feedback.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace orby::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

bool shows(const Lines& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The products of Tools in a copy of the catalog as it stands on the disk.
int products_in_copy(const std::string& file, const std::string& folder) {
    const std::string copy = folder + "/COPY.DBA";
    fs::remove(copy);
    fs::copy_file(file, copy);
    DatabaseService databases;
    RecordingFeedback feedback;
    CatalogStore store(databases, feedback, folder);
    if (!store.open_catalog("COPY")) return -1;
    const auto last = store.last_record_number("Tools");
    const int count = last ? *last + 1 : -1;
    store.close_catalog();
    return count;
}

TEST(FullDiskInATerminal, F10IsRefusedWholeAndOrbyGoesOn) {
    const char* built = std::getenv("ORBY_PROGRAM_DIR");
    ASSERT_NE(built, nullptr);
    if (!TmuxSession::available()) GTEST_SKIP() << "no tmux";
    if (std::system("unshare -m --propagation private true 2>/dev/null") != 0)
        GTEST_SKIP() << "no private mount namespace can be made here";

    TemporaryFolder folder;
    // The catalog, made beforehand: SHOP with the category Tools and one product.
    {
        DatabaseService databases;
        RecordingFeedback feedback;
        CatalogStore store(databases, feedback, folder.path());
        store.set_file_location(Place::in_file);
        ASSERT_TRUE(store.create_catalog("SHOP"));
        ASSERT_TRUE(store.set_system_value("Categories", "Tools"));
        ASSERT_TRUE(store.add_product_record("Tools", make_product_record("Old", 1, " kept")));
        ASSERT_TRUE(store.commit_pending());
        store.close_catalog();
    }
    const std::string disk = folder / "disk";
    fs::create_directory(disk);
    // In its own mount namespace the shell mounts a small tmpfs, puts the catalog, the
    // layouts and the help on it, fills it to the last byte, and runs ORBY there. Its process
    // id is left outside, so that the test can reach the disk through /proc/PID/root.
    std::ofstream(folder / "run.sh")
        << "mount -t tmpfs -o size=1m orby-full '" << disk << "' || exit 1\n"
        << "cp '" << folder.path() << "/SHOP.DBA' '" << built << "'/*.CFG '" << built << "'/*.HLP '" << disk << "/'\n"
        << "dd if=/dev/zero of='" << disk << "/filler' bs=4096 2>/dev/null\n"
        << "dd if=/dev/zero of='" << disk << "/filler2' bs=1 2>/dev/null\n"
        << "echo $$ > '" << folder.path() << "/orby.pid'\n"
        << "ORBY_HOME='" << disk << "' exec '" << built << "/orby'\n";

    TmuxSession tmux("xterm-256color", 80, 25);
    tmux.type("unshare -m --propagation private sh '" + folder / "run.sh" + "'; echo ORBY-EXIT=$?");
    tmux.press({"Enter"});
    ASSERT_TRUE(tmux.wait_until([](const Lines& lines) { return shows(lines, "Active File :"); })) << tmux.dump();
    std::string pid;
    std::ifstream(folder / "orby.pid") >> pid;
    ASSERT_FALSE(pid.empty());
    const std::string on_disk = "/proc/" + pid + "/root" + disk;
    ASSERT_TRUE(fs::exists(on_disk + "/filler")) << "the disk is not ORBY's";

    tmux.press({"F", "P"});
    ASSERT_TRUE(tmux.wait_until([](const Lines& lines) { return shows(lines, "SHOP"); })) << tmux.dump();
    tmux.press({"Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux.press({"Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    tmux.press({"C", "P"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux.press({"Enter"});  // Tools
    ASSERT_TRUE(tmux.wait_until([](const Lines& lines) { return shows(lines, "F10:Accept"); })) << tmux.dump();
    tmux.type(">Hammer $12 Claw hammer");
    tmux.press({"Enter"});
    tmux.type(">Saw $8 Crosscut saw");
    tmux.press({"F10"});
    ASSERT_TRUE(tmux.wait_until([](const Lines& lines) { return shows(lines, "Not enough disk space."); }))
        << tmux.dump();
    EXPECT_EQ(products_in_copy(on_disk + "/SHOP.DBA", folder.path()), 1);  // nothing of the key is kept

    // OK, space is freed, and the same text goes in with F10.
    tmux.press({"Enter"});
    fs::remove(on_disk + "/filler");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux.press({"F10"});
    bool stored = false;
    for (int i = 0; i < 100 && !stored; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = products_in_copy(on_disk + "/SHOP.DBA", folder.path()) == 3;
    }
    EXPECT_TRUE(stored) << tmux.dump();
    for (int i = 0; i < 4; ++i) {  // the editor, the category list, the Catalog menu
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tmux.press({"Escape"});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    tmux.press({"Q", "Enter"});
    EXPECT_TRUE(tmux.wait_until([](const Lines& lines) { return shows(lines, "ORBY-EXIT=0"); })) << tmux.dump();
}

}  // namespace
}  // namespace orby::testing
