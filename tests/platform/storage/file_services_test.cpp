// File services: drive mapping, atomic writes, copies that keep time and mode, listings,
// and the numbers that host errors become.
#include "platform/storage/file_services.h"

#include "platform/base/platform_error.h"
#include "support/temporary_folder.h"

#include "support/error_number.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orby {
namespace {

using testing::error_of;

using testing::TemporaryFolder;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // The old value is kept in an optional so that a variable that was unset before the test is
    // unset again afterwards, rather than being set to an empty string. The final argument 1 lets
    // setenv overwrite a value that is already there.
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // The destructor runs when the test's scope ends, so each drive or home mapping lasts only for
    // that block.
    ~ScopedEnvironment() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is stored, so the name must outlive the object. Every caller here passes a
    // string literal.
    const char* name_;
    std::optional<std::string> old_;
};

// The drive letter may be upper or lower case, and backslashes become slashes. A bare "A:" maps to
// the mapped folder itself. An unset variable gives 7021, and so does one that names a folder that
// does not exist. A path with no drive letter only has its separators changed.
TEST(FileServices, DriveLettersMapThroughTheEnvironment) {
    TemporaryFolder drive;
    ScopedEnvironment a("ORBY_DRIVE_A", drive.path());
    ::unsetenv("ORBY_DRIVE_B");
    EXPECT_EQ(files::host_path("A:\\SHOP.DAT"), drive / "SHOP.DAT");
    EXPECT_EQ(files::host_path("a:/sub\\SHOP.DAT"), drive / "sub/SHOP.DAT");
    EXPECT_EQ(files::host_path("A:"), drive.path());
    EXPECT_EQ(error_of([] { files::host_path("B:\\SHOP.DAT"); }), 7021);
    ScopedEnvironment missing("ORBY_DRIVE_B", drive / "no-such-folder");
    EXPECT_EQ(error_of([] { files::host_path("B:\\SHOP.DAT"); }), 7021);
    EXPECT_EQ(files::host_path("dir\\name.txt"), "dir/name.txt");
}

// The trailing slash of ORBY_HOME is dropped, so "/opt/orby/" gives "/opt/orby".
TEST(FileServices, ProgramDirectoryPrefersOrbyHome) {
    {
        ScopedEnvironment home("ORBY_HOME", "/opt/orby/");
        EXPECT_EQ(files::program_directory(), "/opt/orby");
    }
    ::unsetenv("ORBY_HOME");
    const std::string file = files::program_file();
    // For a program file "/usr/bin/orby", everything before the last slash gives "/usr/bin".
    EXPECT_EQ(files::program_directory(), file.substr(0, file.find_last_of('/')));
}

TEST(FileServices, CurrentDirectoryFollowsDriveAndPath) {
    TemporaryFolder drive;
    ScopedEnvironment a("ORBY_DRIVE_A", drive.path());
    const std::string before = files::current_directory();
    std::filesystem::create_directory(drive / "WORK");
    files::set_current_directory("A:\\WORK");
    // The expected value is the canonical path, so the temporary folder's real location is what
    // current_directory must report.
    EXPECT_EQ(files::current_directory(), std::filesystem::canonical(drive / "WORK").string());
    EXPECT_EQ(error_of([] { files::set_current_directory("A:\\MISSING"); }), 7003);
    // The process-wide working directory is put back, so later tests in the same process do not
    // resolve relative paths against the temporary drive.
    files::set_current_directory(before);
    EXPECT_EQ(files::current_directory(), before);
}

TEST(FileServices, WriteReplacesWholeFileAndReadsBack) {
    TemporaryFolder folder;
    const std::string path = folder / "ORBY.CFG";
    // The first content is 10 bytes with an embedded NUL. The second is shorter, so reading back
    // exactly "second" shows the file was replaced whole and not overwritten in place.
    files::write_file(path, std::string("first\0line", 10));
    files::write_file(path, "second");
    EXPECT_EQ(files::read_file(path), "second");
    // Nothing but the file itself is left beside it.
    int entries = 0;
    // Exactly one entry means the write left no side file behind.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(error_of([&] { files::write_file(folder / "nodir/ORBY.CFG", "x"); }), 7003);
}

// The limit is set in a forked child, so the test process itself keeps its normal file-size limit.
TEST(FileServices, WriteThatCannotStoreEveryByteIs1112) {
    TemporaryFolder folder;
    // A child with a tiny file-size limit meets the same refusal a full disk gives.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // 100000 bytes is far past the 4096-byte limit, so the write cannot store every byte.
        const int number = error_of([&] { files::write_file(folder / "BIG.DAT", std::string(100000, 'x')); });
        ::_exit(number - 1000);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) + 1000, 1112);
    // A failed write must leave no partial file under the target name.
    EXPECT_FALSE(files::file_exists(folder / "BIG.DAT"));
}

// ENOENT is split on whether the parent folder exists: 7002 when it does, 7003 when it does not.
// EBUSY and ETXTBSY both give 7032.
TEST(FileServices, HostErrorsBecomeDosNumbers) {
    TemporaryFolder folder;
    struct Case {
        int host_errno;
        std::string path;
        int number;
    };
    const Case cases[] = {
        {ENOENT, folder / "missing.txt", 7002},  {ENOENT, folder / "nodir/missing.txt", 7003},
        {EACCES, folder / "x", 7005},            {EBUSY, folder / "x", 7032},
        {ETXTBSY, folder / "x", 7032},           {ENOSPC, folder / "x", 1112},
        {ENOTDIR, folder / "x", 7003},           {EROFS, folder / "x", 7019},
    };
    for (const auto& one : cases)
        EXPECT_EQ(files::file_error_number(one.host_errno, one.path), one.number) << one.host_errno << " " << one.path;
}

