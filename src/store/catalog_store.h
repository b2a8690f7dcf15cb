// The catalog store: the catalog file (NAME.DBA) that is open, its sections and product
// records, and the master data file being written. It keeps the open handles in its store
// tables and talks to the screen only through StoreFeedback.
//
// Failure model. An operation with std::optional or bool has no result when it fails; where
// the operation shows an error it has done so through StoreFeedback::error_window before
// returning. A database error in a step that does not show its own passes on as
// PlatformError; whoever catches it calls rollback_pending() before showing it.
//
// Transactions. Store writes are not committed one by one: the shell calls commit_pending()
// once after each key, so the work of one key reaches the file whole or not at all. A failed
// write undoes the pending work of the key (rollback_pending) before its error is shown, so
// the file never holds a product without its number and index keys.
#pragma once

#include "platform/base/message_numbers.h"

#include "platform/storage/database.h"
#include "store/record_kinds.h"
#include "store/store_feedback.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orby {

// ORBY's database selectors.
inline constexpr int help_database = 1;
inline constexpr int catalog_database = 2;
inline constexpr int master_database = 3;
// The new file a recovery writes, while no catalog is open.
inline constexpr int recovery_database = 4;


// The largest record number plus one: a category holds records 0 to 32766.
inline constexpr int record_number_limit = 32767;

struct CategoryTrees {
    std::string category;
    int record_number_tree = 0;
    int line_index_tree = 0;
};

struct CategoryLastNumber {
    std::string category;
    std::int16_t last = -1;
};

struct MasterCategoryTree {
    std::string category;
    int tree = 0;
};

// What a recovery kept: products read back, products known to have existed that could not
// be read, and the catalog name under which the damaged file stays.
struct RecoveryReport {
    int products_kept = 0;
    int products_unreadable = 0;
    std::string damaged_copy;
};

struct ProductPage {
    int count = 0;
    std::vector<ProductRecord> records;
};

class CatalogStore {
public:
    // Catalog files live in directory ("" for the current directory).
    CatalogStore(DatabaseService& databases, StoreFeedback& feedback, std::string directory = {});

    // Catalog files.
    void set_file_location(Place place);
    bool create_catalog(const std::string& name);
    bool open_catalog(const std::string& name);
    void close_catalog();
    bool delete_catalog(const std::string& name);
    bool copy_catalog(const std::string& source, const std::string& destination);
    // Rebuilds a damaged catalog from what its pages still hold (docs/recovery.md); no result
    // after showing the error (3037 when nothing could be saved).
    std::optional<RecoveryReport> recover_catalog(const std::string& name);
    std::string catalog_names();
    std::optional<std::string> active_catalog() const;

    // One user action: commits the pending writes of every open database. On failure the
    // action's writes are undone, the error is shown, and the result is false.
    bool commit_pending();
    // Undoes the pending writes and forgets the category handles read since (they are read
    // again on next use).
    void rollback_pending();

    // Sections.
    std::optional<std::string> get_system_value(const std::string& key);
    // True when the key has a system record. It shows nothing: a database error passes on, so
    // that a caller can tell a missing section from one that cannot be read.
    bool has_system_value(const std::string& key);
    bool set_system_value(const std::string& key, const std::string& value);

    // Product records.
    std::optional<CategoryTrees> open_category_trees(const std::string& category);
    std::optional<std::int16_t> last_record_number(const std::string& category);
    std::optional<std::int16_t> add_product_record(const std::string& category, const ProductRecord& record);
    std::optional<ProductRecord> get_product_record(const std::string& category, std::int16_t number);
    bool replace_product_record(const std::string& category, std::int16_t number, const ProductRecord& record);
    std::optional<ProductPage> product_record_page(const std::string& category, std::int16_t first, int page_size);
    bool delete_product_records(const std::string& category, const std::vector<std::int16_t>& numbers);
    bool sort_category(const std::string& category);
    bool unsort_category(const std::string& category);
    std::optional<std::string> catalog_chain_names();

    // The master data file.
    bool create_master_data(const std::string& file_name);
    bool put_master_system_value(const std::string& key, const std::string& value);
    bool put_master_record(const std::string& category, std::int16_t number, const ProductRecord& record);
    // The category's products from number `last` down to 0, each under its number, copied into
    // the master data file in one pass over the category. number_missing (no product written)
    // when a number in between has no product; shown when the store has shown an error.
    enum class CategoryCopy { copied, number_missing, shown };
    CategoryCopy copy_master_category(const std::string& category, std::int16_t last);
    bool put_master_script(const std::string& chain, const Term& statements);
    bool close_master_data();

    // The open trees of a category, as file_bt_handles holds them.
    std::optional<CategoryTrees> category_trees(const std::string& category) const;
    Place file_location_place() const;

private:
    std::string catalog_path(const std::string& name) const;
    // Shows 3034 and answers true when name cannot name a catalog file.
    bool refuse_name(const std::string& name);
    // Removes what writes killed midway left in the catalog folder.
    void tidy_folder();
    // Runs a step; a PlatformError undoes the pending action, is shown, and gives false.
    bool guarded(const std::function<void()>& step);
    // Runs a step of opening catalog name; "marked invalid" of a kept damaged original
    // becomes 3038, which offers no recovery.
    static void naming_kept_copies(const std::string& name, const std::function<void()>& step);
    void forget_catalog_rows();
    void close_quietly();
    std::string folder_path(const std::string& file) const;
    std::string damaged_name_for(const std::string& name) const;
    void forget_category_rows();
    void fail_open_or_create();
    // The master data file's number tree of a category, created on first use.
    int master_category_tree(const std::string& category);
    const CategoryTrees* find_trees(const std::string& category) const;
    std::optional<std::int16_t> find_last(const std::string& category) const;
    void set_last(const std::string& category, std::int16_t last);
    void remove_trees_row(const std::string& category);
    bool renumber(const std::string& category, bool sorted);
    // Deletes the line index key of a record, in the form the file holds it (see
    // older_line_index_key).
    void delete_line_index_key(int tree, const std::string& line, RecordRef ref);

    DatabaseService& databases_;
    StoreFeedback& feedback_;
    std::string directory_;

    // The store tables. Lists are searched from the front; the first match wins. The help
    // file's place and tree handle belong to the help windows, which open that file.
    std::optional<Place> file_location;
    std::optional<std::string> file_active;
    std::optional<int> file_bt_system_handle;
    std::vector<CategoryTrees> file_bt_handles;
    std::vector<CategoryLastNumber> file_last_record_number;
    std::vector<MasterCategoryTree> file_bt_master_record_handle;
    std::optional<int> file_bt_master_system_handle;
    std::optional<std::int16_t> file_term_count;
};

}  // namespace orby
