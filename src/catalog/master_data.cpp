// Reading the master data file, checked once at opening.
#include "catalog/master_data.h"

#include "master/statement_terms.h"
#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"
#include "platform/storage/file_services.h"
#include "store/record_kinds.h"

#include <algorithm>

namespace orby {
namespace {

constexpr std::string_view system_chain = "SYSTEM";

// The two refusals: one for a file that is not a master copy and one for a file that is not whole,
// each carrying its reason as text.
[[noreturn]] void foreign(const std::string& why) { throw PlatformError(message::not_a_data_file, why); }
[[noreturn]] void damaged(const std::string& why) { throw PlatformError(message::data_file_damaged, why); }

// These chains hold the compiled scripts, so read_categories skips them rather than taking them
// for categories.
bool is_script_chain(std::string_view chain) { return chain == "Tax" || chain == "Shipping"; }

}  // namespace

MasterData::MasterData(DatabaseService& databases, const std::string& path) : databases_(databases) {
    // A missing file is checked for before opening, so that it gets its own message instead of a
    // database error.
    if (!files::file_exists(path)) throw PlatformError(message::data_file_missing, "no file " + path);
    try {
        databases_.open_database_read_only(selector, path);
    } catch (const PlatformError& error) {
        if (error.number() == message::invalid_database) foreign(error.what());
        // Any other fault of the record database in a file that exists: a file not whole.
        if (error.number() > 1300 && error.number() < 1400) damaged(error.what());
        throw;
    }
    try {
        read_sections();
        tax_ = read_script("Tax");
        shipping_ = read_script("Shipping");
        read_categories();
    } catch (const PlatformError& error) {
        // The destructor does not run when the constructor throws, so the database opened above
        // has to be closed here before the error leaves.
        databases_.close_database(selector);
        // A record that cannot be decoded, a tree that is not there: the file is not whole.
        if (error.number() > 1300 && error.number() < 1400) damaged(error.what());
        throw;
    }
}

MasterData::~MasterData() {
    try {
        // Checks is_open first, so a database that was never opened or is already closed is not
        // closed again.
        if (databases_.is_open(selector)) databases_.close_database(selector);
    } catch (const PlatformError&) {
        // Nothing was written, so nothing can be lost by a close that fails.
    }
}

void MasterData::read_sections() {
    // Every master copy has the SYSTEM tree and a title page; a catalog file (.DBA) is told
    // apart by its Categories section, which a master copy never stores.
    const auto trees = databases_.tree_list(selector);
    if (std::none_of(trees.begin(), trees.end(), [](const TreeInfo& t) { return t.name == system_chain; }))
        foreign("no SYSTEM tree");
    for (const auto& [ref, term] : databases_.chain_records(selector, system_chain)) {
        // Each SYSTEM record must decode as a section. A key stored twice keeps the record read
        // last.
        auto record = system_record_from(term);
        if (!record) damaged("a SYSTEM record of another kind");
        sections_.insert_or_assign(record->first, record->second);
    }
    // A master copy needs a Title section and must not have a Categories section; failing either
    // test refuses the file as foreign rather than damaged.
    if (!sections_.contains("Title") || sections_.contains("Categories")) foreign("not the sections of a master copy");
}

StatementList MasterData::read_script(const std::string& chain) {
    const auto records = databases_.chain_records(selector, chain);
    // No record in the chain means the merchant wrote no script, and it reads as an empty list.
    // Two or more records mean damage.
    if (records.empty()) return {};
    if (records.size() != 1) damaged(chain + " holds more than one statement list");
    auto statements = statement_list_from(records.front().second);
    if (!statements) damaged(chain + " does not hold a statement list");
    return std::move(*statements);
}

void MasterData::read_categories() {
    // Every chain other than SYSTEM, Tax and Shipping becomes a category, kept in the order
    // chain_names gives.
    for (const std::string& chain : databases_.chain_names(selector)) {
        if (chain == system_chain || is_script_chain(chain)) continue;
        Category category{chain, 0, 0};
        category.tree = databases_.open_tree(selector, chain);
        const auto keys = databases_.tree_statistics(category.tree).keys;
        // More than 32,767 keys is refused, which keeps the count within the 16-bit signed range.
        if (keys > 32767) damaged(chain + " has too many products");
        category.count = static_cast<int>(keys);
        // The numbers run from 0 to count - 1: both ends must be there.
        if (category.count > 0 &&
            (!databases_.key_search(category.tree, "0") ||
             !databases_.key_search(category.tree, std::to_string(category.count - 1))))
            damaged(chain + " is not numbered from 0");
        categories_.push_back(category);
        category_names_.push_back(chain);
    }
}

// Linear search by name; returns null for an unknown category.
const MasterData::Category* MasterData::category(std::string_view name) const {
    auto found = std::find_if(categories_.begin(), categories_.end(), [&](const Category& c) { return c.name == name; });
    return found == categories_.end() ? nullptr : &*found;
}

// A section the master copy did not store reads as an empty string.
std::string MasterData::section(std::string_view key) const {
    auto found = sections_.find(key);
    return found == sections_.end() ? std::string() : found->second;
}

int MasterData::product_count(std::string_view name) const {
    const Category* found = category(name);
    return found ? found->count : 0;
}

CatalogProduct MasterData::product(std::string_view name, int number) {
    const Category* found = category(name);
    // The number is checked against the count first. For example, number 10 in a category of 10
    // products is refused as damage without being searched for.
    if (!found || number < 0 || number >= found->count) damaged("no product " + std::to_string(number));
    try {
        const auto ref = databases_.key_search(found->tree, std::to_string(number));
        if (!ref) damaged("product " + std::to_string(number) + " is not in its tree");
        const auto record = product_record_from(databases_.read_record(selector, *ref));
        const auto line = record ? product_line(*record) : std::nullopt;
        const auto price = record ? product_price(*record) : std::nullopt;
        if (!line || !price) damaged("product " + std::to_string(number) + " is not a product record");
        // A missing long description becomes an empty string, while a missing line or price is
        // damage.
        return CatalogProduct{*line, *price, product_desc(*record).value_or(std::string())};
    } catch (const PlatformError& error) {
        // Database errors raised while the record is read count as damage, just as they do during
        // opening.
        if (error.number() > 1300 && error.number() < 1400) damaged(error.what());
        throw;
    }
}

}  // namespace orby
