// The byte form of a stored record: a format version byte, then the term, each value led by a
// one-byte type tag. docs/record_encoding.md describes it for programs that read ORBY's files.
//
// Decoding checks every length and nesting depth, so a damaged or hostile record gives
// PlatformError 1311 rather than a crash.
#pragma once

#include "platform/storage/record_term.h"

#include <string>
#include <string_view>

namespace orby {

inline constexpr int record_format_version = 1;

std::string encode_record(const Term& term);
Term decode_record(std::string_view bytes);

}  // namespace orby
