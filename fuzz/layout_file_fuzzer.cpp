// Fuzz target: any bytes as a keyboard layout file, then the same bytes typed as keys through
// the table it gave. The parser may refuse the signature (2001) but nothing else; the key reader
// must never deliver a code outside 1 to 368.
#include "platform/terminal/headless_terminal.h"
#include "platform/terminal/key_reader.h"
#include "platform/base/platform_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    orby::KeyBindings bindings = orby::KeyBindings::built_in();
    try {
        bindings = orby::KeyBindings::parse_layout(std::string(orby::KeyBindings::layout_signature) + std::string(bytes));
    } catch (const orby::PlatformError& error) {
        if (error.number() != 2001) std::abort();
    }
    orby::HeadlessTerminal keys;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto first = static_cast<std::uint8_t>(bytes[i]);
        keys.type(first == 0 ? orby::PcKey::extended(static_cast<std::uint8_t>(bytes[i + 1]))
                             : orby::PcKey::of_char(first));
    }
    orby::KeyReader reader(keys, std::move(bindings));
    while (auto code = reader.read_key(std::chrono::milliseconds(0)))
        if (*code < 1 || *code > 368) std::abort();
    return 0;
}
