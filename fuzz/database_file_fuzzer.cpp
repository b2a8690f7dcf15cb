// Fuzz target: any bytes as a catalog file. Opening either refuses the file with one of the
// database's numbers or lets every chain and tree be read; recovery of what opens without
// the check always writes a file that then opens with it.
#include "platform/storage/database.h"
#include "platform/base/platform_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orby-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    const std::string file = folder + "/FUZZ.DBA";
    const std::string copy = folder + "/COPY.DBA";
    std::filesystem::remove(copy);
    std::filesystem::remove(file + "-journal");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    orby::DatabaseService databases;
    try {
        databases.open_database(2, file, orby::Place::in_file);
        read_everything(databases, 2);
        databases.close_database(2);
    } catch (const orby::PlatformError& error) {
        if (!is_database_number(error.number())) std::abort();
        if (databases.is_open(2)) databases.close_database(2);
    }
    try {
        databases.open_invalid_database(2, file, orby::Place::in_file);
    } catch (const orby::PlatformError& error) {
        if (!is_database_number(error.number())) std::abort();
        return 0;
    }
    try {
        databases.copy_database(2, copy);
    } catch (const orby::PlatformError& error) {
        if (!is_database_number(error.number())) std::abort();
        return 0;
    }
    databases.close_database(2);
    // A recovered copy is sound: it opens with the integrity check and reads through.
    databases.open_database(3, copy, orby::Place::in_file);
    read_everything(databases, 3);
    databases.close_database(3);
    return 0;
}
