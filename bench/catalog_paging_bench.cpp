// The catalog program's product list: paging through the largest category a catalog can hold
// (32,767 products) against paging the same number of pages through a category of 1,000, in
// the same run and the same data file. Only the pages shown are read, so the ratio should stay
// near 1 however large the category is.
#include "catalog/master_data.h"
#include "catalog/order.h"
#include "catalog/product_list.h"
#include "platform/storage/database.h"
#include "platform/terminal/key_codes.h"
#include "store/record_kinds.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using namespace orby;
using Clock = std::chrono::steady_clock;

void write_category(DatabaseService& databases, const std::string& name, int count) {
    const int tree = databases.create_tree(MasterData::selector, name, 5, 4);
    for (int n = count - 1; n >= 0; --n) {
        const auto record = make_product_record("Product " + std::to_string(n), n + 0.99, "Number " + std::to_string(n));
        databases.key_insert(tree, std::to_string(n),
                             databases.append_record(MasterData::selector, name, product_record_term(record)));
    }
}

void write_data_file(const std::string& path) {
    DatabaseService databases;
    databases.create_database(MasterData::selector, path, Place::in_file);
    const int system = databases.create_tree(MasterData::selector, "SYSTEM", 20, 4);
    databases.key_insert(system, "Title",
                         databases.append_record(MasterData::selector, "SYSTEM", system_record_term("Title", "Bench")));
    write_category(databases, "Small", 1000);
    write_category(databases, "Largest", 32767);
    databases.close_database(MasterData::selector);
}

// Opens the list and pages: down 50 pages, to the end, back to the start, ten times over.
double page_through(MasterData& data, const std::string& category) {
    Screen screen;
    WindowManager windows(screen);
    windows.set_window_colors("Window", 7, 7);
    FieldWindows fields(windows);
    Order order;
    ProductList list(fields, data, order, 112);
    const auto start = Clock::now();
    for (int round = 0; round < 10; ++round) {
        list.open(category);
        for (int page = 0; page < 50; ++page) list.key(key::page_down);
        list.key(key::text_end);
        list.key(key::text_start);
        list.close();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() / ("orby-paging-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "SHOP.DAT").string();
    write_data_file(path);
    {
        DatabaseService databases;
        MasterData data(databases, path);
        page_through(data, "Small");  // warm the cache for both
        const double small = page_through(data, "Small");
        const double largest = page_through(data, "Largest");
        std::printf("paging 1,000 products:   %8.2f ms\n", small);
        std::printf("paging 32,767 products:  %8.2f ms\n", largest);
        std::printf("ratio (largest / 1,000): %8.2f  (aim: at most 1.5)\n", largest / small);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
