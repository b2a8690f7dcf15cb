// A catalog named on the command line, opened through ORBY's own store, as the subcommands
// that change or read a catalog's contents (import, section, master, recover) need it. There
// is no screen: the store's errors become diagnostics on the catalog file, and are kept for a
// command that acts on the last one.
#pragma once

#include "catalog_path.h"
#include "check_report.h"

#include "platform/storage/database.h"
#include "store/catalog_store.h"
#include "store/headless_feedback.h"

#include <utility>

namespace orbytool {

struct CatalogSession {
    explicit CatalogSession(CatalogPath path)
        : catalog(std::move(path)),
          feedback([file = catalog.file](int number) { report_database_error(file, number); }),
          store(databases, feedback, catalog.folder) {}
    CatalogSession(const CatalogSession&) = delete;
    CatalogSession& operator=(const CatalogSession&) = delete;

    const CatalogPath catalog;
    orby::DatabaseService databases;
    orby::HeadlessFeedback feedback;
    orby::CatalogStore store;
};

}  // namespace orbytool
