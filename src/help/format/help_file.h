// The help file ORBY.HLP: a database of the record database service holding a B+ tree "help"
// whose keys are topic names and whose entries refer to help entries (the text itself, or the
// name of a text file holding it) in the chain "help". orbytool make-help writes it; ORBY only
// reads it.
//
// ORBY reads the whole tree once, at start-up, and closes the file again: the topics are few
// and small, a help text is looked up on every F1, and a file held open would keep a second
// ORBY started from the same program directory from having help at all (a database is locked
// by the program that opens it).
#pragma once

#include "help/format/help_source.h"
#include "platform/storage/database.h"
#include "store/record_kinds.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

class HelpFile {
public:
    static constexpr const char* tree_name = "help";
    static constexpr const char* chain_name = "help";
    static constexpr int tree_order = 4;

    HelpFile() = default;
    // Every topic of the help file, read through the given selector, which is free again
    // afterwards. Database errors (a missing file 1315, a file that is not ours 1303, no tree
    // "help" 1321, a damaged entry 1311) are raised as PlatformError.
    static HelpFile read(DatabaseService& databases, int selector, std::string_view file, Place place);

    // The entry of a topic; the topic text is the key, compared exactly.
    std::optional<HelpEntry> entry(std::string_view topic) const;
    // Every topic, sorted ignoring case.
    std::vector<std::string> help_topics() const;
    bool empty() const { return topics_.empty(); }

private:
    std::map<std::string, HelpEntry, std::less<>> topics_;
    std::vector<std::string> tree_order_;  // the keys as the tree gave them
};

// Topics sorted by their upper-cased texts (code page 437), character codes compared from the
// left, so that a prefix comes first and case is ignored; equal ones keep their order.
std::vector<std::string> sort_help_topics(std::vector<std::string> topics);

// Writes a new help file holding these topics (a file of that name must not exist: 1304).
void write_help_file(DatabaseService& databases, int selector, std::string_view file,
                     const std::vector<HelpTopic>& topics);

}  // namespace orby
