// Fuzz target: any bytes as a stored record. Decoding either refuses them with 1311 or gives a
// term whose encoding decodes and encodes to the same bytes (bytes, not terms, are compared:
// a real may be a NaN, which equals nothing). A text holding a NUL, which an old file may
// hold, decodes but is not written again (3035).
#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"
#include "platform/storage/record_encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const std::string encoded = orby::encode_record(orby::decode_record(bytes));
        if (orby::encode_record(orby::decode_record(encoded)) != encoded) std::abort();
    } catch (const orby::PlatformError& error) {
        if (error.number() != orby::message::bad_record && error.number() != orby::message::nul_in_text) std::abort();
    }
    return 0;
}
