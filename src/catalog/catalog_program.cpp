// Start-up, the key loop and the views of the catalog program.
#include "catalog/catalog_program.h"

#include "catalog/invoice_text.h"
#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"
#include "platform/storage/file_services.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {
namespace {

// Names both the banner window and the colour scheme it draws with: start_up sets colours under
// this name and draw_banner passes it as the window's scheme.
constexpr const char* banner_window = "catalog_banner";
constexpr const char* menu_scheme = "Menu";
constexpr const char* main_menu = "main_menu";
constexpr std::string_view bar_text = "  Title,   News,   Products,   Order,   Quit  ";
// Items are separated by newlines, and each must match, letter for letter, the item text in
// build_menus and in menu_commands, since commands are found by comparing text.
constexpr std::string_view order_items = "Ship to\nInvoice\nWrite invoice\nClear order";

// ORBY's own colours before anybody changes them.
constexpr int plain = 7;
// Colour attributes for highlighted menu letters and for the selection bar; selection is also
// handed to the product list and to the error windows.
constexpr int hot_letter = 15;
constexpr int selection = 112;

// The banner has 22 rows, so status_row is 21, its last row; draw_banner writes title text only on
// rows 1 to 20 and keeps row 21 for the status line.
constexpr int banner_height = 22;
constexpr int status_row = banner_height - 1;
// The text of a page: its interior less a blank column on either side.
constexpr int page_width = 76;

// Errors of the screen and keyboard themselves mean the program cannot go on.
bool stops_the_program(int number) { return number >= 2000 && number < 3000; }

// Strips spaces and tabs at both ends, so "  12 \t" becomes "12"; a text that is all blanks gives
// an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Every line gets its own trailing newline, so an empty list gives an empty text and the last line
// still ends in "\n".
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

// Keys are read through the built-in bindings until something else replaces them; the product list
// is given the selection colour for its bar.
CatalogProgram::CatalogProgram(KeySource& keys, Display& display, MasterData& data, std::string catalog_name)
    : display_(display),
      data_(data),
      catalog_name_(std::move(catalog_name)),
      key_reader_(keys, KeyBindings::built_in()),
      list_(fields_, data_, order_, selection) {}

CatalogProgram::~CatalogProgram() = default;

// Colours are set before anything is drawn. The pulldown object is pushed first so that handle_key
// always finds something in front to send keys to. The status line is drawn and the screen
// presented only after every window, menu and field is defined.
void CatalogProgram::start_up() {
    screen_.set_cursor_visible(false);
    windows_.set_window_colors("Window", plain, plain);
    windows_.set_window_colors(banner_window, plain, plain);
    menus_.set_menu_colors(menu_scheme, plain, plain, hot_letter, selection);
    draw_banner();
    objects_.push_object(ObjectKind::s_pulldn);
    build_menus();
    line_inputs_.define_line_input("quantity", 34, 10, 12, single_border, "Quantity", "Window");
    line_inputs_.define_line_input("ship_to", 31, 7, 32, single_border, "Ship to (state or province)", "Window");
    line_inputs_.define_line_input("invoice_file", 31, 9, 44, single_border, "Write the invoice to", "Window");
    errors_.define_error_windows(selection);
    editors_.set_settings(key_reader_.bindings().settings());
    draw_status();
    present();
}

// The menu bar owns Title and News as direct actions and opens the Products and Order pulldowns at
// columns 18 and 31 of row 2. The Products menu gets one entry per category of the master data.
void CatalogProgram::build_menus() {
    menus_.create_main_menu(main_menu, bar_text, 0, 0, menu_scheme);
    const PulldownObject bar{MenuKind::s_horizontal_menu, main_menu};
    const PulldownObject order{MenuKind::s_short_menu, "Order"};
    menus_.add_menu_relation(bar, {MenuKind::s_action, "Title"}, 0, 0);
    menus_.add_menu_relation(bar, {MenuKind::s_action, "News"}, 0, 0);
    menus_.add_menu_relation(bar, {MenuKind::s_long_menu, "Products"}, 18, 2);
    menus_.add_menu_relation(bar, order, 31, 2);
    menus_.create_pulldown_long_menu("Products", 14, menu_scheme);
    menus_.fill_long_menu_from_list("Products", data_.categories());
    menus_.create_pulldown_short_menu("Order", order_items, 15, 15, menu_scheme);
    for (const char* item : {"Ship to", "Invoice", "Write invoice", "Clear order"})
        menus_.add_menu_relation(order, {MenuKind::s_action, item}, 0, 0);
}

// Returns false when no key arrives within wait, and the screen is presented only after a key has
// been handled.
bool CatalogProgram::step(std::chrono::milliseconds wait) {
    const auto code = key_reader_.read_key(wait);
    if (!code) return false;
    handle_key(*code);
    present();
    return true;
}

// Loops until quit sets ended_; since step is given KeySource::forever, each pass waits for a key.
int CatalogProgram::run() {
    start_up();
    while (!ended_) step(KeySource::forever);
    return 0;
}

// notice_ is cleared first, so a notice shows for one key only. Screen and keyboard errors (2000
// to 2999) and any error after quit are thrown on; all others open an error window and the program
// carries on. The status is not redrawn after quit, because quit has removed every window.
void CatalogProgram::handle_key(int code) {
    notice_.clear();
    try {
        if (const auto kind = objects_.object_in_front()) dispatch_key(*kind, code);
    } catch (const PlatformError& error) {
        if (ended_ || stops_the_program(error.number())) throw;
        errors_.error_window(error.number());
    }
    if (!ended_) draw_status();
}

// Keys go to whichever object is in front; an edit-line object with no field in front swallows the
// key.
void CatalogProgram::dispatch_key(ObjectKind kind, int code) {
    switch (kind) {
    case ObjectKind::s_pulldn: menus_.pulldown_key(code); return;
    case ObjectKind::s_error: errors_.error_window_key(code); return;
    case ObjectKind::s_edline:
        if (auto field = line_inputs_.front_line_input()) line_inputs_.line_input_key(*field, code);
        return;
    case ObjectKind::s_product: view_key(code); return;
    default: return;
    }
}

// The commands behind the menu items, by menu and item text.
struct CatalogProgram::MenuCommand {
    std::string_view menu;
    std::string_view item;
    // Member function run on this program when the menu and item both match.
    void (CatalogProgram::*run)();
};

// Title and News hang off the main bar; the rest belong to the Order pulldown.
const CatalogProgram::MenuCommand CatalogProgram::menu_commands[] = {
    {main_menu, "Title", &CatalogProgram::show_title},
    {main_menu, "News", &CatalogProgram::show_news},
    {"Order", "Ship to", &CatalogProgram::ask_ship_to},
    {"Order", "Invoice", &CatalogProgram::show_invoice},
    {"Order", "Write invoice", &CatalogProgram::ask_invoice_file},
    {"Order", "Clear order", &CatalogProgram::clear_order},
};

// The first row whose menu and item both match runs; false tells the caller that no command here
// handles this choice.
bool CatalogProgram::run_menu_command(const std::string& menu, const std::string& action) {
    for (const MenuCommand& command : menu_commands) {
        if (command.menu != menu || command.item != action) continue;
        (this->*command.run)();
        return true;
    }
    return false;
}

void CatalogProgram::show_title() { open_page("Title", data_.section("Title")); }
void CatalogProgram::show_news() { open_page("News", data_.section("News")); }
void CatalogProgram::ask_ship_to() { line_inputs_.open_line_input("ship_to"); }
void CatalogProgram::ask_invoice_file() { line_inputs_.open_line_input("invoice_file"); }

// The invoice lines go onto the page as they are, without wrapping at page_width.
void CatalogProgram::show_invoice() {
    page_.open("Invoice", invoice_lines(invoice_parts(), order_));
    open_view();
}

// The notice stays on the status line until the next key clears it.
void CatalogProgram::clear_order() {
    order_.clear();
    notice_ = "The order is empty.";
}

// Used when the Products menu has no entries: a page saying so appears in place of an empty list.
bool CatalogProgram::run_empty_long_menu(const std::string& name) {
    if (name != "Products") return false;
    open_page("Products", "This catalog has no products.");
    return true;
}

bool CatalogProgram::long_menu_chosen(const std::string& menu, const std::string& item) {
    if (menu != "Products") return false;
    list_.open(item);
    open_view();
    return true;
}

// The list is closed and the screen cleared, with the cursor left visible on the bottom row, and
// presented before ended_ is set, so the program leaves a clean screen. Once ended_ is set, run
// stops and handle_key rethrows any error.
bool CatalogProgram::quit() {
    list_.close();
    screen_.remove_all_windows();
    screen_.set_screen_cursor(screen_.rows() - 1, 0);
    screen_.set_cursor_visible(true);
    present();
    ended_ = true;
    return true;
}

void CatalogProgram::open_view() { objects_.push_object(ObjectKind::s_product); }
void CatalogProgram::close_view() { objects_.pop_object(ObjectKind::s_product); }

// The text is wrapped to page_width columns before it goes on the page.
void CatalogProgram::open_page(const std::string& title, const std::string& text) {
    page_.open(title, page_lines(text, page_width));
    open_view();
}

// One view object carries three layers, checked in this order: the product page over the list,
// then the list, then a plain page. Esc on the product page returns to the list and leaves the
// view object in place; Esc on the list or on a page pops it.
void CatalogProgram::view_key(int code) {
    if (product_page_.is_open()) {
        if (code == key::escape) {
            product_page_.close();
            shown_product_.reset();
            shown_details_.reset();
            list_.redraw();
        } else if (code == '+' || code == '-') {
            change_quantity(code == '+' ? 1 : -1);
        } else if (code == key::enter) {
            line_inputs_.open_line_input("quantity");
        } else {
            product_page_.key(code);
        }
        return;
    }
    if (list_.is_open()) {
        if (code == key::escape) {
            list_.close();
            close_view();
        } else if (code == key::enter) {
            open_product();
        } else if (code == '+' || code == '-') {
            change_quantity(code == '+' ? 1 : -1);
        } else {
            list_.key(code);
        }
        return;
    }
    if (page_.is_open()) {
        if (code == key::escape) {
            page_.close();
            close_view();
        } else {
            page_.key(code);
        }
    }
}

// Category, number and a copy of the product are kept, so the page and later quantity changes
// refer to this product even when the list's position differs; with no current entry nothing
// opens.
void CatalogProgram::open_product() {
    const auto number = list_.current();
    const CatalogProduct* product = list_.current_product();
    if (!number || !product) return;
    shown_product_ = std::make_pair(*list_.category(), *number);
    shown_details_ = *product;
    product_page_.open(product->line, {});
    product_page_lines();
}

// The page has a header with price and quantity ordered, a rule page_width characters wide, then
// the wrapped description; it is rebuilt after each quantity change so the Ordered count stays
// current.
void CatalogProgram::product_page_lines() {
    if (!shown_product_ || !shown_details_) return;
    const int ordered = order_.quantity(shown_product_->first, shown_product_->second);
    std::vector<std::string> lines = {"Price: " + format_cents(to_cents(shown_details_->price)) +
                                          "    Ordered: " + std::to_string(ordered),
                                      std::string(page_width, '\xC4')};
    for (std::string& line : page_lines(shown_details_->desc, page_width)) lines.push_back(std::move(line));
    product_page_.set_lines(std::move(lines));
}

// The open product page wins over the list's current entry; with neither there is nothing to
// change. With 3 ordered, '-' sets 2.
void CatalogProgram::change_quantity(int delta) {
    std::optional<int> now;
    if (shown_product_) now = order_.quantity(shown_product_->first, shown_product_->second);
    else if (auto number = list_.current()) now = order_.quantity(*list_.category(), *number);
    if (now) set_quantity(*now + delta);
}

// Either path redraws the list afterwards so the quantities shown there match the order.
void CatalogProgram::set_quantity(int quantity) {
    if (shown_product_ && shown_details_) {
        order_.set_quantity(shown_product_->first, shown_product_->second, shown_details_->line,
                            to_cents(shown_details_->price), quantity);
        product_page_lines();
    } else if (const CatalogProduct* product = list_.current_product()) {
        order_.set_quantity(*list_.category(), *list_.current(), product->line, to_cents(product->price), quantity);
    }
    list_.redraw();
}

// Returns true for each of its own fields, even when the input is refused; then the field stays
// open for another try, and false is returned only for names it does not know. Quantity takes one
// to four digits, so " 12 " gives 12, at most 9999 fits in an int, and "12345" is refused. A
// ship-to text of exactly two characters is treated as a code when choosing which error to show.
// Only accepted input pops the edit-line object and closes the field.
bool CatalogProgram::accept_line_input(const std::string& name, const std::string& text) {
    const std::string typed = trimmed(text);
    if (name == "quantity") {
        const bool digits = !typed.empty() && typed.size() <= 4 &&
                            std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) {
            errors_.error_window(message::bad_quantity);
            return true;
        }
        set_quantity(std::stoi(typed));
    } else if (name == "ship_to") {
        const auto region = find_ship_to(typed);
        if (!region) {
            const bool code = typed.size() == 2;
            errors_.error_window(code ? message::unknown_code : message::unknown_name);
            return true;
        }
        order_.set_ship_to(*region);
        notice_ = "Shipping to " + std::string(region->name) + ".";
    } else if (name == "invoice_file") {
        if (typed.empty()) return true;
        if (!write_invoice(typed)) return true;
    } else {
        return false;
    }
    objects_.pop_object(ObjectKind::s_edline);
    line_inputs_.close_line_input(name);
    return true;
}

