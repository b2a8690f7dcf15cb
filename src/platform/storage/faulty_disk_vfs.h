// The SQLite side of DiskFaults: a file system layer (an SQLite "VFS") that passes everything
// to SQLite's own one, except that each write first asks the DiskFaults and fails with
// SQLITE_FULL when told to. One is registered under a name of its own for each DatabaseService
// that asked for it, and unregistered with it, so nothing is shared between services.
#pragma once

#include "platform/storage/disk_faults.h"

#include <memory>
#include <string>

namespace orby::sqlite {

struct FaultyVfsRecord;

class FaultyDiskVfs {
public:
    explicit FaultyDiskVfs(std::shared_ptr<DiskFaults> faults);
    FaultyDiskVfs(const FaultyDiskVfs&) = delete;
    FaultyDiskVfs& operator=(const FaultyDiskVfs&) = delete;
    ~FaultyDiskVfs();

    // The name to open connections with.
    const char* name() const { return name_.c_str(); }

private:
    std::shared_ptr<DiskFaults> faults_;
    std::string name_;
    std::unique_ptr<FaultyVfsRecord> vfs_;
};

}  // namespace orby::sqlite
