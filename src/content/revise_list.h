// The Revise\Organize list: the products of one category, one row each (short description,
// price, delete mark), in record number order. The merchant moves a highlight bar through it,
// marks products for deletion (Del), sorts the category by short description (F2) or puts it
// back in the order entered (F3), and opens the highlighted product in the Revise editor
// (Enter). Esc closes the list, deletes the marked products and numbers the category anew in
// the order entered. While the list is open it is the object s_product of the object stack.
//
// Speed: the list reads from the store only the page it draws, and a bar move repaints two rows
// (a scroll writes one more); with 32,767 products every key stays instant.
//
// Delete marks belong to record numbers, not to products: after F2 or F3 a mark stays on its
// number. They live only while the list is open.
#pragma once

#include "content/list_movement.h"
#include "store/catalog_store.h"
#include "tui/field_window.h"
#include "tui/horizontal_menu.h"
#include "tui/object_stack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orby {

// What the list needs from the program around it.
class ReviseListHost {
public:
    virtual ~ReviseListHost() = default;
    virtual void error_window(int code) = 0;
    virtual void show_context_hint(const std::string& context) = 0;
    virtual void redraw_main_menu() = 0;
    virtual void show_wait(const std::string& context) = 0;
    virtual void hide_wait() = 0;
    // The colours of the Menu scheme: rows in its text colour, the bar in its selection colour.
    virtual MenuColors list_colors() = 0;
    // Opens the Revise editor on the highlighted product of the category.
    virtual bool open_revise_editor(const std::string& category) = 0;
    // F1 and Shift-F1: help on a topic, and the index of help topics.
    virtual void show_help_topic(const std::string& topic) = 0;
    virtual void show_help_index() = 0;
};

// The list while it is open: its category, last record number L, top T and current N.
struct ReviseListState {
    std::string category;
    std::int16_t last = -1;
    int top = 0;
    int current = 0;
};

class ReviseList {
public:
    static constexpr const char* window_name = "revise_organize";
    static constexpr const char* wait_context = "revise";
    static constexpr const char* help_topic = "Revise\\Organize";
    static constexpr int price_width = 10;

    ReviseList(FieldWindows& fields, ObjectStack& objects, CatalogStore& store, ReviseListHost& host)
        : fields_(fields), objects_(objects), store_(store), host_(host) {}

    // Defines the list's field window at (column, row), 58 wide and height high.
    void define_revise_list(int column, int row, int height);
    // Opens the list on a category; an empty category shows message 3023 instead.
    bool start_revise(const std::string& category);
    bool revise_list_key(int code);
    // The highlighted record of the category while the list is open on it.
    std::optional<std::int16_t> revised_record_number(const std::string& category) const;
    // Replaces the highlighted record and redraws its row; false when nothing was replaced.
    bool store_revised_record(const ProductRecord& record);
    // The highlighted product in the product line format, for the Revise editor.
    std::optional<std::string> revised_product_text();
    // After the catalog undid a key's work, the page is drawn again from the file, so that
    // the list never shows what the file does not hold.
    void catalog_rolled_back();

    bool is_open() const { return prod_transient_data.has_value(); }
    const std::optional<ReviseListState>& state() const { return prod_transient_data; }
    int page_size() const;

private:
    struct DeleteMark {
        std::string category;
        std::int16_t number;
    };

    // Brings the window in line with a move; false when the store could not read the rows.
    bool redraw_for(const ListMove& move, ListPosition before);
    bool marked(std::int16_t number) const;
    void toggle_mark();
    void sort(bool by_description);
    void close_list();
    bool ensure_category_open();
    std::vector<std::string> row_values(const ProductRecord& record, int number) const;
    // Draws the page that starts with record first; false when the store could not read it.
    bool draw_page(int first);
    // Writes record number on window row, from a fresh read of that one record.
    bool draw_record(int row, int number);
    void paint(int row, bool selected);

    FieldWindows& fields_;
    ObjectStack& objects_;
    CatalogStore& store_;
    ReviseListHost& host_;
    // The stores keep their names: at most one open list, and the marks, newest first.
    std::optional<ReviseListState> prod_transient_data;
    std::vector<DeleteMark> prod_delete_record;
};

}  // namespace orby
