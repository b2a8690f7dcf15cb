// Sections and product records of the open catalog: system values, category trees and
// numbers, adding, reading, replacing and paging products.
#include "store/catalog_store.h"

#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"
#include "store/names.h"

#include <algorithm>

namespace orby {
namespace {

// Plain decimal with no padding, so number 7 is key "7", the form the catalog check accepts.
std::string number_key(int number) { return std::to_string(number); }

// An undecodable record throws bad_record; inside guarded this becomes an error window and a
// rollback, elsewhere it reaches the caller.
ProductRecord product_from_stored(const Term& term) {
    auto record = product_record_from(term);
    if (!record) throw PlatformError(message::bad_record, "not a product record");
    return *record;
}

}  // namespace

// Linear search; the pointer returned points into file_bt_handles and lasts only until that vector
// changes.
const CategoryTrees* CatalogStore::find_trees(const std::string& category) const {
    auto found = std::find_if(file_bt_handles.begin(), file_bt_handles.end(),
                              [&](const CategoryTrees& row) { return row.category == category; });
    return found == file_bt_handles.end() ? nullptr : &*found;
}

// A copy, so the caller holds nothing into file_bt_handles.
std::optional<CategoryTrees> CatalogStore::category_trees(const std::string& category) const {
    const auto* row = find_trees(category);
    return row != nullptr ? std::optional<CategoryTrees>(*row) : std::nullopt;
}

std::optional<std::int16_t> CatalogStore::find_last(const std::string& category) const {
    for (const auto& row : file_last_record_number)
        if (row.category == category) return row.last;
    return std::nullopt;
}

// Keeps one row per category: any old row goes, and the new one is put first.
void CatalogStore::set_last(const std::string& category, std::int16_t last) {
    std::erase_if(file_last_record_number, [&](const CategoryLastNumber& row) { return row.category == category; });
    file_last_record_number.insert(file_last_record_number.begin(), CategoryLastNumber{category, last});
}

void CatalogStore::remove_trees_row(const std::string& category) {
    auto found = std::find_if(file_bt_handles.begin(), file_bt_handles.end(),
                              [&](const CategoryTrees& row) { return row.category == category; });
    if (found != file_bt_handles.end()) file_bt_handles.erase(found);
}

// Nothing is returned when no catalog is open, when the key is absent, or when the record cannot
// be read or decoded; the last case also shows an error and rolls back.
std::optional<std::string> CatalogStore::get_system_value(const std::string& key) {
    if (!file_bt_system_handle) return std::nullopt;
    // The search itself is not guarded: its errors reach the caller.
    const auto ref = databases_.key_search(*file_bt_system_handle, key);
    if (!ref) return std::nullopt;
    std::optional<std::string> value;
    if (!guarded([&] {
            auto record = system_record_from(databases_.read_record(catalog_database, *ref));
            if (!record) throw PlatformError(message::bad_record, "not a system record");
            value = record->second;
        }))
        return std::nullopt;
    return value;
}

bool CatalogStore::has_system_value(const std::string& key) {
    return file_bt_system_handle && databases_.key_search(*file_bt_system_handle, key).has_value();
}

// An existing key has its record replaced in place; a new key gets a record appended to the SYSTEM
// chain and a tree key pointing at it.
bool CatalogStore::set_system_value(const std::string& key, const std::string& value) {
    if (!file_bt_system_handle) return false;
    const int tree = *file_bt_system_handle;
    std::optional<RecordRef> ref;
    if (!guarded([&] { ref = databases_.key_search(tree, key); })) return false;
    if (ref) return guarded([&] { databases_.replace_record(catalog_database, *ref, system_record_term(key, value)); });
    return guarded([&] {
        const auto added = databases_.append_record(catalog_database, "SYSTEM", system_record_term(key, value));
        databases_.key_insert(tree, key, added);
    });
}

// Opens a category's two trees, making any that are missing (number keys of 5 characters, line
// keys of 48), and records the category's last number as its line key count minus one: 3 keys give
// last 2, and a new category gives -1, so its first product is number 0.
std::optional<CategoryTrees> CatalogStore::open_category_trees(const std::string& category) {
    // Every record operation expects a catalog to be open; without one there is nothing to show.
    if (!file_bt_system_handle) return std::nullopt;
    CategoryTrees row{category, 0, 0};
    std::int64_t count = 0;
    try {
        // Any error opening the number tree is taken to mean the tree does not exist yet.
        row.record_number_tree = databases_.open_tree(catalog_database, category + "-cnt");
    } catch (const PlatformError&) {
        // A category never touched has no trees yet.
        if (!guarded([&] { row.record_number_tree = databases_.create_tree(catalog_database, category + "-cnt", 5, 4); }))
            return std::nullopt;
    }
    std::optional<int> index;
    try {
        index = databases_.open_tree(catalog_database, category + "-idx");
    } catch (const PlatformError&) {
    }
    const bool ready = guarded([&] {
        if (index) {
            row.line_index_tree = *index;
            count = databases_.tree_statistics(*index).keys;
        } else {
            row.line_index_tree = databases_.create_tree(catalog_database, category + "-idx", 48, 4);
        }
    });
    if (!ready) return std::nullopt;
    // New rows go first in both lists.
    file_bt_handles.insert(file_bt_handles.begin(), row);
    file_last_record_number.insert(file_last_record_number.begin(),
                                   CategoryLastNumber{category, static_cast<std::int16_t>(count - 1)});
    return row;
}

// Uses the last number already known, opening the category's trees only when there is none.
std::optional<std::int16_t> CatalogStore::last_record_number(const std::string& category) {
    if (auto last = find_last(category)) return last;
    if (!open_category_trees(category)) return std::nullopt;
    return find_last(category);
}

std::optional<std::int16_t> CatalogStore::add_product_record(const std::string& category, const ProductRecord& record) {
    if (is_reserved_category(category)) {
        feedback_.error_window(message::reserved_category);
        return std::nullopt;
    }
    if (!is_usable_category_name(category)) {
        feedback_.error_window(message::unusable_name);
        return std::nullopt;
    }
    const auto line = product_line(record);
    if (!line) return std::nullopt;
    const CategoryTrees* trees = find_trees(category);
    std::optional<CategoryTrees> opened;
    // For a category not opened yet, trees points at the local copy the open returned.
    if (trees == nullptr) {
        opened = open_category_trees(category);
        if (!opened) return std::nullopt;
        trees = &*opened;
    }
    auto last = find_last(category);
    if (!last) {
        last = last_record_number(category);
        if (!last) return std::nullopt;
    }
    // Refused before anything is written: the category stays exactly as it was.
    const int number = *last + 1;
    // The new number must stay below record_number_limit.
    if (number >= record_number_limit) {
        feedback_.error_window(message::too_many_records);
        return std::nullopt;
    }
    // A copy, so the handles used below do not rest on file_bt_handles, which a rollback clears.
    const CategoryTrees use = *trees;
    // Record and both keys are written as one guarded step: if one write fails, the pending writes
    // are rolled back.
    const bool added = guarded([&] {
        const auto ref = databases_.append_record(catalog_database, category, product_record_term(record));
        databases_.key_insert(use.record_number_tree, number_key(number), ref);
        databases_.key_insert(use.line_index_tree, line_index_key(*line), ref);
    });
    if (!added) return std::nullopt;
    // The last number moves on only once all three writes have succeeded.
    set_last(category, static_cast<std::int16_t>(number));
    return static_cast<std::int16_t>(number);
}

// Finds nothing for a category whose trees this store has not opened; read and decode errors are
// not caught here.
std::optional<ProductRecord> CatalogStore::get_product_record(const std::string& category, std::int16_t number) {
    const CategoryTrees* trees = find_trees(category);
    if (trees == nullptr) return std::nullopt;
    const auto ref = databases_.key_search(trees->record_number_tree, number_key(number));
    if (!ref) return std::nullopt;
    return product_from_stored(databases_.read_record(catalog_database, *ref));
}

// Unguarded: database errors reach the caller. The number key is deleted and inserted again with
// the same ref; the line key moves from the old line to the new one.
bool CatalogStore::replace_product_record(const std::string& category, std::int16_t number, const ProductRecord& record) {
    const CategoryTrees* trees = find_trees(category);
    if (trees == nullptr) return false;
    const CategoryTrees use = *trees;
    const auto ref = databases_.key_search(use.record_number_tree, number_key(number));
    if (!ref) return false;
    // The stored record is read and checked before anything is written.
    const auto old_line = product_line(product_from_stored(databases_.read_record(catalog_database, *ref)));
    // Both records are checked before anything is written, so a refused record changes nothing.
    const auto new_line = product_line(record);
    if (!old_line || !new_line) return false;
    databases_.replace_record(catalog_database, *ref, product_record_term(record));
    databases_.key_delete(use.record_number_tree, number_key(number), *ref);
    databases_.key_insert(use.record_number_tree, number_key(number), *ref);
    delete_line_index_key(use.line_index_tree, *old_line, *ref);
    databases_.key_insert(use.line_index_tree, line_index_key(*new_line), *ref);
    return true;
}

// Deletes the key in its current form and, only if none was deleted, in its older form.
void CatalogStore::delete_line_index_key(int tree, const std::string& line, RecordRef ref) {
    if (!databases_.key_delete(tree, line_index_key(line), ref))
        databases_.key_delete(tree, older_line_index_key(line), ref);
}

// Gives the products numbered first to first+page_size-1, cut at the last number: with last 9,
// first 8 and size 5 it gives 8 and 9. Nothing is returned for an unopened category, a negative
// size, or first beyond last+1; first equal to last+1 gives an empty page.
std::optional<ProductPage> CatalogStore::product_record_page(const std::string& category, std::int16_t first, int page_size) {
    const CategoryTrees* trees = find_trees(category);
    const auto last = find_last(category);
    if (trees == nullptr || !last || first > *last + 1 || page_size < 0) return std::nullopt;
    const int highest = std::min<int>(*last, first + page_size - 1);
    ProductPage page;
    page.count = std::max(0, highest - first + 1);
    const int tree = trees->record_number_tree;
    page.records.reserve(static_cast<std::size_t>(page.count));
    // Each record goes from SQLite's row straight into its fields: no Term, no copy of the bytes.
    const auto keep = [&page](std::string_view bytes) { page.records.push_back(product_record_from_bytes(bytes)); };
    const bool read = guarded([&] {
        for (int number = first; number < first + page.count; ++number) {
            // A number missing from the tree fails the whole page, with a rollback and an error
            // window.
            if (!databases_.key_search_record_bytes(tree, number_key(number), keep))
                throw PlatformError(message::bad_reference, "no record number " + number_key(number));
        }
    });
    if (!read) return std::nullopt;
    return page;
}

}  // namespace orby