// The path is remembered before writing, so retry_master_command can try it again even if this
// write fails; a failure shows its error and returns false.
bool CatalogProgram::write_invoice(const std::string& path) {
    last_invoice_path_ = path;
    try {
        files::write_file(path, joined(invoice_lines(invoice_parts(), order_)));
    } catch (const PlatformError& error) {
        errors_.error_window(error.number());
        return false;
    }
    notice_ = "Invoice written to " + path + ".";
    return true;
}

// Does nothing until a path has been given. After a successful rewrite, an invoice field still in
// front is closed as if its input had been accepted.
void CatalogProgram::retry_master_command() {
    if (last_invoice_path_.empty() || !write_invoice(last_invoice_path_)) return;
    if (line_inputs_.front_line_input() == "invoice_file") {
        objects_.pop_object(ObjectKind::s_edline);
        line_inputs_.close_line_input("invoice_file");
    }
}

// Holds pointers into data_'s tax and shipping, so the parts are good only while data_ lives.
InvoiceParts CatalogProgram::invoice_parts() const {
    return {data_.section("Letter Head"), data_.section("Payment"), data_.section("Footer"), &data_.tax(),
            &data_.shipping()};
}

// The banner spans the full screen width and opens at row 3. Title lines fill rows 1 to 20 at
// most; longer titles are cut there.
void CatalogProgram::draw_banner() {
    windows_.define_window(banner_window, screen_.columns(), banner_height, blank_border, "", centred_title,
                           banner_window);
    // Under every other window for the whole run: the title page greets the customer.
    windows_.open_window(banner_window, 0, 3);
    const auto lines = page_lines(data_.section("Title"), page_width);
    windows_.with_window(banner_window, [&](Screen& screen) {
        screen.remove_frame();
        for (int row = 0; row < status_row - 1 && row < static_cast<int>(lines.size()); ++row)
            screen.field_write(Row(row + 1), Column(1), page_width, lines[static_cast<std::size_t>(row)]);
        screen.restore_frame();
    });
}

