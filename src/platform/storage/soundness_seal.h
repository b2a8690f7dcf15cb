// The seal of a catalog file that was sound when ORBY last closed it: a small file beside it
// ("NAME.DBA-sound") holding a fingerprint of every byte of the database as it was closed.
// Opening a file whose bytes still match its seal may skip the full checks, since nothing has
// touched it since they passed; any other change (a crash in the middle of a session, a copy
// tool, a damaged disk, an edit by another program) changes the bytes, the fingerprint no
// longer matches and the file gets the full checks. The seal is only a shortcut: a missing,
// stale or unreadable one costs a full check, never a wrong answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orby {

// A fingerprint of bytes. Every step is a bijection of the running state, so a change confined
// to one aligned 8-byte word always changes the fingerprint; other changes go unnoticed with
// a chance of about 2^-64.
std::uint64_t fingerprint(std::string_view bytes);

// Where the seal of the database file host_path lives.
std::string seal_path(const std::string& host_path);

// True when the seal of host_path exists and names exactly these bytes.
bool seal_matches(const std::string& host_path, std::string_view bytes);

// Seals host_path as holding these bytes; a seal that cannot be written is left out, which
// only costs the next opening a full check.
void write_seal(const std::string& host_path, std::string_view bytes);

// Removes the seal of host_path, if any.
void remove_seal(const std::string& host_path);

}  // namespace orby
