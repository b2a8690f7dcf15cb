// The Revise\Organize list: opening it, its keys, marks, sorting, and leaving it.
#include "content/revise_list.h"

#include "content/revise_texts.h"
#include "platform/base/message_numbers.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {
namespace {

// Shown by start_revise and cleared again when the list closes or does not open.
constexpr const char* hint = "revise_organize";
constexpr const char* line_field = "line";
constexpr const char* del_field = "del_status";

// The title spans 11 + 36 + 5 = 52 of the window's 58 columns, with border characters filling the
// gap between the two labels.
std::string list_title() {
    return "Description" + std::string(36, static_cast<char>(single_border[4])) + "Price";
}

}  // namespace

void ReviseList::define_revise_list(int column, int row, int height) {
    FieldWindowSpec spec;
    spec.column = column;
    spec.row = row;
    spec.width = 58;
    spec.height = height;
    spec.title = list_title();
    spec.title_position = 0;
    spec.border = std::string(single_border);
    spec.scheme = "Menu";
    // Each row has three fields: the short description at column 0 (40 wide), the price at 42, and
    // the three-character "del" mark at 53.
    spec.fields = {{line_field, 0, 40}, {std::string(price_field), 42, price_width}, {del_field, 53, 3}};
    spec.bar = {{0, 56}};
    fields_.define_field_window(window_name, spec);
}

// Falls back to 0 rows when the window reports no row count.
int ReviseList::page_size() const { return fields_.field_window_rows(window_name).value_or(0); }

// Returns false only when the store cannot read the category; an empty category shows an error,
// returns true and leaves the list closed.
bool ReviseList::start_revise(const std::string& category) {
    host_.show_context_hint(hint);
    prod_transient_data.reset();
    // Marks live only while a list is open; none may survive from a list cut short.
    std::erase_if(prod_delete_record, [&](const DeleteMark& m) { return m.category == category; });
    // A negative last number means the category holds no records; no number at all means it could
    // not be read, and no message is shown here.
    const auto last = store_.last_record_number(category);
    if (!last || *last < 0) {
        host_.show_context_hint("");
        host_.redraw_main_menu();
        if (last) host_.error_window(message::no_records_to_revise);
        return last.has_value();
    }
    // The list opens on record 0, with the bar on the first row.
    prod_transient_data = ReviseListState{category, *last, 0, 0};
    // This object is popped again in close_list.
    objects_.push_object(ObjectKind::s_product);
    fields_.open_field_window(window_name);
    draw_page(0);
    paint(0, true);
    return true;
}

bool ReviseList::revise_list_key(int code) {
    if (!prod_transient_data) return false;
    switch (code) {
    case key::help_index:
        host_.show_help_index();
        return true;
    case key::help:
        host_.show_help_topic(help_topic);
        return true;
    case key::enter:
        host_.open_revise_editor(prod_transient_data->category);
        return true;
    case key::escape:
        close_list();
        return true;
    default:
        break;
    }
    // Keys that change the list first unpaint the bar row, and the bar is painted again after the
    // key, so it follows a move or a sort.
    ReviseListState& list = *prod_transient_data;
    paint(list.current - list.top, false);
    if (code == key::delete_char) {
        toggle_mark();
    } else if (code == key::sort || code == key::unsort) {
        sort(code == key::sort);
    } else if (const auto move = move_list_bar(code, {list.top, list.current}, list.last, page_size())) {
        const ListPosition before{list.top, list.current};
        list.top = move->to.top;
        list.current = move->to.current;
        if (!redraw_for(*move, before)) {
            // The store could not read what the move shows (and has said why): the list
            // stays where it was rather than show a page it does not hold.
            list.top = before.top;
            list.current = before.current;
            draw_page(before.top);
        }
    }
    paint(list.current - list.top, true);
    return true;
}

// The current record's number, but only while the list is open on that same category.
std::optional<std::int16_t> ReviseList::revised_record_number(const std::string& category) const {
    if (!prod_transient_data || prod_transient_data->category != category) return std::nullopt;
    return static_cast<std::int16_t>(prod_transient_data->current);
}

bool ReviseList::store_revised_record(const ProductRecord& record) {
    if (!prod_transient_data || !ensure_category_open()) return false;
    const ReviseListState list = *prod_transient_data;
    // On a failed replace the row on screen is left unchanged.
    if (!store_.replace_product_record(list.category, static_cast<std::int16_t>(list.current), record)) return false;
    const int row = list.current - list.top;
    fields_.clear_row(window_name, row);
    // row_values reads the marks, so a "del" mark stays visible after the record is replaced.
    fields_.write_row(window_name, row, row_values(record, list.current));
    return true;
}

std::optional<std::string> ReviseList::revised_product_text() {
    if (!prod_transient_data || !ensure_category_open()) return std::nullopt;
    const auto record =
        store_.get_product_record(prod_transient_data->category, static_cast<std::int16_t>(prod_transient_data->current));
    if (!record) return std::nullopt;
    return revise_text(*record);
}

