// File and directory services on POSIX: path mapping, whole-file reads and atomic writes,
// copies that keep times and modes, directory listing, and errno to ORBY numbers.
#include "platform/storage/file_services.h"

#include "platform/base/cp437.h"
#include "platform/base/platform_error.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace orby::files {
namespace {

[[noreturn]] void fail(int host_errno, const std::string& host, std::string_view action) {
    throw PlatformError(file_error_number(host_errno, host),
                        std::string(action) + " " + host + ": " + std::strerror(host_errno));
}

// Closes a descriptor on every way out of a function.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the error, which for a written file may be the disk being full.
    int close_now() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

std::string parent_of(const std::string& host) {
    const auto slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return host.substr(0, slash);
}

bool is_directory(const std::string& host) {
    struct stat info {};
    return ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Writes all of data; a short write with no errno set means the disk is full.
void write_all(int fd, std::string_view data, const std::string& host) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(errno, host, "write");
        }
        if (written == 0) throw PlatformError(message::disk_full, "write " + host + ": disk full");
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Temporary files are named ".TARGET.tmpPID_N". The writer holds an flock on its temporary
// file for as long as it writes; one nobody holds was left by a writer that was killed.
constexpr std::string_view temporary_marker = ".tmp";

bool is_temporary_name(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return false;
    const auto marker = name.rfind(temporary_marker);
    if (marker == std::string_view::npos || marker == 0) return false;
    const auto digits = name.substr(marker + temporary_marker.size());
    const auto underscore = digits.find('_');
    if (underscore == std::string_view::npos || underscore == 0 || underscore + 1 == digits.size()) return false;
    return std::all_of(digits.begin(), digits.end(), [&](char c) { return c == '_' || (c >= '0' && c <= '9'); }) &&
           std::count(digits.begin(), digits.end(), '_') == 1;
}

// A fresh temporary file beside target, created with O_EXCL so that it is ours alone and
// flocked so that no clean-up takes it from under us; the umask decides its mode as for any
// new file.
std::pair<int, std::string> create_temporary_beside(const std::string& target, mode_t mode) {
    const std::string folder = parent_of(target);
    const std::string base = target.substr(target.find_last_of('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = (folder == "." && target.find('/') == std::string::npos ? "" : folder + "/") + "." + base +
                           std::string(temporary_marker) + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {fd, name};
            // A clean-up took it between the open and the lock: leave it that one and try another name.
            ::close(fd);
            continue;
        }
        if (errno != EEXIST) fail(errno, target, "create");
    }
    fail(EEXIST, target, "create");
}

void sync_directory_of(const std::string& host) {
    const int fd = ::open(parent_of(host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // Durability of the name is best effort; the data itself is synced.
    ::fsync(fd);
    ::close(fd);
}

// Writes a temporary file beside target through fill, gives it the source's mode and times
// when given, and renames it over target, so that target is always either old or new, never
// half.
void write_atomically(const std::string& target, mode_t mode, const struct stat* times_from,
                      const std::function<void(int)>& fill, bool replace = true) {
    auto [fd_number, temporary] = create_temporary_beside(target, mode);
    Descriptor fd(fd_number);
    try {
        fill(fd.get());
        if (times_from != nullptr) {
            if (::fchmod(fd.get(), times_from->st_mode & 07777) != 0) fail(errno, target, "chmod");
            const std::array<timespec, 2> times = {times_from->st_atim, times_from->st_mtim};
            if (::futimens(fd.get(), times.data()) != 0) fail(errno, target, "set time of");
        }
        if (::fsync(fd.get()) != 0) fail(errno, target, "sync");
        if (const int error = fd.close_now(); error != 0) fail(error, target, "close");
        if (replace) {
            if (::rename(temporary.c_str(), target.c_str()) != 0) fail(errno, target, "rename onto");
        } else if (::link(temporary.c_str(), target.c_str()) != 0) {
            // link never replaces: a target that appeared meanwhile is refused, not overwritten.
            fail(errno, target, "create");
        } else {
            ::unlink(temporary.c_str());
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    sync_directory_of(target);
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Host paths come back as ORBY text where the code page can hold them; a folder name it
// cannot hold is passed on unconverted.
std::string from_host(const std::string& host) {
    auto text = cp437::from_utf8(host);
    return text ? *text : host;
}

// Everything the descriptor gives, or nothing as soon as it gives more than max_bytes.
std::optional<std::string> read_descriptor(int fd, const std::string& host, std::size_t max_bytes) {
    std::string contents;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(errno, host, "read");
        }
        if (got == 0) return contents;
        if (static_cast<std::size_t>(got) > max_bytes - contents.size()) return std::nullopt;
        contents.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

}  // namespace

int file_error_number(int host_errno, std::string_view host_path_of_file) {
    switch (host_errno) {
    case ENOENT:
        return is_directory(parent_of(std::string(host_path_of_file))) ? message::dos_base + 2
                                                                        : message::path_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return message::path_not_found;
    case EMFILE:
    case ENFILE: return message::dos_base + 4;  // too many open files
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY: return message::dos_base + 5;  // access denied
    case ENOMEM: return message::dos_base + 8;    // insufficient memory
    case EXDEV: return message::dos_base + 17;    // not the same device
    case EROFS: return message::dos_base + 19;    // write-protected disk
    case ENODEV:
    case ENXIO: return message::drive_not_ready;
    case EIO: return message::dos_base + 31;  // general failure
    case EBUSY:
    case ETXTBSY:
    case EAGAIN: return message::sharing_violation;
    case EEXIST: return message::dos_base + 80;  // file exists
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return message::disk_full;
    case EINVAL: return message::dos_base + 87;  // invalid parameter
    default: return message::dos_base + 31;
    }
}

std::string host_path(std::string_view path) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.size() >= 2 && text[1] == ':' && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
        const char letter = static_cast<char>(text[0] & ~0x20);
        const std::string variable = std::string("ORBY_DRIVE_") + letter;
        auto root = environment(variable.c_str());
        if (!root || !is_directory(*root))
            throw PlatformError(message::drive_not_ready, std::string("drive ") + letter + ": is not mapped");
        std::string rest = text.substr(2);
        while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        while (root->size() > 1 && root->back() == '/') root->pop_back();
        // The drive's folder is a host name already; only the rest is ORBY text.
        return rest.empty() ? *root : *root + "/" + cp437::to_utf8(rest);
    }
    return cp437::to_utf8(text);
}

std::string program_file() {
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length < 0) return {};
    return from_host(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

std::string program_directory() {
    if (auto home = environment("ORBY_HOME")) {
        while (home->size() > 1 && home->back() == '/') home->pop_back();
        return from_host(*home);
    }
    const std::string file = program_file();
    const auto slash = file.find_last_of('/');
    if (slash == std::string::npos) return current_directory();
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

std::string current_directory() {
    std::array<char, 4096> buffer{};
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) fail(errno, ".", "query the current directory");
    return from_host(buffer.data());
}

void set_current_directory(std::string_view path) {
    std::string host = host_path(path);
    if (host.empty()) return;
    if (::chdir(host.c_str()) != 0) fail(errno == ENOENT ? ENOTDIR : errno, host, "change to");
}

bool file_exists(std::string_view path) {
    try {
        struct stat info {};
        return ::stat(host_path(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    } catch (const PlatformError&) {
        return false;
    }
}

bool directory_exists(std::string_view path) {
    try {
        return is_directory(host_path(path));
    } catch (const PlatformError&) {
        return false;
    }
}

std::string read_file(std::string_view path) {
    const std::string host = host_path(path);
    Descriptor fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(errno, host, "open");
    return *read_descriptor(fd.get(), host, std::string().max_size());
}

std::optional<std::string> read_file_up_to(std::string_view path, std::size_t max_bytes) {
    const std::string host = host_path(path);
    Descriptor fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(errno, host, "open");
    struct stat info {};
    // A regular file says its size up front: one far too large is not read at all.
    if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > max_bytes)
        return std::nullopt;
    return read_descriptor(fd.get(), host, max_bytes);
}

void write_file(std::string_view path, std::string_view contents) {
    const std::string host = host_path(path);
    if (!is_directory(parent_of(host))) fail(ENOENT, host, "write");
    // A file that exists keeps its permission bits; a new one gets the usual ones.
    struct stat existing {};
    const bool exists = ::stat(host.c_str(), &existing) == 0;
    write_atomically(host, exists ? (existing.st_mode & 07777) : 0666, nullptr,
                     [&](int fd) { write_all(fd, contents, host); });
}

void delete_file(std::string_view path) {
    const std::string host = host_path(path);
    if (::unlink(host.c_str()) != 0) fail(errno, host, "delete");
}

void rename_file(std::string_view from, std::string_view to) {
    const std::string source = host_path(from);
    const std::string target = host_path(to);
    // RENAME_NOREPLACE refuses an existing target in the same step as the rename.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return;
    const int error = errno;
    if (error == EEXIST) throw PlatformError(message::dos_base + 5, "rename: " + target + " exists");
    if (error != EINVAL && error != ENOSYS) fail(error, error == ENOENT && ::access(source.c_str(), F_OK) == 0 ? target : source, "rename");
    // File systems without the flag: check, then rename.
    if (::access(target.c_str(), F_OK) == 0)
        throw PlatformError(message::dos_base + 5, "rename: " + target + " exists");
    if (::rename(source.c_str(), target.c_str()) != 0) fail(errno, source, "rename");
}

void link_file(std::string_view existing, std::string_view new_name) {
    const std::string source = host_path(existing);
    const std::string target = host_path(new_name);
    if (::link(source.c_str(), target.c_str()) == 0) return;
    const int error = errno;
    if (error != EPERM && error != EOPNOTSUPP) fail(error, error == EEXIST ? target : source, "link");
    // File systems without hard links: a copy serves as the second name.
    write_new_file(new_name, read_file(existing), existing);
}

void replace_file(std::string_view from, std::string_view to) {
    const std::string source = host_path(from);
    const std::string target = host_path(to);
    if (::rename(source.c_str(), target.c_str()) != 0) fail(errno, source, "rename");
    sync_directory_of(target);
}

void copy_file(std::string_view from, std::string_view to) {
    const std::string source = host_path(from);
    const std::string target = host_path(to);
    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) fail(errno, source, "open");
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) fail(errno, source, "stat");
    if (!S_ISREG(info.st_mode)) fail(EISDIR, source, "copy");
    if (!is_directory(parent_of(target))) fail(ENOENT, target, "copy to");
    write_atomically(target, 0600, &info, [&](int out) {
        // Block by block, so that a large file never has to fit in memory.
        std::array<char, 65536> block{};
        for (;;) {
            const ssize_t got = ::read(in.get(), block.data(), block.size());
            if (got < 0) {
                if (errno == EINTR) continue;
                fail(errno, source, "read");
            }
            if (got == 0) return;
            write_all(out, std::string_view(block.data(), static_cast<std::size_t>(got)), target);
        }
    });
}

void write_new_file(std::string_view path, std::string_view contents, std::string_view stamp_from) {
    const std::string host = host_path(path);
    const std::string source = host_path(stamp_from);
    // stat only: opening and closing the source would drop the locks a database holds on it.
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0) fail(errno, source, "stat");
    if (!is_directory(parent_of(host))) fail(ENOENT, host, "copy to");
    if (::access(host.c_str(), F_OK) == 0) fail(EEXIST, host, "create");
    write_atomically(host, 0600, &info, [&](int fd) { write_all(fd, contents, host); }, false);
}

void remove_leftover_temporaries(std::string_view directory) {
    const std::string host = directory.empty() ? std::string(".") : host_path(directory);
    DIR* folder = ::opendir(host.c_str());
    if (folder == nullptr) return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(folder))
        if (is_temporary_name(entry->d_name)) leftovers.emplace_back(entry->d_name);
    ::closedir(folder);
    for (const auto& name : leftovers) {
        const std::string full = host + "/" + name;
        Descriptor fd(::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat info {};
        if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // A writer at work holds its lock; a free temporary file is one a killed writer left.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(full.c_str());
    }
}

void make_directory(std::string_view path) {
    const std::string host = host_path(path);
    if (::mkdir(host.c_str(), 0777) != 0) fail(errno, host, "make directory");
}

void remove_empty_directory(std::string_view path) {
    const std::string host = host_path(path);
    // rmdir itself refuses a directory that holds anything, in one step, so nothing put there
    // between a look and the removal can be lost. A missing directory is a path not found.
    if (::rmdir(host.c_str()) == 0) return;
    const int error = errno;
    fail(error == EEXIST ? ENOTEMPTY : error == ENOENT ? ENOTDIR : error, host, "remove directory");
}

bool wildcard_match(std::string_view wildcard, std::string_view name) {
    // Greedy match with one backtrack point per "*": linear enough for file names.
    std::size_t w = 0;
    std::size_t n = 0;
    std::optional<std::size_t> star;
    std::size_t star_name = 0;
    while (n < name.size()) {
        if (w < wildcard.size() && (wildcard[w] == '?' || wildcard[w] == name[n])) {
            ++w;
            ++n;
        } else if (w < wildcard.size() && wildcard[w] == '*') {
            star = w++;
            star_name = n;
        } else if (star) {
            w = *star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    while (w < wildcard.size() && wildcard[w] == '*') ++w;
    return w == wildcard.size();
}

std::vector<std::string> list_directory(std::string_view directory, std::string_view wildcard) {
    const std::string host = directory.empty() ? std::string(".") : host_path(directory);
    DIR* folder = ::opendir(host.c_str());
    if (folder == nullptr) fail(errno == ENOENT ? ENOTDIR : errno, host, "list");
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        auto name = cp437::from_utf8(entry->d_name);
        if (!name || !wildcard_match(wildcard, *name)) continue;
        struct stat info {};
        const std::string full = host + "/" + entry->d_name;
        if (::stat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(*name);
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace orby::files
