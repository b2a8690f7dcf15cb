// How the highlight bar of the Revise\Organize list moves: for one key, the new first visible
// record (top) and highlighted record (current), and what the window must redraw for it.
//
// The list shows a page of P records from top; the bottom visible number B = top + P - 1 may
// lie past the last record L when the category is shorter than a page. The rules are tried in
// order and the first that applies wins. Invariant, kept by every rule:
// 0 <= top <= current <= L and current <= top + P - 1.
#pragma once

#include <optional>

namespace orby {

struct ListPosition {
    int top = 0;
    int current = 0;
    friend bool operator==(const ListPosition&, const ListPosition&) = default;
};

enum class ListRedraw {
    none,
    scroll_down,  // the contents move down one row; record top is written on the first row
    scroll_up,    // the contents move up one row; record top + P - 1 is written on the last row
    page,         // the page is drawn anew from record top
};

struct ListMove {
    ListPosition to;
    ListRedraw redraw = ListRedraw::none;
};

// The move of a bar key (Up, Down, PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn); nothing for any other
// key code. A bar key with no rule that applies stays where it is.
std::optional<ListMove> move_list_bar(int code, ListPosition at, int last, int page_size);

}  // namespace orby
