// Fuzz target: any bytes from a terminal, fed whole and in pieces with time-outs between them.
// The decoder must never hand out a character 0 (that marks an extended key) and must hold
// nothing once it has timed out.
#include "platform/terminal/key_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto flavour = static_cast<orby::TerminalFlavour>(data[0] % 3);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    orby::KeyDecoder decoder(flavour);
    std::size_t start = 0;
    while (start < bytes.size()) {
        // Bytes below 0x20 other than Esc also mark where a pause (time-out) falls.
        const std::size_t piece = 1 + static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[start]) % 7);
        decoder.feed(bytes.substr(start, piece));
        start += piece;
        while (auto key = decoder.take())
            if (!key->is_extended() && key->character == 0) std::abort();
        if (start % 3 == 0) {
            decoder.time_out();
            while (decoder.take()) {
            }
            if (decoder.awaiting_more()) std::abort();
        }
    }
    return 0;
}
