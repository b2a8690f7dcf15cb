// Fuzz target: any bytes as a tax script (built with ORBY_FUZZ_TAX_SCRIPT) or a shipping
// script. Beyond crashes and sanitizer reports it checks the compiler's promises: a failure
// always leaves an error at a position inside the text, a success leaves none and is never
// empty, and every region it records is a full name followed by its code.
#include "scripts/region_table.h"
#include "scripts/script_compiler.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    orby::ScriptCompiler compiler;
#ifdef ORBY_FUZZ_TAX_SCRIPT
    auto statements = compiler.compile_tax_script(text);
#else
    auto statements = compiler.compile_shipping_script(text);
#endif
    auto error = compiler.take_script_error();
    if (!statements) {
        if (!error || error->position > text.size()) std::abort();
        if (error->message < 3005 || error->message > 3019) std::abort();
        return 0;
    }
    if (error || statements->empty()) std::abort();
    for (const orby::Statement statement : *statements) {
        for (const orby::Description description : statement.descriptions) {
            for (const orby::Region& region : description.regions) {
                auto row = orby::find_region_by_name(region.name);
                if (!row || row->code != region.code) std::abort();
            }
        }
    }
    return 0;
}
