// Whole catalog files: create, open, close, delete, copy, recover, and the list of them.
#include "store/catalog_store.h"

#include "platform/storage/file_services.h"
#include "platform/base/platform_error.h"
#include "store/catalog_check.h"
#include "store/names.h"

#include <algorithm>

namespace orby {
namespace {

constexpr const char* blank_name = "        ";

}  // namespace

CatalogStore::CatalogStore(DatabaseService& databases, StoreFeedback& feedback, std::string directory)
    : databases_(databases), feedback_(feedback), directory_(std::move(directory)) {}

std::string CatalogStore::catalog_path(const std::string& name) const {
    return directory_.empty() ? name + ".DBA" : directory_ + "/" + name + ".DBA";
}

Place CatalogStore::file_location_place() const { return file_location.value_or(Place::in_file); }

void CatalogStore::set_file_location(Place place) { file_location = place; }

bool CatalogStore::guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const PlatformError& error) {
        rollback_pending();
        feedback_.error_window(error.number());
        return false;
    }
}

void CatalogStore::forget_category_rows() {
    for (const auto& row : file_bt_handles) {
        for (int tree : {row.record_number_tree, row.line_index_tree}) {
            try {
                databases_.close_tree(tree);
            } catch (const PlatformError&) {
                // Closed already (a tree lost in a rollback, or shared by two rows).
            }
        }
    }
    file_bt_handles.clear();
    file_last_record_number.clear();
}

void CatalogStore::forget_catalog_rows() {
    forget_category_rows();
    file_bt_system_handle.reset();
}

bool CatalogStore::commit_pending() {
    try {
        databases_.commit_pending();
        return true;
    } catch (const PlatformError& error) {
        rollback_pending();
        feedback_.error_window(error.number());
        return false;
    }
}

void CatalogStore::rollback_pending() {
    try {
        databases_.rollback_pending();
    } catch (const PlatformError&) {
        // The file keeps what was committed; nothing more can be undone.
    }
    forget_category_rows();
    file_bt_master_record_handle.clear();
}

// A catalog that failed to create or open is not open: later commands must not believe it is.
void CatalogStore::fail_open_or_create() {
    if (databases_.is_open(catalog_database)) {
        try {
            databases_.rollback_pending();
            databases_.close_database(catalog_database);
        } catch (const PlatformError&) {
        }
    }
    forget_catalog_rows();
    file_active.reset();
    feedback_.show_catalog_name(blank_name);
}

void CatalogStore::close_quietly() {
    if (!databases_.is_open(catalog_database)) return;
    try {
        databases_.close_database(catalog_database);
    } catch (const PlatformError&) {
        // Closing before another create or open ignores the error, as it must.
    }
}

bool CatalogStore::refuse_name(const std::string& name) {
    if (is_usable_catalog_name(name)) return false;
    feedback_.error_window(message::unusable_name);
    return true;
}

void CatalogStore::tidy_folder() { files::remove_leftover_temporaries(directory_); }

bool CatalogStore::create_catalog(const std::string& name) {
    // A name that cannot be used, or one that exists, is refused before anything changes:
    // the catalog open until now stays open.
    if (refuse_name(name)) return false;
    tidy_folder();
    const Place place = file_location_place();
    const std::string path = catalog_path(name);
    if (place == Place::in_file && files::file_exists(path)) {
        feedback_.error_window(message::file_exists);
        return false;
    }
    close_quietly();
    forget_catalog_rows();
    file_active = name;
    if (!guarded([&] { databases_.create_database(catalog_database, path, place); })) {
        fail_open_or_create();
        return false;
    }
    feedback_.show_catalog_name(name);
    // The new file and its "SYSTEM" tree are one step: a file without the tree could be
    // neither opened nor created again.
    const bool made = guarded([&] {
        file_bt_system_handle = databases_.create_tree(catalog_database, "SYSTEM", 20, 4);
        databases_.commit_pending();
        databases_.seal_when_closed(catalog_database);
    });
    if (!made) {
        fail_open_or_create();
        if (place == Place::in_file) {
            try {
                databases_.delete_database(path, place);
            } catch (const PlatformError&) {
            }
        }
        return false;
    }
    return true;
}

// A damaged original that a recovery kept says what it is rather than offering RECOVER, which
// would only keep it once more as NAME-damaged-damaged.
void CatalogStore::naming_kept_copies(const std::string& name, const std::function<void()>& step) {
    try {
        step();
    } catch (const PlatformError& error) {
        if (error.number() == message::marked_invalid && is_kept_damaged_copy_name(name))
            throw PlatformError(message::kept_damaged_copy, error.what());
        throw;
    }
}

bool CatalogStore::open_catalog(const std::string& name) {
    close_quietly();
    forget_catalog_rows();
    file_active = name;
    bool sealed = false;
    if (!guarded([&] {
            naming_kept_copies(name, [&] {
                sealed = databases_.open_database_sealed(catalog_database, catalog_path(name), file_location_place());
            });
        })) {
        fail_open_or_create();
        return false;
    }
    // ORBY's own invariants are checked as the storage engine's are: a catalog that breaks
    // one is marked invalid and goes to recovery, rather than failing later in the middle of
    // the merchant's work. A file that is byte for byte as ORBY last closed it, sound, was
    // checked then and skips both checks; closing it sound seals it again.
    const bool sound = guarded([&] {
        naming_kept_copies(name, [&] {
            if (!sealed)
                if (auto fault = catalog_fault(databases_, catalog_database)) throw PlatformError(message::marked_invalid, *fault);
        });
        databases_.seal_when_closed(catalog_database);
    });
    if (!sound) {
        fail_open_or_create();
        return false;
    }
    feedback_.show_catalog_name(name);
    if (!guarded([&] { file_bt_system_handle = databases_.open_tree(catalog_database, "SYSTEM"); })) {
        fail_open_or_create();
        return false;
    }
    return true;
}

void CatalogStore::close_catalog() {
    if (databases_.is_open(catalog_database)) {
        try {
            databases_.close_database(catalog_database);
        } catch (const PlatformError& error) {
            // The catalog stays open with its rows; closing again may succeed.
            feedback_.error_window(error.number());
            return;
        }
    }
    feedback_.show_catalog_name(blank_name);
    forget_catalog_rows();
    file_active.reset();
}

bool CatalogStore::delete_catalog(const std::string& name) {
    tidy_folder();
    // The database service refuses a file that this or another ORBY has open (7032):
    // deleting an open catalog would lose every write made to it afterwards.
    return guarded([&] { databases_.delete_database(catalog_path(name), Place::in_file); });
}

bool CatalogStore::copy_catalog(const std::string& source, const std::string& destination) {
    if (refuse_name(destination)) return false;
    tidy_folder();
    const std::string target = catalog_path(destination);
    // Never over an existing catalog, open or not: as Create, the copy only makes new files.
    if (files::file_exists(target) || files::directory_exists(target)) {
        feedback_.error_window(message::file_exists);
        return false;
    }
    // Under the source's lock: a catalog another ORBY is writing is not copied half written.
    return guarded([&] { databases_.copy_database_file(catalog_path(source), target); });
}

std::string CatalogStore::catalog_names() {
    tidy_folder();
    std::vector<std::string> found;
    try {
        found = files::list_directory(directory_, "*.DBA");
    } catch (const PlatformError&) {
        return {};  // a folder that cannot be read lists no catalogs
    }
    std::string names;
    for (const auto& file : found) {
        names += file.substr(0, file.find('.'));
        names += '\n';
    }
    return names;
}

std::optional<std::string> CatalogStore::active_catalog() const { return file_active; }

}  // namespace orby
