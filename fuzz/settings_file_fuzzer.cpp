// Fuzz target: any bytes as ORBY.CFG. Reading must keep a prefix of well-formed records, and
// what it keeps must survive being written and read again unchanged.
#include "platform/storage/record_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto records = orby::parse_records(text);
    if (orby::parse_records(orby::format_records(records)) != records) std::abort();
    return 0;
}