TEST(FileServices, MissingFilesAndFoldersAreReportedApart) {
    TemporaryFolder folder;
    EXPECT_EQ(error_of([&] { files::read_file(folder / "none.txt"); }), 7002);
    EXPECT_EQ(error_of([&] { files::read_file(folder / "none/none.txt"); }), 7003);
    EXPECT_EQ(error_of([&] { files::delete_file(folder / "none.txt"); }), 7002);
    EXPECT_FALSE(files::file_exists(folder / "none.txt"));
    // An unmapped drive letter makes file_exists return false rather than raise 7021.
    EXPECT_FALSE(files::file_exists("Q:\\none.txt"));
}

TEST(FileServices, CopyKeepsTimeAndModeAndRenameRefusesExistingTarget) {
    TemporaryFolder folder;
    const std::string program = folder / "ORBY.PRG";
    files::write_file(program, "program bytes");
    ::chmod(program.c_str(), 0755);
    // The two entries are the access time and the modification time, both set to 1000000000
    // seconds.
    const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, program.c_str(), old_times, 0);

    files::copy_file(program, folder / "SHOP.EXE");
    struct stat copy {};
    ASSERT_EQ(::stat((folder / "SHOP.EXE").c_str(), &copy), 0);
    // The mask 07777 keeps the permission bits and drops the file-type bits that st_mode also
    // holds.
    EXPECT_EQ(copy.st_mode & 07777, 0755u);
    EXPECT_EQ(copy.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(files::read_file(folder / "SHOP.EXE"), "program bytes");
    EXPECT_EQ(error_of([&] { files::copy_file(program, folder / "nodir/SHOP.EXE"); }), 7003);

    // Renaming onto an existing target is refused with 7005. replace_file below overwrites the
    // target and removes the source.
    EXPECT_EQ(error_of([&] { files::rename_file(program, folder / "SHOP.EXE"); }), 7005);
    files::rename_file(folder / "SHOP.EXE", folder / "OTHER.EXE");
    EXPECT_FALSE(files::file_exists(folder / "SHOP.EXE"));
    EXPECT_TRUE(files::file_exists(folder / "OTHER.EXE"));
    files::replace_file(folder / "OTHER.EXE", program);
    EXPECT_FALSE(files::file_exists(folder / "OTHER.EXE"));
}

TEST(FileServices, MakeDirectoryOneLevelOnly) {
    TemporaryFolder folder;
    files::make_directory(folder / "MASTER");
    EXPECT_TRUE(files::directory_exists(folder / "MASTER"));
    // An existing folder gives 7080. A missing parent gives 7003, because only one level is ever
    // made.
    EXPECT_EQ(error_of([&] { files::make_directory(folder / "MASTER"); }), 7080);
    EXPECT_EQ(error_of([&] { files::make_directory(folder / "A/B"); }), 7003);
}

TEST(FileServices, RemoveEmptyDirectoryNeverRemovesWhatAFolderHolds) {
    TemporaryFolder folder;
    files::make_directory(folder / "MASTER");
    files::write_file(folder / "MASTER/SHOP.DAT", "data");
    // A folder that still holds a file gives 7005, and that file must still read back unchanged
    // afterwards.
    EXPECT_EQ(error_of([&] { files::remove_empty_directory(folder / "MASTER"); }), 7005);
    EXPECT_EQ(files::read_file(folder / "MASTER/SHOP.DAT"), "data");
    // A path that names a file, or a folder that is already gone, gives 7003.
    EXPECT_EQ(error_of([&] { files::remove_empty_directory(folder / "MASTER/SHOP.DAT"); }), 7003);
    files::delete_file(folder / "MASTER/SHOP.DAT");
    files::remove_empty_directory(folder / "MASTER");
    EXPECT_FALSE(files::directory_exists(folder / "MASTER"));
    EXPECT_EQ(error_of([&] { files::remove_empty_directory(folder / "MASTER"); }), 7003);
}

TEST(FileServices, ListingMatchesWildcardsInByteOrder) {
    TemporaryFolder folder;
    // The directory DIR.DBA, the lower-case shop.dba and X.DBA.bak must all be left out of the
    // "*.DBA" listing. The result must list A before B even though B was written first.
    for (const char* name : {"B.DBA", "A.DBA", "shop.dba", "NOTES.TXT", "X.DBA.bak"}) files::write_file(folder / name, "");
    std::filesystem::create_directory(folder / "DIR.DBA");
    EXPECT_EQ(files::list_directory(folder.path(), "*.DBA"), (std::vector<std::string>{"A.DBA", "B.DBA"}));
    // "?.*" matches A.DBA, B.DBA and X.DBA.bak, since the star may take in further dots.
    EXPECT_EQ(files::list_directory(folder.path(), "?.*").size(), 3u);

    struct Case {
        const char* wildcard;
        const char* name;
        bool match;
    };
    // "*A*A" on BANANA needs the star to back off after an early A fails. "*.DBA" on ".DBA" lets
    // the star match nothing.
    const Case cases[] = {
        {"*.DBA", "SHOP.DBA", true}, {"*.DBA", "SHOP.DB", false}, {"*", "", true},
        {"S*P.*", "SHOP.DBA", true}, {"??", "ABC", false},        {"*A*A", "BANANA", true},
        {"*.DBA", ".DBA", true},     {"A*B*C", "AXBXXC", true},   {"A*B*C", "AXBXX", false},
    };
    for (const auto& one : cases) EXPECT_EQ(files::wildcard_match(one.wildcard, one.name), one.match) << one.wildcard << " " << one.name;
}

}  // namespace
}  // namespace orby
