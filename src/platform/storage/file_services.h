// File and directory services: the one door through which ORBY touches host files.
//
// Paths are ORBY text (code page 437 bytes) written the way a merchant types them: "\" and "/"
// both separate folders, and a leading drive letter ("A:\", "B:FOO") names the host folder in
// $ORBY_DRIVE_A, $ORBY_DRIVE_B, ... ($ORBY_DRIVE_<letter> for any letter). A drive whose
// variable is unset or empty, or whose folder is missing, is "Drive is not ready." (7021).
// A relative path is taken from the process's current directory. Host names are UTF-8; the
// conversion happens here and nowhere else.
//
// Every failure throws orby::PlatformError carrying ORBY's number: 7000 + the DOS error code
// that matches the host's errno (7002 file not found, 7003 path not found, 7005 access denied,
// 7032 sharing violation, ...), and 1112 when a write stores fewer bytes than asked (a full
// disk). Questions with a yes/no answer (file_exists) never throw.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orby::files {

// The host path (UTF-8) for an ORBY path: separators and drive letters resolved.
std::string host_path(std::string_view path);

// The folder holding ORBY's own files: $ORBY_HOME when set and not empty, else the folder of
// the running executable. No trailing separator.
std::string program_directory();

// The running executable's full path (what DOS gave a program as its own name).
std::string program_file();

// The process's current directory, and changing it ("A:" alone goes to the drive's root).
std::string current_directory();
void set_current_directory(std::string_view path);

// True when path names an existing regular file.
bool file_exists(std::string_view path);

// True when path names an existing directory.
bool directory_exists(std::string_view path);

// The whole contents of a file, byte for byte.
std::string read_file(std::string_view path);

// The same for a file that should be small: nothing, without reading it all, when it holds
// more than max_bytes.
std::optional<std::string> read_file_up_to(std::string_view path, std::size_t max_bytes);

// Replaces the file's contents atomically: a crash leaves either the old file or the new one,
// never a mixture. The data reaches the disk (fsync) before the file takes the name.
void write_file(std::string_view path, std::string_view contents);

void delete_file(std::string_view path);

// Renames a file; like DOS, refuses (7005) when the new name exists already.
void rename_file(std::string_view from, std::string_view to);

// A second name for an existing file (a hard link); refuses (7080) when the name exists.
void link_file(std::string_view existing, std::string_view new_name);

// Renames a file over an existing one in one atomic step (the old target is gone).
void replace_file(std::string_view from, std::string_view to);

// Copies a file, keeping its modification time and permission bits (a copied program stays
// runnable). The copy is written beside the target and renamed into place, so a failed copy
// never leaves a half-written target.
void copy_file(std::string_view from, std::string_view to);

// Writes contents as a new file at path, with the mode and times of the file stamp_from (a
// copy made through another reader). Refuses (7080) when path exists: nothing is replaced.
// Only stat touches stamp_from, so the locks a database holds on it stay in place.
void write_new_file(std::string_view path, std::string_view contents, std::string_view stamp_from);

// Removes the temporary files that a write or copy killed midway left in directory (hidden
// ".NAME.tmpPID_N" files that no writer holds). Writers at work are left alone. Never throws.
void remove_leftover_temporaries(std::string_view directory);

// Makes one directory level; the parent must exist.
void make_directory(std::string_view path);

// Removes a directory only when it holds nothing at all: one that holds anything (a file another
// program put there meanwhile) is refused (7005) and left untouched, and so is a path that is
// no directory (7003).
void remove_empty_directory(std::string_view path);

// Names of the regular files in directory ("" is the current one) that match a DOS wildcard
// ("*.DBA": "*" any run of characters, "?" one character), sorted in byte order so that the
// listing is the same on every run. Matching is case-sensitive like the host's file names:
// ORBY writes its own extensions in capitals, and a name listed here can always be opened.
std::vector<std::string> list_directory(std::string_view directory, std::string_view wildcard);

// The wildcard rule of list_directory, on its own.
bool wildcard_match(std::string_view wildcard, std::string_view name);

// ORBY's number for a host errno met while working on path (ENOENT is 7002 when the folder
// exists and 7003 when it does not).
int file_error_number(int host_errno, std::string_view host_path_of_file);

}  // namespace orby::files
