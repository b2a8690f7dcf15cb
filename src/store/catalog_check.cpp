// The check of a catalog's own invariants, one pass over its chains and trees.
#include "store/catalog_check.h"

#include "platform/base/platform_error.h"
#include "store/record_kinds.h"

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace orby {
namespace {

// The name of the chain that holds sections and of the tree that indexes them; records of every
// other chain must decode as products.
constexpr const char* system_chain = "SYSTEM";

// A chain as read: refs keeps the read order, which only its size is used for, and members answers
// whether a tree entry points into this chain.
struct Chain {
    std::vector<RecordRef> refs;
    std::unordered_set<RecordRef> members;
};

// The entries of a tree by name, or nothing when the tree does not exist.
const std::vector<TreeEntry>* entries_of(const std::map<std::string, std::vector<TreeEntry>>& trees, const std::string& name) {
    const auto found = trees.find(name);
    return found == trees.end() ? nullptr : &found->second;
}

}  // namespace

// Works in three passes: it decodes every record of every chain, then checks that each tree entry
// names a live record, then checks the SYSTEM tree against the sections and each category's two
// trees against its chain; the first failure ends the check with its text.
std::optional<std::string> catalog_fault(DatabaseService& databases, int selector) {
    std::map<std::string, Chain> chains;
    // emplace keeps the first chain when a ref is met twice.
    std::unordered_map<RecordRef, std::string> owner;  // every live record and its chain
    // Each section's ref with its full key, so the SYSTEM tree's keys can be compared with what
    // the records say.
    std::map<RecordRef, std::string> section_keys;
    for (const auto& name : databases.chain_names(selector)) {
        std::vector<std::pair<RecordRef, Term>> records;
        try {
            records = databases.chain_records(selector, name);
        } catch (const PlatformError& error) {
            // Only an undecodable record becomes a fault text; any other database error leaves the
            // check to the caller.
            if (error.number() == message::bad_record) return "a record of " + name + " does not decode";
            throw;
        }
        auto& chain = chains[name];
        for (const auto& [ref, term] : records) {
            chain.refs.push_back(ref);
            chain.members.insert(ref);
            owner.emplace(ref, name);
            if (name == system_chain) {
                auto section = system_record_from(term);
                if (!section) return "record " + std::to_string(ref) + " of SYSTEM is not a section";
                section_keys.emplace(ref, section->first);
            } else {
                auto product = product_record_from(term);
                if (!product || !product_line(*product)) return "record " + std::to_string(ref) + " of " + name + " is not a product";
            }
        }
    }

    // Each tree is read once, whole.
    std::map<std::string, std::vector<TreeEntry>> trees;
    for (const auto& tree : databases.tree_list(selector)) {
        const int open = databases.open_tree(selector, tree.name);
        auto entries = databases.tree_entries(open);
        databases.close_tree(open);
        // Here an entry only has to name some live record; which chain it belongs to is checked
        // below, per tree.
        for (const auto& entry : entries)
            if (!owner.contains(entry.ref))
                return "tree " + tree.name + " points at record " + std::to_string(entry.ref) + ", which does not exist";
        trees.emplace(tree.name, std::move(entries));
    }

    const auto* system = entries_of(trees, system_chain);
    if (!system) return "the SYSTEM tree is missing";
    std::set<std::string> keys;
    std::set<RecordRef> indexed_sections;
    for (const auto& entry : *system) {
        const auto key = section_keys.find(entry.ref);
        if (key == section_keys.end()) return "the SYSTEM tree points outside the SYSTEM chain";
        // SYSTEM keys hold at most 20 characters, so a longer section key matches on its first 20:
        // a 25-character key is stored and compared cut to 20.
        if (key->second.substr(0, 20) != entry.key) return "the SYSTEM key " + entry.key + " names another section";
        // Both the key and the record must be new, so no section sits under two keys and no key
        // names two sections.
        if (!keys.insert(entry.key).second || !indexed_sections.insert(entry.ref).second) return "the SYSTEM key " + entry.key + " is doubled";
    }
    // Every entry has named a distinct section, so equal sizes mean no section was left out.
    if (indexed_sections.size() != section_keys.size()) return "a section has no SYSTEM key";

    for (const auto& [name, chain] : chains) {
        // A category with no products needs no trees.
        if (name == system_chain || chain.refs.empty()) continue;
        const auto* numbers = entries_of(trees, name + "-cnt");
        const auto* index = entries_of(trees, name + "-idx");
        if (!numbers || !index) return "category " + name + " lacks its trees";
        const std::size_t count = chain.refs.size();
        if (numbers->size() != count) return "category " + name + " has " + std::to_string(numbers->size()) + " numbers for " + std::to_string(count) + " products";
        if (index->size() != count) return "category " + name + " has " + std::to_string(index->size()) + " index keys for " + std::to_string(count) + " products";
        std::vector<bool> numbered(count, false);
        std::unordered_set<RecordRef> by_number;
        for (const auto& entry : *numbers) {
            std::size_t number = 0;
            // A number key is "0" or digits without a leading zero: "07" fails even though its
            // value is 7.
            bool digits = !entry.key.empty() && (entry.key == "0" || entry.key[0] != '0');
            for (const char c : entry.key) {
                digits = digits && c >= '0' && c <= '9';
                number = number * 10 + static_cast<std::size_t>(c - '0');
                // Stops before a long key can overflow: with count 3, key "12" reaches 12 and
                // stops, then fails the range test below.
                if (number > count) break;
            }
            // With exactly count keys, each distinct and below count, the keys are exactly 0 to
            // count-1.
            if (!digits || number >= count || numbered[number]) return "category " + name + " has a gap or a double in its numbers";
            numbered[number] = true;
            // Distinct refs into the chain, as many as it has records, give each product exactly
            // one number.
            if (!chain.members.contains(entry.ref) || !by_number.insert(entry.ref).second)
                return "number " + entry.key + " of " + name + " points at the wrong record";
        }
        std::unordered_set<RecordRef> by_line;
        // Only the refs are checked, not whether each key matches its product's line.
        for (const auto& entry : *index)
            if (!chain.members.contains(entry.ref) || !by_line.insert(entry.ref).second)
                return "an index key of " + name + " points at the wrong record";
    }
    return std::nullopt;
}

}  // namespace orby
