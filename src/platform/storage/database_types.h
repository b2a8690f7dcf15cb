// The values the record database hands out: record references, tree descriptions and tree
// entries. Kept apart from the storage itself so that its callers never see how it is stored.
#pragma once

#include <cstdint>
#include <string>

namespace orby {

using RecordRef = std::int64_t;

struct TreeInfo {
    std::int64_t id = 0;
    std::string name;
    int key_length = 0;
    int order = 0;
};

struct TreeEntry {
    std::string key;
    RecordRef ref = 0;
    std::int64_t seq = 0;  // insertion order among equal keys

    bool operator==(const TreeEntry&) const = default;
};

}  // namespace orby
