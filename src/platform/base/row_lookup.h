// Looking up a row by name. ORBY keeps its per-object data as small tables (vectors of rows
// named by a window, menu or editor name), as the toolkit's services define them; every
// lookup is "the first row whose name is this", written once here.
#pragma once

#include <functional>
#include <iterator>

namespace orby {

// The first row of `rows` whose `field` (a pointer to a data member) equals `key`; nullptr
// when there is none. Const rows give a pointer to const.
template <typename Rows, typename Field, typename Key>
auto first_row_with(Rows& rows, Field field, const Key& key) -> decltype(&*std::begin(rows)) {
    for (auto& row : rows)
        if (std::invoke(field, row) == key) return &row;
    return nullptr;
}

}  // namespace orby
