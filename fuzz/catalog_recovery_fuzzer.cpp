// Fuzz target: any bytes as a damaged catalog handed to recovery. The page salvage reads them
// without crashing; the recovery either refuses with one of ORBY's numbers, leaving the file
// as it was, or writes a catalog that opens in ORBY with every invariant kept, and holds the
// number of products it reported.
#include "platform/base/platform_error.h"
#include "platform/storage/database.h"
#include "platform/storage/file_services.h"
#include "platform/storage/page_salvage.h"
#include "store/catalog_check.h"
#include "store/catalog_store.h"
#include "store/headless_feedback.h"
#include "support/temporary_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool is_known_number(int number) {
    return (number >= 1301 && number <= 1327) || number == 1112 || number == 3037 || (number > 7000 && number < 7100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orby::testing::TemporaryFolder folder("orby-recovery-fuzz");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    orby::salvage_pages(bytes);
    const std::string file = folder.hold_only("SHOP.DBA", bytes);

    orby::DatabaseService databases;
    orby::HeadlessFeedback feedback;
    orby::CatalogStore store(databases, feedback, folder.path());
    const auto report = store.recover_catalog("SHOP");
    if (!report) {
        if (feedback.errors().size() != 1 || !is_known_number(feedback.errors()[0])) std::abort();
        if (orby::files::read_file(file) != bytes) std::abort();
        return 0;
    }
    if (!feedback.errors().empty()) std::abort();
    databases.open_database(orby::catalog_database, file, orby::Place::in_file);
    if (orby::catalog_fault(databases, orby::catalog_database)) std::abort();
    int products = 0;
    for (const auto& chain : databases.chain_names(orby::catalog_database))
        if (chain != "SYSTEM") products += static_cast<int>(databases.chain_references(orby::catalog_database, chain).size());
    if (products != report->products_kept) std::abort();
    databases.close_database(orby::catalog_database);
    return 0;
}
