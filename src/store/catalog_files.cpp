// Whole catalog files: create, open, close, delete, copy, recover, and the list of them.
#include "store/catalog_store.h"

#include "platform/storage/file_services.h"
#include "platform/base/platform_error.h"

#include <algorithm>

namespace orby {
namespace {

constexpr const char* blank_name = "        ";
constexpr const char* recovery_file = "$$TEMP.DBA";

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

bool CatalogStore::create_catalog(const std::string& name) {
    close_quietly();
    forget_catalog_rows();
    file_active = name;
    const Place place = file_location_place();
    const std::string path = catalog_path(name);
    if (place == Place::in_file && files::file_exists(path)) {
        fail_open_or_create();
        feedback_.error_window(message::file_exists);
        return false;
    }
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

bool CatalogStore::open_catalog(const std::string& name) {
    close_quietly();
    forget_catalog_rows();
    file_active = name;
    if (!guarded([&] { databases_.open_database(catalog_database, catalog_path(name), file_location_place()); })) {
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
    // The database service refuses a file that is open (7032): deleting the open catalog
    // would lose every write made to it afterwards.
    return guarded([&] { databases_.delete_database(catalog_path(name), Place::in_file); });
}

bool CatalogStore::copy_catalog(const std::string& source, const std::string& destination) {
    return guarded([&] {
        // Copying over the open catalog would swap the file beneath the open database.
        const std::string target = catalog_path(destination);
        if (databases_.is_file_open(target))
            throw PlatformError(message::sharing_violation, target + " is open");
        databases_.settle_database(catalog_path(source));
        files::copy_file(catalog_path(source), target);
    });
}

bool CatalogStore::recover_catalog(const std::string& name) {
    const std::string path = catalog_path(name);
    const std::string temporary = directory_.empty() ? recovery_file : directory_ + "/" + recovery_file;
    if (!guarded([&] { databases_.open_invalid_database(catalog_database, path, Place::in_file); })) return false;
    try {
        // A copy left by a recovery that was cut short is ours to replace.
        if (files::file_exists(temporary)) databases_.delete_database(temporary, Place::in_file);
        databases_.copy_database(catalog_database, temporary);
        databases_.close_database(catalog_database);
        rebuild_trees(temporary);
        // One rename replaces the damaged file: at every instant a file of that name exists.
        databases_.replace_database(temporary, path);
    } catch (...) {
        if (databases_.is_open(catalog_database)) {
            try {
                databases_.close_database(catalog_database);
            } catch (const PlatformError&) {
            }
        }
        throw;
    }
    return true;
}

// The copy of a damaged file holds every record that could be read, but the damage may have
// taken tree entries with it: the trees are built again from the chains, so that every
// record has its keys again. Categories are numbered in the order their products were added.
void CatalogStore::rebuild_trees(const std::string& file) {
    databases_.open_database(catalog_database, file, Place::in_file);
    try {
        auto trees = databases_.tree_list(catalog_database);
        auto has_tree = [&](const std::string& name) {
            return std::any_of(trees.begin(), trees.end(), [&](const TreeInfo& tree) { return tree.name == name; });
        };
        auto fresh_tree = [&](const std::string& name, int key_length) {
            if (has_tree(name)) databases_.delete_tree(catalog_database, name);
            return databases_.create_tree(catalog_database, name, key_length, 4);
        };
        const int system = fresh_tree("SYSTEM", 20);
        for (const auto& [ref, term] : databases_.chain_records(catalog_database, "SYSTEM")) {
            auto record = system_record_from(term);
            if (!record) continue;
            // A key met twice keeps its later record, the one saved last.
            if (auto earlier = databases_.key_search(system, record->first)) databases_.key_delete(system, record->first, *earlier);
            databases_.key_insert(system, record->first, ref);
        }
        for (const auto& chain : databases_.chain_names(catalog_database)) {
            if (chain == "SYSTEM") continue;
            const int count = fresh_tree(chain + "-cnt", 5);
            const int index = fresh_tree(chain + "-idx", 48);
            int number = 0;
            for (const auto& [ref, term] : databases_.chain_records(catalog_database, chain)) {
                auto record = product_record_from(term);
                auto line = record ? product_line(*record) : std::nullopt;
                if (!line || number >= record_number_limit) continue;
                databases_.key_insert(count, std::to_string(number++), ref);
                databases_.key_insert(index, line_index_key(*line), ref);
            }
        }
        databases_.close_database(catalog_database);
    } catch (...) {
        databases_.rollback_pending();
        databases_.close_database(catalog_database);
        throw;
    }
}

std::string CatalogStore::catalog_names() {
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
