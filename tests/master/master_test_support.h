// A catalog ready for its master copy, in a temporary folder with a stand-in ORBY.PRG, and a
// way to read back the master data file and the state of a target folder.
#pragma once

#include "master/master_copy.h"
#include "master/statement_terms.h"
#include "platform/storage/file_services.h"
#include "store/store_test_support.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace orby::testing {

// The sections of a complete catalog, by key.
inline std::map<std::string, std::string> complete_sections() {
    return {
        {"Title", "Hardware of the Valley\r\nSince 1983"},
        {"News", "Spring sale on every saw."},
        {"Letter Head", "Valley Hardware\r\n12 Main Street"},
        {"Payment", "Check\r\nMoney order"},
        {"Footer", "Thank you."},
        {"Tax", "Sales tax: 8.25 % on product in New York\r\nCounty tax: 1 % on sales tax in NY"},
        {"Shipping", "Shipping: $ 4.50 to NY, NJ; $ 7 to CA"},
        {"Categories", "Tools\r\nPaint  \r\n\r\nGarden"},
    };
}

class MasterTest : public StoreTest {
protected:
    MasterTest() : copier(databases, store, feedback, folder / "ORBY.PRG") {
        std::filesystem::create_directory(target_folder());
        files::write_file(folder / "ORBY.PRG", program_bytes);
        ::chmod((folder / "ORBY.PRG").c_str(), 0755);
    }

    std::string target_folder() const { return folder / "target"; }
    std::string target(const std::string& name) const { return target_folder() + "/" + name; }

    // Makes catalog SHOP (again) with the given sections; Tools and Paint get products.
    void write_catalog(const std::map<std::string, std::string>& sections, int tools = 3, int paint = 2) {
        if (store.active_catalog()) store.close_catalog();
        if (files::file_exists(path("SHOP.DBA"))) {
            ASSERT_TRUE(store.delete_catalog("SHOP"));
        }
        ASSERT_TRUE(store.create_catalog("SHOP"));
        for (const auto& [key, value] : sections) ASSERT_TRUE(store.set_system_value(key, value)) << key;
        for (int i = 0; i < tools; ++i) add("Tools", "Hammer " + std::to_string(i));
        for (int i = 0; i < paint; ++i) add("Paint", "Brush " + std::to_string(i));
        ASSERT_TRUE(store.commit_pending());
        feedback.errors.clear();
        feedback.waits.clear();
    }

    // Every file of the target folder with a fingerprint of its bytes (size and hash), short
    // enough to read in a failure message.
    std::map<std::string, std::string> target_files() const {
        std::map<std::string, std::string> contents;
        for (const auto& entry : std::filesystem::directory_iterator(target_folder())) {
            const auto bytes = files::read_file(entry.path().string());
            contents[entry.path().filename().string()] =
                std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
        }
        return contents;
    }

    // The chains of a master data file with their terms, opened and closed again.
    std::map<std::string, std::vector<Term>> master_chains(const std::string& file) {
        std::map<std::string, std::vector<Term>> chains;
        DatabaseService reader;
        reader.open_database(1, file, Place::in_file);
        for (const auto& chain : reader.chain_names(1))
            for (const auto& [ref, term] : reader.chain_records(1, chain)) chains[chain].push_back(term);
        reader.close_database(1);
        return chains;
    }

    const std::string program_bytes = "#!/bin/sh\necho catalog program\n";
    MasterCopy copier;
};

}  // namespace orby::testing
