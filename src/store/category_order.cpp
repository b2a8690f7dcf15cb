// Deleting products and numbering a category anew: sorted by short description or in the
// order the products were added. Also the list of the catalog's chains.
#include "store/catalog_store.h"

#include "platform/base/platform_error.h"
#include "platform/base/row_lookup.h"

namespace orby {

// Each listed number loses its line index key, its number key and its record. The category is then
// numbered anew in chain order, so the products left run from 0 with no gaps. These deletes are
// not guarded, so a database error passes on as PlatformError.
bool CatalogStore::delete_product_records(const std::string& category, const std::vector<std::int16_t>& numbers) {
    const CategoryTrees* trees = find_trees(category);
    if (trees == nullptr) return false;
    // The handles are copied by value because unsort_category later replaces the row that trees
    // points into.
    const CategoryTrees use = *trees;
    for (const auto number : numbers) {
        const std::string key = std::to_string(number);
        const auto ref = databases_.key_search(use.record_number_tree, key);
        if (!ref) continue;  // a number not in the category has nothing to delete
        // The line index key is deleted only when the record reads back as a product whose first
        // field is a text line; otherwise only the number key and the record go.
        auto record = product_record_from(databases_.read_record(catalog_database, *ref));
        if (auto line = record ? product_line(*record) : std::nullopt)
            delete_line_index_key(use.line_index_tree, *line, *ref);
        databases_.key_delete(use.record_number_tree, key, *ref);
        databases_.delete_record(catalog_database, *ref);
    }
    if (!unsort_category(category)) return false;
    // Looked up again because renumber removed the old row and put in a new one with a new record
    // number tree, so the earlier pointer no longer holds.
    const CategoryTrees* renumbered = find_trees(category);
    if (renumbered == nullptr) return false;
    std::int64_t keys = 0;
    const int tree = renumbered->record_number_tree;
    if (!guarded([&] { keys = databases_.tree_statistics(tree).keys; })) return false;
    // The last number is the key count minus one. For example, 5 keys left give 4, and no keys
    // left give -1, the value an empty category's last number holds.
    set_last(category, static_cast<std::int16_t>(keys - 1));
    return true;
}

// Closes and deletes the category's "-cnt" tree and creates it fresh. It then keys each product
// "0", "1", ... in line index order when sorted, or in chain order when not. The line index tree
// is reused unchanged.
bool CatalogStore::renumber(const std::string& category, bool sorted) {
    const CategoryTrees* trees = find_trees(category);
    if (trees == nullptr) return false;
    const CategoryTrees old = *trees;
    // The row goes before any tree work, so if a step fails no row is left pointing at the closed
    // tree.
    remove_trees_row(category);
    CategoryTrees row{category, 0, old.line_index_tree};
    bool filled = false;
    const bool done = guarded([&] {
        databases_.close_tree(old.record_number_tree);
        databases_.delete_tree(catalog_database, category + "-cnt");
        row.record_number_tree = databases_.create_tree(catalog_database, category + "-cnt", 5, 4);
        int number = 0;
        if (sorted) {
            for (const auto ref : databases_.tree_references(old.line_index_tree))
                databases_.key_insert(row.record_number_tree, std::to_string(number++), ref);
        } else {
            // Starts at -1 so the first reference in the chain gets key "0". It is reset after the
            // pass, and again below, so a throw in mid-pass does not leave it set.
            file_term_count = -1;
            for (const auto ref : databases_.chain_references(catalog_database, category)) {
                file_term_count = static_cast<std::int16_t>(*file_term_count + 1);
                databases_.key_insert(row.record_number_tree, std::to_string(*file_term_count), ref);
            }
            file_term_count.reset();
        }
        // Only a sorted pass that finds no references is unfilled; an unsorted pass counts as
        // filled even over an empty chain.
        filled = number > 0 || !sorted;
    });
    file_term_count.reset();
    if (!done) return false;
    // Put at the front so that the first-match lookup of find_trees finds the new handle.
    file_bt_handles.insert(file_bt_handles.begin(), row);
    // Sorting an empty category numbers nothing and has no result; its trees stay usable.
    return filled;
}

bool CatalogStore::sort_category(const std::string& category) { return renumber(category, true); }

bool CatalogStore::unsort_category(const std::string& category) { return renumber(category, false); }

// Joins each chain name with a '\n' after it (chains A and B give "A\nB\n"). Any chain whose trees
// cannot be opened leaves the whole call with no result.
std::optional<std::string> CatalogStore::catalog_chain_names() {
    std::vector<std::string> chains;
    if (!guarded([&] { chains = databases_.chain_names(catalog_database); })) return std::nullopt;
    std::string names;
    for (const auto& chain : chains) {
        // Trees already open stay as they are; only a category met for the first time is opened.
        if (find_trees(chain) == nullptr && !open_category_trees(chain)) return std::nullopt;
        names += chain;
        names += '\n';
    }
    return names;
}

// Stores the SYSTEM tree handle; until this succeeds, put_master_system_value answers false and
// shows nothing.
bool CatalogStore::create_master_data(const std::string& file_name) {
    return guarded([&] {
        databases_.create_database(master_database, file_name, Place::in_file);
        file_bt_master_system_handle = databases_.create_tree(master_database, "SYSTEM", 20, 4);
    });
}

bool CatalogStore::put_master_system_value(const std::string& key, const std::string& value) {
    if (!file_bt_master_system_handle) return false;
    const int tree = *file_bt_master_system_handle;
    return guarded([&] {
        // The record is appended to the SYSTEM chain first, then keyed under key in the SYSTEM
        // tree.
        const auto ref = databases_.append_record(master_database, "SYSTEM", system_record_term(key, value));
        databases_.key_insert(tree, key, ref);
    });
}

// The first call for a category creates its tree and records it at the front, and later calls
// reuse it. It is not guarded itself; each caller runs it inside guarded.
int CatalogStore::master_category_tree(const std::string& category) {
    if (const auto* row = first_row_with(file_bt_master_record_handle, &MasterCategoryTree::category, category))
        return row->tree;
    const int tree = databases_.create_tree(master_database, category, 5, 4);
    file_bt_master_record_handle.insert(file_bt_master_record_handle.begin(), MasterCategoryTree{category, tree});
    return tree;
}

bool CatalogStore::put_master_record(const std::string& category, std::int16_t number, const ProductRecord& record) {
    // SYSTEM, Tax and Shipping are refused because in the master file those chains hold system and
    // statement records, not products.
    if (is_reserved_category(category)) {
        feedback_.error_window(message::reserved_category);
        return false;
    }
    return guarded([&] {
        const int tree = master_category_tree(category);
        const auto ref = databases_.append_record(master_database, category, product_record_term(record));
        // The key is the number in decimal, e.g. 12 becomes "12", the same form as the catalog's
        // number tree.
        databases_.key_insert(tree, std::to_string(number), ref);
    });
}

CatalogStore::CategoryCopy CatalogStore::copy_master_category(const std::string& category, std::int16_t last) {
    if (is_reserved_category(category)) {
        feedback_.error_window(message::reserved_category);
        return CategoryCopy::shown;
    }
    // A last number of -1 marks an empty category: nothing is copied and the result is copied.
    if (last < 0) return CategoryCopy::copied;
    const CategoryTrees* trees = find_trees(category);
    // With no open trees for the category, nothing is shown and the result is number_missing.
    if (trees == nullptr) return CategoryCopy::number_missing;
    const int from = trees->record_number_tree;
    // Highest number first, as the catalog program expects to find them.
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(last) + 1);
    // For example, last 2 gives the keys "2", "1", "0" in that order.
    for (int number = last; number >= 0; --number) keys.push_back(std::to_string(number));
    bool whole = true;
    const bool written = guarded([&] {
        // Anything but a product record is refused (1311); a product record is written in the
        // form ORBY writes it.
        whole = databases_.copy_keyed_records(from, keys, master_category_tree(category), category, [](std::string_view stored) {
            return product_record_rewritten(stored);
        });
    });
    if (!written) return CategoryCopy::shown;
    // whole is false when copy_keyed_records met a key with no product; by the enum's rule, no
    // product was then written.
    return whole ? CategoryCopy::copied : CategoryCopy::number_missing;
}

bool CatalogStore::put_master_script(const std::string& chain, const Term& statements) {
    // Script records are appended to the chain with no key tree.
    return guarded([&] { databases_.append_record(master_database, chain, statements); });
}

bool CatalogStore::close_master_data() {
    // When the file is not open, only the tables are cleared. When a close fails, the handles stay
    // in the tables and the result is false.
    if (!databases_.is_open(master_database)) {
        file_bt_master_record_handle.clear();
        file_bt_master_system_handle.reset();
        return true;
    }
    if (!guarded([&] { databases_.close_database(master_database); })) return false;
    file_bt_master_record_handle.clear();
    file_bt_master_system_handle.reset();
    return true;
}

}  // namespace orby
