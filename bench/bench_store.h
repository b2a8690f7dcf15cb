// The catalog store of a benchmark that writes its catalogs through ORBY's own store: on
// files, with no screen, and any store error ends the run, since figures measured on a
// failure would mislead.
#pragma once

#include "platform/storage/database.h"
#include "store/catalog_store.h"
#include "store/headless_feedback.h"

#include <stdexcept>
#include <string>

namespace orby::bench {

struct BenchStore {
    explicit BenchStore(const std::string& folder)
        : feedback([](int number) { throw std::runtime_error("store error " + std::to_string(number)); }),
          store(databases, feedback, folder) {
        store.set_file_location(Place::in_file);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    DatabaseService databases;
    HeadlessFeedback feedback;
    CatalogStore store;
};

}  // namespace orby::bench
