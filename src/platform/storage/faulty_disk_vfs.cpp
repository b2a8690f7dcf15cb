// A pass-through VFS whose writes can fail as a full disk's do.
#include "faulty_disk_vfs.h"

#include "platform/base/platform_error.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>

namespace orby::sqlite {

// SQLite hands every VFS call the sqlite3_vfs it registered; ours is the first member of this
// record, so the call finds SQLite's own layer and the DiskFaults beside it.
struct FaultyVfsRecord {
    // Must stay the first member: record_of turns the sqlite3_vfs pointer that SQLite passes back
    // into this whole record by a plain cast.
    sqlite3_vfs base;
    // The default layer found at construction, which receives every call except a refused write.
    sqlite3_vfs* real;
    // Points into FaultyDiskVfs::faults_, which keeps the DiskFaults alive for as long as this
    // record is registered.
    DiskFaults* faults;
};

namespace {

// An open file of ours: SQLite's own file follows it in the same allocation.
struct FaultyFile {
    // First member, so that of can turn the sqlite3_file pointer SQLite passes back into this
    // header by a plain cast.
    sqlite3_file base;
    // Copied from the record at open, so that a write reaches its DiskFaults without going through
    // the VFS.
    DiskFaults* faults;
    // this + 1 is the first byte past the header, where szOsFile makes room for the real layer's
    // file.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FaultyFile* of(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file); }
FaultyVfsRecord* record_of(sqlite3_vfs* vfs) { return reinterpret_cast<FaultyVfsRecord*>(vfs); }
sqlite3_vfs* real_vfs(sqlite3_vfs* vfs) { return record_of(vfs)->real; }

int file_close(sqlite3_file* f) { return of(f)->real()->pMethods->xClose(of(f)->real()); }
int file_read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return of(f)->real()->pMethods->xRead(of(f)->real(), data, amount, offset);
}
int file_write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // A refused write never reaches the real file, and SQLITE_FULL is what SQLite reports as a
    // full disk. After fail_after(0), the very first page write fails here. Reads, truncates and
    // syncs are passed on without being counted.
    if (!of(f)->faults->take_write()) return SQLITE_FULL;
    return of(f)->real()->pMethods->xWrite(of(f)->real(), data, amount, offset);
}
int file_truncate(sqlite3_file* f, sqlite3_int64 size) { return of(f)->real()->pMethods->xTruncate(of(f)->real(), size); }
int file_sync(sqlite3_file* f, int flags) { return of(f)->real()->pMethods->xSync(of(f)->real(), flags); }
int file_size(sqlite3_file* f, sqlite3_int64* size) { return of(f)->real()->pMethods->xFileSize(of(f)->real(), size); }
int file_lock(sqlite3_file* f, int level) { return of(f)->real()->pMethods->xLock(of(f)->real(), level); }
int file_unlock(sqlite3_file* f, int level) { return of(f)->real()->pMethods->xUnlock(of(f)->real(), level); }
int file_check_reserved(sqlite3_file* f, int* out) {
    return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out);
}
int file_control(sqlite3_file* f, int op, void* arg) { return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg); }
int file_sector_size(sqlite3_file* f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); }
int file_characteristics(sqlite3_file* f) {
    return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real());
}

// Version 1: no shared memory and no memory mapping, which ORBY's rollback journal and
// exclusive lock never use, so every page goes through xRead and xWrite.
const sqlite3_io_methods faulty_methods = {
    1,         file_close, file_read,   file_write,        file_truncate,    file_sync,
    file_size, file_lock,  file_unlock, file_check_reserved, file_control, file_sector_size,
    file_characteristics, nullptr,    nullptr,            nullptr,           nullptr,
    nullptr,   nullptr,
};

