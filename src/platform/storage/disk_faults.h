// A disk that fails on purpose: the seam through which tests reach the error paths of writing.
//
// Put beneath a DatabaseService (DatabaseService::use_faulty_disk), it sees every write that the
// database makes to its files and journals, lets as many through as it is told, and fails
// every later one as a full disk does: the database reports 1112 "Not enough disk space.".
// Nothing in ORBY itself ever uses one; it is for tests, which hold it to arm and heal it.
#pragma once

#include <optional>

namespace orby {

class DiskFaults {
public:
    // From now on `writes` more writes succeed and every one after them fails: 0 fails the very
    // next write (a disk that is full already), 4 fails the fifth.
    void fail_after(int writes) {
        allowed_ = writes;
    }
    // Every write succeeds again.
    void heal() { allowed_.reset(); }
    bool failing() const { return allowed_ && *allowed_ <= 0; }

    // Called by the database for each write it is about to make: false when it must fail.
    bool take_write() {
        ++writes_seen_;
        if (!allowed_) return true;
        if (*allowed_ <= 0) {
            ++writes_failed_;
            return false;
        }
        --*allowed_;
        return true;
    }
    int writes_seen() const { return writes_seen_; }
    int writes_failed() const { return writes_failed_; }

private:
    std::optional<int> allowed_;
    int writes_seen_ = 0;
    int writes_failed_ = 0;
};

}  // namespace orby
