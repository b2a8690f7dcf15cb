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

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class QuietFeedback : public orby::StoreFeedback {
public:
    void error_window(int number) override { errors.push_back(number); }
    void show_catalog_name(const std::string&) override {}
    void show_wait(const std::string&) override {}
    void hide_wait() override {}
    std::vector<int> errors;
};

bool is_known_number(int number) {
    return (number >= 1301 && number <= 1327) || number == 1112 || number == 3037 || (number > 7000 && number < 7100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orby-recovery-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    orby::salvage_pages(bytes);
    orby::files::write_file(folder + "/SHOP.DBA", bytes);

    orby::DatabaseService databases;
    QuietFeedback feedback;
    orby::CatalogStore store(databases, feedback, folder);
    const auto report = store.recover_catalog("SHOP");
    if (!report) {
        if (feedback.errors.size() != 1 || !is_known_number(feedback.errors[0])) std::abort();
        if (orby::files::read_file(folder + "/SHOP.DBA") != bytes) std::abort();
        return 0;
    }
    if (!feedback.errors.empty()) std::abort();
    databases.open_database(orby::catalog_database, folder + "/SHOP.DBA", orby::Place::in_file);
    if (orby::catalog_fault(databases, orby::catalog_database)) std::abort();
    int products = 0;
    for (const auto& chain : databases.chain_names(orby::catalog_database))
        if (chain != "SYSTEM") products += static_cast<int>(databases.chain_references(orby::catalog_database, chain).size());
    if (products != report->products_kept) std::abort();
    databases.close_database(orby::catalog_database);
    return 0;
}
