// The paged product list.
#include "catalog/product_list.h"

#include "catalog/invoice_charges.h"
#include "platform/base/text_services.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {
namespace {

constexpr int list_width = 80;
// The window's frame takes two of its rows, so visible_rows gives 21 - 2 = 19 product rows.
constexpr int list_height = 21;

}  // namespace

ProductList::ProductList(FieldWindows& fields, MasterData& data, const Order& order, int highlight)
    : fields_(fields), data_(data), order_(order), highlight_(highlight) {}

void ProductList::open(const std::string& category) {
    FieldWindowSpec spec;
    spec.column = 0;
    spec.row = 3;
    spec.width = list_width;
    spec.height = list_height;
    spec.title = category;
    spec.scheme = "Window";
    // The columns of the quantity, short description and price fields; the bar spans the window's
    // inside width.
    spec.fields = {{"qty", 1, 5}, {"line", 8, 40}, {std::string(price_field), 50, 12}};
    spec.bar = {{0, list_width - 2}};
    fields_.define_field_window(window_name, spec);
    fields_.open_field_window(window_name);
    category_ = category;
    // An unknown category counts 0 products and opens showing the empty-category message.
    count_ = data_.product_count(category);
    top_ = 0;
    row_ = 0;
    products_read_ = 0;
    // The page must be read before redraw, because draw_row reads its products from page_.
    read_page();
    redraw();
}

void ProductList::close() {
    // The window is closed only while a category is open, so close() can be called twice.
    if (category_) fields_.close_field_window(window_name);
    category_.reset();
    page_.clear();
}

int ProductList::visible_rows() const { return list_height - 2; }

std::optional<int> ProductList::current() const {
    // Gives no current product while the list is closed or the category is empty.
    if (!category_ || count_ == 0) return std::nullopt;
    return top_ + row_;
}

const CatalogProduct* ProductList::current_product() const {
    if (!current() || row_ >= static_cast<int>(page_.size())) return nullptr;
    return &page_[static_cast<std::size_t>(row_)];
}

// Keys other than the movement keys return false, leaving them to the caller.
bool ProductList::key(int code) {
    const int index = top_ + row_;
    switch (code) {
    case key::cursor_up: move_to(index - 1); return true;
    case key::cursor_down: move_to(index + 1); return true;
    case key::page_up: move_to(index - visible_rows()); return true;
    case key::page_down: move_to(index + visible_rows()); return true;
    case key::text_start:
    case key::line_start: move_to(0); return true;
    case key::text_end:
    case key::line_end: move_to(count_ - 1); return true;
    default: return false;
    }
}

void ProductList::move_to(int index) {
    if (count_ == 0) return;
    // The count_ == 0 return above guarantees that 0 .. count_ - 1 is a valid clamp range.
    index = std::clamp(index, 0, count_ - 1);
    int top = top_;
    // The bar stays on screen; a page key moves the page with it, as the long menus do.
    if (index < top) top = index;
    // If top is 0 and the bar moves to index 24, top becomes 24 - 19 + 1 = 6 and the bar lands on
    // row 18.
    if (index >= top + visible_rows()) top = index - visible_rows() + 1;
    const int previous_row = row_;
    row_ = index - top;
    // A scroll re-reads and redraws the whole page. Otherwise only the old and new bar rows are
    // repainted.
    if (top != top_) {
        top_ = top;
        read_page();
        redraw();
        return;
    }
    draw_row(previous_row);
    draw_row(row_);
}

void ProductList::read_page() {
    page_.clear();
    // The last page may be short: with 20 products and top 6, only 14 rows are read.
    const int rows = std::min(visible_rows(), count_ - top_);
    for (int row = 0; row < rows; ++row) {
        page_.push_back(data_.product(*category_, top_ + row));
        // products_read_ counts every product read from the file, across all pages.
        ++products_read_;
    }
}

void ProductList::redraw() {
    fields_.clear_field_window(window_name);
    if (count_ == 0) {
        fields_.write_field(window_name, "line", 0, "No products in this category.");
        return;
    }
    for (int row = 0; row < static_cast<int>(page_.size()); ++row) draw_row(row);
}

void ProductList::draw_row(int row) {
    // Rows past a short last page have nothing to draw and are skipped.
    if (row < 0 || row >= static_cast<int>(page_.size())) return;
    const CatalogProduct& product = page_[static_cast<std::size_t>(row)];
    // The quantity column shows how many of the product are in the order and stays blank while
    // that is 0.
    const int quantity = order_.quantity(*category_, top_ + row);
    fields_.write_row(window_name, row,
                      {quantity > 0 ? text::right_aligned(std::to_string(quantity), 4) : std::string(), product.line,
                       format_cents(to_cents(product.price))});
    const auto colors = fields_.windows().get_window_colors("Window").value_or(SchemeColors{});
    // The bar row gets the highlight colour and the other rows the scheme's text colour, with
    // default colours when the "Window" scheme is not found.
    fields_.paint_row(window_name, row, row == row_ ? highlight_ : colors.text);
}

}  // namespace orby
