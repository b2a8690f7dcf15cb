// The movement rules of the Revise\Organize list's highlight bar.
#include "content/list_movement.h"

#include "platform/terminal/key_codes.h"

namespace orby {

// b, the bottom visible number, may exceed l when the category is shorter than a page.
std::optional<ListMove> move_list_bar(int code, ListPosition at, int last, int page_size) {
    const int t = at.top;
    const int n = at.current;
    const int l = last;
    const int p = page_size;
    const int b = t + p - 1;
    const ListMove stay{at, ListRedraw::none};
    auto to = [](int top, int current, ListRedraw redraw = ListRedraw::none) {
        return ListMove{{top, current}, redraw};
    };
    switch (code) {
    case key::cursor_up:
        if (t == 0 && n == 0) return stay;
        // On the top row, Up scrolls by one: top 5 and current 5 become 4 and 4.
        if (n == t) return to(t - 1, t - 1, ListRedraw::scroll_down);
        return to(t, n - 1);
    case key::cursor_down:
        if (n == l) return stay;
        if (n == b) return to(t + 1, b + 1, ListRedraw::scroll_up);
        return to(t, n + 1);
    case key::page_up:
        if (t == 0 && n == 0) return stay;
        // From the top row, page up moves a full page when there is room, otherwise to 0: with p
        // 10 and top 3 the result is 0, 0.
        if (n == t && t - p >= 0) return to(t - p, t - p, ListRedraw::page);
        if (n == t) return to(0, 0, ListRedraw::page);
        return to(t, t);
    case key::page_down:
        if (l == b && n == b) return stay;
        if (n == b && b + p <= l) return to(t + p, b + p, ListRedraw::page);
        // On the bottom row with less than a page left, the last record goes to the bottom row: t
        // 0, p 10, l 14 gives top 5, current 14.
        if (n == b) return to(t + l - b, l, ListRedraw::page);
        if (l < b) return to(t, l);
        return to(t, b);
    case key::text_start:
        return to(0, 0, ListRedraw::page);
    case key::text_end:
        // With l 14 and p 10, End gives top 5 and current 14.
        if (l - p + 1 >= 0) return to(l - p + 1, l, ListRedraw::page);
        if (n == l) return to(t, l);
        return stay;
    default:
        return std::nullopt;
    }
}

}  // namespace orby
