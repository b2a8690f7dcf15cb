// The product list of one category: a field window of quantity ordered, short description
// and price, one product per row, with a bar on the current one.
//
// Only the page on screen is read from the master data file, product by product through its
// number, so paging through 32,767 products costs what paging through ten does; the page is
// read again only when the window scrolls.
#pragma once

#include "catalog/master_data.h"
#include "catalog/order.h"
#include "tui/field_window.h"

#include <optional>
#include <string>
#include <vector>

namespace orby {

class ProductList {
public:
    static constexpr const char* window_name = "products";

    // highlight: the attribute of the bar on the current product.
    ProductList(FieldWindows& fields, MasterData& data, const Order& order, int highlight);

    void open(const std::string& category);
    void close();
    bool is_open() const { return category_.has_value(); }

    // Up, down, page up, page down, Home/Ctrl-PgUp, End/Ctrl-PgDn; false for any other key.
    bool key(int code);
    // The category and number of the current product; nothing for an empty category.
    const std::optional<std::string>& category() const { return category_; }
    std::optional<int> current() const;
    const CatalogProduct* current_product() const;
    // Shows the quantities of the order again (after a change of quantity).
    void redraw();

    // How many products were read from the file since the list opened: what paging costs.
    long products_read() const { return products_read_; }

private:
    int visible_rows() const;
    void move_to(int index);
    void read_page();
    void draw_row(int row);

    FieldWindows& fields_;
    MasterData& data_;
    const Order& order_;
    int highlight_;
    std::optional<std::string> category_;
    int count_ = 0;
    int top_ = 0;
    int row_ = 0;
    std::vector<CatalogProduct> page_;  // the products of rows 0, 1, ... from top_
    long products_read_ = 0;
};

}  // namespace orby