// Rereads the page at the same top and current from the file, which now holds the rolled-back
// state.
void ReviseList::catalog_rolled_back() {
    if (!prod_transient_data) return;
    draw_page(prod_transient_data->top);
    paint(prod_transient_data->current - prod_transient_data->top, true);
}

bool ReviseList::redraw_for(const ListMove& move, ListPosition before) {
    switch (move.redraw) {
    case ListRedraw::none:
        return true;
    case ListRedraw::scroll_down:
        fields_.scroll_field_window(window_name, -1);
        // The record now at the top is written into the freed first row.
        return draw_record(0, move.to.top);
    case ListRedraw::scroll_up:
        fields_.scroll_field_window(window_name, 1);
        // Since top moved down by one, before.top + P equals the new top + P - 1, the record that
        // belongs on the last row.
        return draw_record(page_size() - 1, before.top + page_size());
    case ListRedraw::page:
        return draw_page(move.to.top);
    }
    return true;
}

// Marks of all categories are kept in one list; only those of the open list's category match. The
// list must be open.
bool ReviseList::marked(std::int16_t number) const {
    return std::any_of(prod_delete_record.begin(), prod_delete_record.end(), [&](const DeleteMark& m) {
        return m.number == number && m.category == prod_transient_data->category;
    });
}

void ReviseList::toggle_mark() {
    const ReviseListState& list = *prod_transient_data;
    const auto number = static_cast<std::int16_t>(list.current);
    const int row = list.current - list.top;
    if (marked(number)) {
        std::erase_if(prod_delete_record,
                      [&](const DeleteMark& m) { return m.number == number && m.category == list.category; });
        fields_.clear_field(window_name, del_field, row);
    } else {
        // New marks go to the front, so close_list collects numbers newest first.
        prod_delete_record.insert(prod_delete_record.begin(), DeleteMark{list.category, number});
        fields_.write_field(window_name, del_field, row, "del");
    }
}

void ReviseList::sort(bool by_description) {
    ReviseListState& list = *prod_transient_data;
    host_.show_wait(wait_context);
    if (ensure_category_open()) {
        // A failure has been shown by the store, which undid the key's work: the page below
        // then shows the category as the file still holds it.
        if (by_description) store_.sort_category(list.category);
        else store_.unsort_category(list.category);
    }
    host_.hide_wait();
    // Whether or not the sort succeeded, the bar returns to the first record and the page is read
    // again.
    list.top = 0;
    list.current = 0;
    draw_page(0);
}

void ReviseList::close_list() {
    // The category is copied because the list state is reset below.
    const std::string category = prod_transient_data->category;
    objects_.pop_object(ObjectKind::s_product);
    fields_.close_field_window(window_name);
    host_.show_context_hint("");
    std::vector<std::int16_t> numbers;
    for (const DeleteMark& m : prod_delete_record)
        if (m.category == category) numbers.push_back(m.number);
    // The list and its marks are gone before the store is asked, so that a failed deletion
    // (which the key's rollback undoes in the file) leaves nothing of the list behind.
    std::erase_if(prod_delete_record, [&](const DeleteMark& m) { return m.category == category; });
    prod_transient_data.reset();
    // Esc always numbers the category anew in the order entered, even with nothing marked.
    if (store_.last_record_number(category)) store_.delete_product_records(category, numbers);
    host_.redraw_main_menu();
}

bool ReviseList::ensure_category_open() {
    // A rolled-back key makes the store forget its category handles; asking for the last
    // number opens them again.
    return store_.last_record_number(prod_transient_data->category).has_value();
}

// A record whose line or price cannot be read shows an empty description or a price of 0.
std::vector<std::string> ReviseList::row_values(const ProductRecord& record, int number) const {
    return {product_line(record).value_or(""), listed_price(product_price(record).value_or(0), price_width),
            marked(static_cast<std::int16_t>(number)) ? "del" : ""};
}

bool ReviseList::draw_page(int first) {
    if (!ensure_category_open()) return false;
    const auto page = store_.product_record_page(prod_transient_data->category, static_cast<std::int16_t>(first),
                                                 page_size());
    if (!page) return false;
    std::vector<std::vector<std::string>> rows;
    // page->count may be less than the page size at the end of the category; clearing the window
    // first blanks the rows left over.
    for (int i = 0; i < page->count; ++i) rows.push_back(row_values(page->records[static_cast<std::size_t>(i)], first + i));
    fields_.clear_field_window(window_name);
    fields_.write_rows(window_name, rows);
    return true;
}

bool ReviseList::draw_record(int row, int number) {
    if (!ensure_category_open()) return false;
    const auto page = store_.product_record_page(prod_transient_data->category, static_cast<std::int16_t>(number), 1);
    // An empty page returns false, so revise_list_key puts the list back where it was.
    if (!page || page->records.empty()) return false;
    fields_.clear_row(window_name, row);
    fields_.write_row(window_name, row, row_values(page->records.front(), number));
    return true;
}

// row counts from the top visible row, not from record 0.
void ReviseList::paint(int row, bool selected) {
    const MenuColors colors = host_.list_colors();
    fields_.paint_row(window_name, row, selected ? colors.selection : colors.text);
}

}  // namespace orby