// A pending notice takes the place of the key hint. The summary is right-aligned: with width 80
// and a 40-character summary, the hint is cut to 38 characters, padded to 40, and the summary
// appended, giving exactly 80. With a summary as wide as the screen or wider, the hint is dropped.
void CatalogProgram::draw_status() {
    std::string hint = notice_;
    if (hint.empty()) {
        const auto front = objects_.object_in_front();
        if (front == ObjectKind::s_product && product_page_.is_open()) hint = "Enter:Quantity  +/-:Qty  Esc:Back";
        else if (front == ObjectKind::s_product && list_.is_open()) hint = "Enter:Details  +/-:Qty  Esc:Back";
        else if (front == ObjectKind::s_product) hint = "PgUp/PgDn:Page  Esc:Back";
        else if (front == ObjectKind::s_edline) hint = "Enter:Accept  Esc:Cancel";
        else if (front == ObjectKind::s_error) hint = "Enter:Continue";
        else hint = "Enter:Choose  Esc:Back";
    }
    std::string summary = catalog_name_ + "  Ship to: " +
                          (order_.ship_to() ? std::string(order_.ship_to()->code) : std::string("--")) +
                          "  Items: " + std::to_string(order_.pieces()) +
                          "  Total: " + format_cents(order_total(invoice_parts(), order_));
    const int width = screen_.columns();
    std::string line = hint.substr(0, static_cast<std::size_t>(std::max(0, width - static_cast<int>(summary.size()) - 2)));
    line.resize(static_cast<std::size_t>(std::max(0, width - static_cast<int>(summary.size()))), ' ');
    line += summary;
    windows_.with_window(banner_window, [&](Screen& screen) {
        screen.remove_frame();
        screen.field_write(Row(status_row), Column(0), width, line);
        screen.restore_frame();
    });
}

// Sends the whole screen buffer to the display; nothing drawn shows until this is called.
void CatalogProgram::present() { display_.present(screen_); }

}  // namespace orby
