// Recovering a damaged catalog: the rows its readable pages still hold become a new catalog
// file, with every tree built again, and the damaged file stays beside it under a name that
// says so. docs/recovery.md tells the whole design.
#include "store/catalog_store.h"

#include "platform/base/platform_error.h"
#include "platform/storage/file_services.h"
#include "platform/storage/page_salvage.h"
#include "platform/storage/record_encoding.h"
#include "store/names.h"

#include <algorithm>
#include <map>
#include <set>

namespace orby {
namespace {

constexpr const char* recovery_file = "$$TEMP.DBA";
constexpr const char* system_chain = "SYSTEM";

// The category whose trees a tree name belongs to: "Tools-cnt" and "Tools-idx" are Tools'.
std::optional<std::string> tree_owner(const std::string& tree) {
    if (tree == system_chain) return tree;
    for (const std::string suffix : {"-cnt", "-idx"})
        if (tree.size() > suffix.size() && tree.ends_with(suffix)) return tree.substr(0, tree.size() - suffix.size());
    return std::nullopt;
}

// The lines of a text, without the blanks and carriage returns that trail a typed line.
std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The categories the last saved Categories section lists.
std::set<std::string> listed_categories(const SalvagedFile& found) {
    std::optional<std::string> text;
    for (const auto& record : found.records)
        if (auto section = system_record_from(decode_record(record.body)); section && section->first == "Categories")
            text = section->second;
    std::set<std::string> listed;
    if (text)
        for (auto& line : text_lines(*text)) listed.insert(std::move(line));
    return listed;
}

bool is_count_tree(const std::string& tree) { return tree.size() > 4 && tree.ends_with("-cnt"); }

// A chain's name. Four witnesses tell it: the chain's own row, each of the category's two
// trees, whose names carry the category and whose entries point at the chain's records, and
// the Categories section listing it. One damaged page silences or garbles at most one of them,
// so the name with the most weight wins: the row and the section count once per record of the
// chain, each tree once per entry pointing into it. A chain of sections is always "SYSTEM", the only chain a catalog keeps them in, and a
// chain nothing names keeps its records under a name of its own.
std::map<std::int64_t, std::string> chain_names_of(const SalvagedFile& found) {
    std::map<std::int64_t, std::map<std::string, std::int64_t>> votes;
    std::map<std::int64_t, std::int64_t> sizes;
    std::map<std::int64_t, bool> all_sections;
    for (const auto& record : found.records) {
        sizes[record.chain] += 1;
        const bool section = system_record_from(decode_record(record.body)).has_value();
        auto [at, added] = all_sections.try_emplace(record.chain, section);
        if (!added) at->second = at->second && section;
    }
    for (const auto& chain : found.chains) votes[chain.id][chain.name] += std::max<std::int64_t>(1, sizes[chain.id]);
    const auto listed = listed_categories(found);
    std::map<std::int64_t, std::string> owners;  // tree id to category
    for (const auto& tree : found.trees)
        if (auto owner = tree_owner(tree.name)) owners.emplace(tree.id, *owner);
    std::map<RecordRef, std::int64_t> chain_of;
    for (const auto& record : found.records) chain_of.emplace(record.ref, record.chain);
    for (const auto& entry : found.entries) {
        const auto owner = owners.find(entry.tree);
        const auto chain = chain_of.find(entry.ref);
        if (owner != owners.end() && chain != chain_of.end()) votes[chain->second][owner->second] += 1;
    }
    for (auto& [chain, tally] : votes)
        for (auto& [name, count] : tally)
            if (listed.contains(name)) count += sizes[chain];
    std::map<std::int64_t, std::string> names;
    std::set<std::string> used;
    for (const auto& [chain, sections] : all_sections) {
        if (sections && !used.contains(system_chain)) {
            names.emplace(chain, system_chain);
            used.insert(system_chain);
        }
    }
    for (const auto& [chain, tally] : votes) {
        if (names.contains(chain)) continue;
        std::string best;
        std::int64_t weight = -1;
        for (const auto& [name, count] : tally)
            if (count > weight && !(name == system_chain && !all_sections[chain])) {
                best = name;
                weight = count;
            }
        if (weight < 0) continue;
        names.emplace(chain, best);
        used.insert(best);
    }
    int unnamed = 0;
    for (const auto& record : found.records) {
        if (names.contains(record.chain)) continue;
        std::string name = "Recovered";
        while (used.contains(name)) name = "Recovered " + std::to_string(++unnamed + 1);
        names.emplace(record.chain, name);
        used.insert(name);
    }
    return names;
}

// A record the new file can hold: damage may have left a NUL in a text, which no stored
// string may hold.
bool storable(const Term& term) {
    try {
        encode_record(term);
        return true;
    } catch (const PlatformError&) {
        return false;
    }
}

// What the new file will hold, chain by chain in the order the chains were made.
struct RecoveredChain {
    std::string name;
    std::vector<std::pair<RecordRef, Term>> records;
};

struct RecoveryPlan {
    std::vector<RecoveredChain> chains;
    int products = 0;
    int sections = 0;
    std::set<RecordRef> lost_products;
};

// Where two rows of damaged pages claim one reference, the one whose line the category's
// index tree holds under that reference is the record; the other took the reference by damage.
void settle_contested(SalvagedFile& found) {
    if (found.contested.empty()) return;
    std::set<std::pair<RecordRef, std::string>> indexed;
    std::set<std::int64_t> index_trees;
    for (const auto& tree : found.trees)
        if (tree.name.size() > 4 && tree.name.ends_with("-idx")) index_trees.insert(tree.id);
    for (const auto& entry : found.entries)
        if (index_trees.contains(entry.tree)) indexed.emplace(entry.ref, entry.key);
    auto matches = [&](const SalvagedRecord& record) {
        const auto product = product_record_from(decode_record(record.body));
        const auto line = product ? product_line(*product) : std::nullopt;
        return line && indexed.contains({record.ref, line_index_key(*line).substr(0, 48)});
    };
    for (auto& rival : found.contested) {
        auto held = std::lower_bound(found.records.begin(), found.records.end(), rival.ref,
                                     [](const SalvagedRecord& record, RecordRef ref) { return record.ref < ref; });
        if (held != found.records.end() && held->ref == rival.ref && !matches(*held) && matches(rival)) std::swap(*held, rival);
    }
}

RecoveryPlan plan_recovery(SalvagedFile& found) {
    settle_contested(found);
    RecoveryPlan plan;
    const auto names = chain_names_of(found);
    std::map<std::string, std::size_t> slot;
    auto chain_for = [&](const std::string& name) -> RecoveredChain& {
        auto [at, added] = slot.try_emplace(name, plan.chains.size());
        if (added) plan.chains.push_back({name, {}});
        return plan.chains[at->second];
    };
    // Chains in id order, the order they were made; records in reference order, the order
    // they were entered.
    std::map<std::int64_t, std::vector<const SalvagedRecord*>> by_chain;
    for (const auto& record : found.records) by_chain[record.chain].push_back(&record);
    std::map<std::string, RecordRef> latest_section;
    for (const auto& [id, records] : by_chain) {
        const std::string& name = names.at(id);
        auto& chain = chain_for(name);
        for (const auto* record : records) {
            Term term = decode_record(record->body);
            if (!storable(term)) {
                if (name != system_chain) plan.lost_products.insert(record->ref);
                continue;
            }
            if (name == system_chain) {
                // A key saved twice keeps the record saved last.
                if (auto section = system_record_from(term)) {
                    latest_section[section->first] = record->ref;
                    chain.records.emplace_back(record->ref, std::move(term));
                }
                continue;
            }
            const auto product = product_record_from(term);
            if (is_reserved_category(name) || !product || !product_line(*product) || chain.records.size() >= record_number_limit) {
                plan.lost_products.insert(record->ref);
                continue;
            }
            chain.records.emplace_back(record->ref, std::move(term));
        }
    }
    for (auto& chain : plan.chains) {
        if (chain.name == system_chain) {
            std::erase_if(chain.records, [&](const auto& record) {
                return latest_section.at(system_record_from(record.second)->first) != record.first;
            });
            plan.sections = static_cast<int>(chain.records.size());
        } else {
            plan.products += static_cast<int>(chain.records.size());
        }
    }
    std::erase_if(plan.chains, [](const RecoveredChain& chain) { return chain.records.empty(); });

    // Products known to have existed and not read back: rows whose bytes are damaged, and
    // references that a surviving "-cnt" tree holds but whose row went with its page.
    std::set<std::int64_t> section_chains;
    for (const auto& [id, name] : names)
        if (name == system_chain) section_chains.insert(id);
    for (const auto& loss : found.unreadable)
        if (!section_chains.contains(loss.chain)) plan.lost_products.insert(loss.ref);
    std::set<std::int64_t> count_trees;
    for (const auto& tree : found.trees)
        if (is_count_tree(tree.name)) count_trees.insert(tree.id);
    std::set<RecordRef> read;
    for (const auto& record : found.records) read.insert(record.ref);
    for (const auto& entry : found.entries)
        if (count_trees.contains(entry.tree) && !read.contains(entry.ref)) plan.lost_products.insert(entry.ref);
    return plan;
}

// Every category with products has a line in the Categories section, so that the merchant
// reaches it from the menus: the section is written again when it was lost, and a category
// missing from it is added at its end.
void complete_categories(RecoveryPlan& plan) {
    std::vector<std::string> categories;
    for (const auto& chain : plan.chains)
        if (chain.name != system_chain) categories.push_back(chain.name);
    auto system = std::find_if(plan.chains.begin(), plan.chains.end(), [](const auto& chain) { return chain.name == system_chain; });
    if (system == plan.chains.end()) {
        if (categories.empty()) return;
        plan.chains.insert(plan.chains.begin(), RecoveredChain{system_chain, {}});
        system = plan.chains.begin();
    }
    auto saved = std::find_if(system->records.begin(), system->records.end(),
                              [](const auto& record) { return system_record_from(record.second)->first == "Categories"; });
    std::string text = saved != system->records.end() ? system_record_from(saved->second)->second : std::string();
    std::set<std::string> listed;
    for (auto& line : text_lines(text)) listed.insert(std::move(line));
    std::string missing;
    for (const auto& category : categories)
        if (!listed.contains(category)) missing += category + "\n";
    if (missing.empty()) return;
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += missing;
    if (saved != system->records.end()) {
        saved->second = system_record_term("Categories", text);
    } else {
        system->records.emplace_back(0, system_record_term("Categories", text));
        ++plan.sections;
    }
}

// Writes the recovered chains into a new file and builds the trees again: the "SYSTEM" tree
// one key per section, and each category numbered 0 to n-1 in the order its products were
// entered, each product with its line index key.
void write_recovered(DatabaseService& databases, const std::string& file, const std::vector<RecoveredChain>& chains) {
    databases.create_database(recovery_database, file, Place::in_file);
    try {
        const int system = databases.create_tree(recovery_database, system_chain, 20, 4);
        for (const auto& chain : chains) {
            if (chain.name == system_chain) {
                for (const auto& [old_ref, term] : chain.records)
                    databases.key_insert(system, system_record_from(term)->first,
                                         databases.append_record(recovery_database, system_chain, term));
                continue;
            }
            const int count = databases.create_tree(recovery_database, chain.name + "-cnt", 5, 4);
            const int index = databases.create_tree(recovery_database, chain.name + "-idx", 48, 4);
            int number = 0;
            for (const auto& [old_ref, term] : chain.records) {
                const auto ref = databases.append_record(recovery_database, chain.name, term);
                databases.key_insert(count, std::to_string(number++), ref);
                databases.key_insert(index, line_index_key(*product_line(*product_record_from(term))), ref);
            }
        }
        databases.close_database(recovery_database);
    } catch (...) {
        try {
            databases.rollback_pending();
            databases.close_database(recovery_database);
            databases.delete_database(file, Place::in_file);
        } catch (const PlatformError&) {
        }
        throw;
    }
}

}  // namespace

std::string CatalogStore::folder_path(const std::string& file) const {
    return directory_.empty() ? file : directory_ + "/" + file;
}

std::string CatalogStore::damaged_name_for(const std::string& name) const {
    std::string candidate = kept_damaged_copy_name(name);
    for (int n = 2; files::file_exists(catalog_path(candidate)); ++n) candidate = kept_damaged_copy_name(name, n);
    return candidate;
}

std::optional<RecoveryReport> CatalogStore::recover_catalog(const std::string& name) {
    if (refuse_name(name)) return std::nullopt;
    // The original a recovery kept is evidence, not a catalog: recovering it again would only
    // give what its catalog holds already, beside a NAME-damaged-damaged copy.
    if (is_kept_damaged_copy_name(name)) {
        feedback_.error_window(message::kept_damaged_copy);
        return std::nullopt;
    }
    tidy_folder();
    const std::string path = catalog_path(name);
    const std::string temporary = folder_path(recovery_file);
    std::optional<RecoveryReport> report;
    const bool done = guarded([&] {
        // Held from the first read to the last rename: no ORBY opens it in between.
        const HeldDatabase held = databases_.hold_database(path);
        auto found = salvage_pages(held.contents());
        if (!found) throw PlatformError(message::nothing_recovered, path + " has no readable header");
        RecoveryPlan plan = plan_recovery(*found);
        const int lost = static_cast<int>(plan.lost_products.size());
        if (plan.products == 0 && plan.sections == 0 && (lost > 0 || found->trees.empty()))
            throw PlatformError(message::nothing_recovered, path + " holds nothing readable");
        complete_categories(plan);
        // A copy left by a recovery that was cut short is ours to replace.
        if (files::file_exists(temporary)) databases_.delete_database(temporary, Place::in_file);
        write_recovered(databases_, temporary, plan.chains);
        const std::string damaged = damaged_name_for(name);
        databases_.replace_database(temporary, path, catalog_path(damaged));
        report = RecoveryReport{plan.products, lost, damaged};
    });
    if (!done) return std::nullopt;
    return report;
}

}  // namespace orby
