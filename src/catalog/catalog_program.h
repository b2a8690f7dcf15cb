// The catalog program that customers run: the program object that owns its screen, menus,
// dialogs and the customer's order, reads keys and hands each to the object in front, as ORBY
// itself does. It shows what a master copy holds (the title page, the news, the products of
// every category with their long descriptions) and takes an order to an invoice: quantities,
// where it ships, the merchant's tax and shipping lines, the total, and a text file of it.
//
// It talks to the outside only through a KeySource and a Display, and reads the catalog only
// through MasterData, so tests run it headless on a fixture file.
#pragma once

#include "catalog/invoice_text.h"
#include "catalog/master_data.h"
#include "catalog/order.h"
#include "catalog/product_list.h"
#include "catalog/text_page.h"
#include "dialogs/error_window.h"
#include "dialogs/line_input.h"
#include "dialogs/message_window.h"
#include "dialogs/wait_message.h"
#include "platform/editor/editor_service.h"
#include "platform/terminal/key_reader.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_io.h"
#include "tui/field_window.h"
#include "tui/object_stack.h"
#include "tui/pulldown_menu.h"
#include "tui/window_manager.h"

#include <chrono>
#include <optional>
#include <string>

namespace orby {

class CatalogProgram : private PulldownShell, private ErrorWindowHost, private LineInputHost {
public:
    // catalog_name: the name the program runs under ("SHOP"), shown on the status line.
    CatalogProgram(KeySource& keys, Display& display, MasterData& data, std::string catalog_name);
    ~CatalogProgram() override;
    CatalogProgram(const CatalogProgram&) = delete;
    CatalogProgram& operator=(const CatalogProgram&) = delete;

    // Draws the menu bar, the title page and the status line.
    void start_up();
    // Reads one key, waiting at most `wait`, and hands it to the object in front. False when
    // no key came.
    bool step(std::chrono::milliseconds wait);
    // Start-up, then keys until Quit. Returns the exit status.
    int run();
    bool ended() const { return ended_; }

    Screen& screen() { return screen_; }
    const Order& order() const { return order_; }
    const ProductList& product_list() const { return list_; }

private:
    // PulldownShell.
    bool run_menu_command(const std::string& menu, const std::string& action) override;
    bool run_empty_long_menu(const std::string& name) override;
    bool long_menu_chosen(const std::string& menu, const std::string& item) override;
    bool quit() override;
    // ErrorWindowHost: RETRY after "Drive is not ready." writes the invoice again.
    void retry_master_command() override;
    void recover_catalog() override {}
    // LineInputHost.
    bool accept_line_input(const std::string& name, const std::string& text) override;

    struct MenuCommand;
    static const MenuCommand menu_commands[];
    void show_title();
    void show_news();
    void ask_ship_to();
    void show_invoice();
    void ask_invoice_file();
    void clear_order();

    void build_menus();
    void handle_key(int code);
    void dispatch_key(ObjectKind kind, int code);
    // The keys of the lists and pages the program opens over the menus.
    void view_key(int code);
    void open_page(const std::string& title, const std::string& text);
    void open_product();
    void product_page_lines();
    void change_quantity(int delta);
    void set_quantity(int quantity);
    void open_view();
    void close_view();
    bool write_invoice(const std::string& path);
    InvoiceParts invoice_parts() const;
    void draw_banner();
    void draw_status();
    void present();

    Display& display_;
    MasterData& data_;
    std::string catalog_name_;
    Screen screen_;
    WindowManager windows_{screen_};
    ObjectStack objects_;
    KeyReader key_reader_;
    PulldownMenu menus_{windows_, *this};
    MessageWindows messages_{windows_};
    WaitMessage wait_{windows_};
    ErrorWindows errors_{windows_, messages_, wait_, objects_, *this};
    EditorService editors_{screen_};
    LineInputs line_inputs_{windows_, editors_, objects_, *this};
    FieldWindows fields_{windows_};
    Order order_;
    ProductList list_;
    TextPage page_{windows_, "page", 0, 3, 80, 21};
    TextPage product_page_{windows_, "product", 0, 3, 80, 21};
    // The product shown in the product page.
    std::optional<std::pair<std::string, int>> shown_product_;
    std::optional<CatalogProduct> shown_details_;
    std::string last_invoice_path_;
    std::string notice_;  // a word for the status line after an action, until the next key
    bool ended_ = false;
};

}  // namespace orby
