// Reading and writing the help file.
#include "help/format/help_file.h"

#include "platform/base/cp437.h"
#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"

#include <algorithm>

namespace orby {

HelpFile HelpFile::read(DatabaseService& databases, int selector, std::string_view file, Place place) {
    HelpFile help;
    // The database is closed on both the success and the failure path, so the selector is free
    // again whichever way read ends.
    databases.open_database(selector, file, place);
    try {
        const int tree = databases.open_tree(selector, tree_name);
        for (const TreeEntry& key : databases.tree_entries(tree)) {
            const auto entry = help_entry_from(databases.read_record(selector, key.ref));
            // A single record that does not decode as a help entry aborts the whole read, naming
            // the key.
            if (!entry) throw PlatformError(message::bad_record, "not a help entry: " + key.key);
            // If a key occurs twice, the first entry is kept, and tree_order_ records only keys
            // that were newly inserted, so it holds each key once.
            if (help.topics_.emplace(key.key, *entry).second) help.tree_order_.push_back(key.key);
        }
        databases.close_tree(tree);
    } catch (...) {
        databases.close_database(selector);
        throw;
    }
    databases.close_database(selector);
    return help;
}

std::optional<HelpEntry> HelpFile::entry(std::string_view topic) const {
    const auto found = topics_.find(topic);
    if (found == topics_.end()) return std::nullopt;
    return found->second;
}

// Each call sorts a fresh copy of the tree order.
std::vector<std::string> HelpFile::help_topics() const { return sort_help_topics(tree_order_); }

std::vector<std::string> sort_help_topics(std::vector<std::string> topics) {
    std::stable_sort(topics.begin(), topics.end(), [](const std::string& a, const std::string& b) {
        const std::string upper_a = cp437::to_upper(a);
        const std::string upper_b = cp437::to_upper(b);
        // Bytes are compared unsigned, so code page 437 characters above 127 sort after ASCII. For
        // example, "abc" and "ABD" compare as "ABC" < "ABD", and "AB" comes before "ABC".
        return std::lexicographical_compare(upper_a.begin(), upper_a.end(), upper_b.begin(), upper_b.end(),
                                            [](char x, char y) {
                                                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                                            });
    });
    return topics;
}

void write_help_file(DatabaseService& databases, int selector, std::string_view file,
                     const std::vector<HelpTopic>& topics) {
    databases.create_database(selector, file, Place::in_file);
    try {
        databases.begin_transaction(selector);
        const int tree = databases.create_tree(selector, HelpFile::tree_name, help_topic_key_length, HelpFile::tree_order);
        // Each entry is appended to the chain "help", and the reference returned goes into the
        // tree under the topic's name.
        for (const HelpTopic& topic : topics)
            databases.key_insert(tree, topic.name, databases.append_record(selector, HelpFile::chain_name,
                                                                           help_entry_term(topic.entry)));
        databases.close_tree(tree);
        databases.commit_transaction(selector);
    } catch (...) {
        // Nothing of a help file that failed half way is kept.
        try {
            // An error from the rollback is swallowed, so the exception that is rethrown is the
            // one that caused the failure.
            databases.rollback_transaction(selector);
        } catch (const PlatformError&) {
        }
        databases.close_database(selector);
        throw;
    }
    databases.close_database(selector);
}

}  // namespace orby
