// Fuzz target: any bytes as a catalog file. Opening either refuses the file with one of the
// database's numbers or lets every chain and tree be read. (Recovery has a target of its own,
// catalog_recovery_fuzzer.)
#include "platform/base/platform_error.h"
#include "platform/storage/database.h"
#include "support/temporary_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool is_database_number(int number) {
    return (number >= 1301 && number <= 1327) || number == 1112 || number == 7032;
}

void read_everything(orby::DatabaseService& databases, int selector) {
    for (const auto& chain : databases.chain_names(selector)) databases.chain_records(selector, chain);
    for (const auto& tree : databases.tree_list(selector)) {
        const int open = databases.open_tree(selector, tree.name);
        for (auto entry = databases.key_first(open); entry; entry = databases.key_next(open)) {
        }
        databases.close_tree(open);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orby::testing::TemporaryFolder folder("orby-fuzz");
    const std::string file = folder.hold_only("FUZZ.DBA", {reinterpret_cast<const char*>(data), size});

    orby::DatabaseService databases;
    try {
        databases.open_database(2, file, orby::Place::in_file);
        read_everything(databases, 2);
        databases.close_database(2);
    } catch (const orby::PlatformError& error) {
        if (!is_database_number(error.number())) std::abort();
        if (databases.is_open(2)) databases.close_database(2);
    }
    return 0;
}
