// The catalog program's entry point (ORBY.PRG, copied as NAME.EXE by the master copy): opens
// NAME.DAT beside itself, read-only, and runs the catalog on the real terminal.
#include "catalog/catalog_program.h"
#include "catalog/master_data.h"
#include "platform/base/message_table.h"
#include "platform/base/platform_error.h"
#include "platform/storage/database.h"
#include "platform/storage/file_services.h"
#include "platform/terminal/terminal.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace {

struct OwnName {
    std::string file;    // "SHOP.EXE"
    std::string folder;  // where it lies
    std::string stem;    // "SHOP"
};

OwnName own_name() {
    const std::string path = orby::files::program_file();
    const auto slash = path.find_last_of('/');
    OwnName name;
    name.file = slash == std::string::npos ? path : path.substr(slash + 1);
    name.folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    const auto dot = name.file.find_last_of('.');
    name.stem = dot == std::string::npos || dot == 0 ? name.file : name.file.substr(0, dot);
    return name;
}

void report(const std::string& program, const std::string& detail, int number) {
    std::fprintf(stderr, "%s: %s (%s)\n", program.c_str(), orby::message_text(number).c_str(), detail.c_str());
}

}  // namespace

int main() {
    const OwnName name = own_name();
    const std::string data_file = (name.folder == "/" ? "" : name.folder) + "/" + name.stem + ".DAT";
    orby::DatabaseService databases;
    std::optional<orby::MasterData> data;
    try {
        data.emplace(databases, data_file);
    } catch (const orby::PlatformError& error) {
        // Before the screen is taken over, so the message stays on the terminal.
        report(name.file, data_file, error.number());
        return 1;
    }
    try {
        int status = 0;
        {
            orby::Terminal terminal;
            orby::CatalogProgram program(terminal, terminal, *data, name.stem);
            status = program.run();
        }  // the terminal is restored here, before anything is printed
        return status;
    } catch (const orby::PlatformError& error) {
        report(name.file, error.what(), error.number());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s stopped: %s\n", name.file.c_str(), error.what());
    }
    return 1;
}
