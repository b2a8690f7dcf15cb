// The kinds of UI object that can own the keyboard, and the stack that says which one is in
// front. Every object pushes its kind when it opens and pops it when it closes, so the object
// below gets the keys back. The stack holds kinds only: which editor or field of a kind is
// meant is the business of the part that owns that kind. `s_color` is the colour selection of
// the sYstem/Colors commands while the merchant browses colours.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

namespace orby {

enum class ObjectKind { s_pulldn, s_editor, s_help, s_product, s_error, s_edline, s_index, s_color };

class ObjectStack {
public:
    void push_object(ObjectKind kind) { object_on_screen.insert(object_on_screen.begin(), kind); }

    // Removes the entry of that kind nearest the front; false when there is none.
    bool pop_object(ObjectKind kind) {
        auto found = std::find(object_on_screen.begin(), object_on_screen.end(), kind);
        if (found == object_on_screen.end()) return false;
        object_on_screen.erase(found);
        return true;
    }

    std::optional<ObjectKind> object_in_front() const {
        if (object_on_screen.empty()) return std::nullopt;
        return object_on_screen.front();
    }

    const std::vector<ObjectKind>& entries() const { return object_on_screen; }

private:
    std::vector<ObjectKind> object_on_screen;  // front first
};

}  // namespace orby