int vfs_open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    auto* faulty = of(file);
    faulty->base.pMethods = nullptr;  // until the real file is open: SQLite then closes nothing
    faulty->faults = record_of(vfs)->faults;
    // The real layer opens into the bytes after our header, so each call on the file finds its own
    // state there.
    const int rc = real_vfs(vfs)->xOpen(real_vfs(vfs), name, faulty->real(), flags, out_flags);
    if (rc != SQLITE_OK) return rc;
    // SQLite sees our methods only after the real open succeeded, so xClose and every later call
    // reach a file that is open.
    faulty->base.pMethods = &faulty_methods;
    return SQLITE_OK;
}
// Every VFS call other than xOpen goes unchanged to the default layer, which gets its own
// sqlite3_vfs and not ours.
int vfs_delete(sqlite3_vfs* vfs, const char* name, int sync) { return real_vfs(vfs)->xDelete(real_vfs(vfs), name, sync); }
int vfs_access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return real_vfs(vfs)->xAccess(real_vfs(vfs), name, flags, out);
}
int vfs_full_pathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return real_vfs(vfs)->xFullPathname(real_vfs(vfs), name, size, out);
}
void* vfs_dl_open(sqlite3_vfs* vfs, const char* name) { return real_vfs(vfs)->xDlOpen(real_vfs(vfs), name); }
void vfs_dl_error(sqlite3_vfs* vfs, int size, char* out) { real_vfs(vfs)->xDlError(real_vfs(vfs), size, out); }
void (*vfs_dl_sym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return real_vfs(vfs)->xDlSym(real_vfs(vfs), handle, symbol);
}
void vfs_dl_close(sqlite3_vfs* vfs, void* handle) { real_vfs(vfs)->xDlClose(real_vfs(vfs), handle); }
int vfs_randomness(sqlite3_vfs* vfs, int size, char* out) { return real_vfs(vfs)->xRandomness(real_vfs(vfs), size, out); }
int vfs_sleep(sqlite3_vfs* vfs, int microseconds) { return real_vfs(vfs)->xSleep(real_vfs(vfs), microseconds); }
int vfs_current_time(sqlite3_vfs* vfs, double* out) { return real_vfs(vfs)->xCurrentTime(real_vfs(vfs), out); }
int vfs_last_error(sqlite3_vfs* vfs, int size, char* out) { return real_vfs(vfs)->xGetLastError(real_vfs(vfs), size, out); }
int vfs_current_time_int64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return real_vfs(vfs)->xCurrentTimeInt64(real_vfs(vfs), out);
}

}  // namespace

FaultyDiskVfs::FaultyDiskVfs(std::shared_ptr<DiskFaults> faults) : faults_(std::move(faults)) {
    // A null name asks SQLite for its default layer, the one a connection uses when it names none.
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    if (real == nullptr) throw PlatformError(message::internal_error, "no default file system layer");
    char name[64];
    // The object's address keeps the name apart from any other instance alive at the same time, so
    // each service registers its own layer.
    std::snprintf(name, sizeof name, "orby-faulty-disk-%p", static_cast<void*>(this));
    name_ = name;
    vfs_ = std::make_unique<FaultyVfsRecord>();
    vfs_->real = real;
    vfs_->faults = faults_.get();
    sqlite3_vfs& vfs = vfs_->base;
    // Version 2 ends at xCurrentTimeInt64, so the system-call hooks of version 3 are never looked
    // at.
    vfs.iVersion = 2;
    // Each file SQLite allocates for this layer holds a FaultyFile followed by the real layer's
    // file, the layout that real() relies on.
    vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    // Points into name_, which lives as long as the registration does.
    vfs.zName = name_.c_str();
    vfs.xOpen = vfs_open;
    vfs.xDelete = vfs_delete;
    vfs.xAccess = vfs_access;
    vfs.xFullPathname = vfs_full_pathname;
    vfs.xDlOpen = vfs_dl_open;
    vfs.xDlError = vfs_dl_error;
    vfs.xDlSym = vfs_dl_sym;
    vfs.xDlClose = vfs_dl_close;
    vfs.xRandomness = vfs_randomness;
    vfs.xSleep = vfs_sleep;
    vfs.xCurrentTime = vfs_current_time;
    vfs.xGetLastError = vfs_last_error;
    vfs.xCurrentTimeInt64 = vfs_current_time_int64;
    // The 0 registers the layer without making it the default, so only connections opened with
    // name() use it.
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK)
        throw PlatformError(message::internal_error, "cannot register " + name_);
}

// The members, vfs_ among them, are destroyed after this body runs, so SQLite stops finding the
// record before its memory is freed.
FaultyDiskVfs::~FaultyDiskVfs() { sqlite3_vfs_unregister(&vfs_->base); }

}  // namespace orby::sqlite
