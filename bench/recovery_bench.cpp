// How much recovery keeps: a catalog of 5,000 products in five categories is damaged one page
// at a time, for a sample of its pages (every table's root among them), overwritten whole or
// with 100 bytes flipped, and recovered. For each damaged page it prints the products readable
// (those whose bytes the damage did not touch) and the products kept exactly as entered; the
// ratio of the two sums is the figure to watch, 1.00 when nothing readable is lost.
#include "platform/storage/database.h"
#include "platform/storage/file_services.h"
#include "store/catalog_store.h"
#include "store/headless_feedback.h"
#include "support/temporary_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t page_size = 4096;
constexpr int products = 5000;
const char* const categories[] = {"Tools", "Paint", "Garden", "Kitchen", "Lighting"};

struct Product {
    std::string category;
    std::string line;
};

std::string make_catalog(const std::string& folder, std::vector<Product>& entered) {
    orby::DatabaseService databases;
    orby::HeadlessFeedback feedback;
    orby::CatalogStore store(databases, feedback, folder);
    store.set_file_location(orby::Place::in_file);
    store.create_catalog("SHOP");
    store.set_system_value("Title", "Hardware");
    store.set_system_value("Categories", "Tools\nPaint\nGarden\nKitchen\nLighting\n");
    for (int i = 0; i < products; ++i) {
        const std::string category = categories[i % 5];
        // Lower case and unique: in the file only inside its own record.
        const std::string line = "item " + std::to_string(100000 + (i * 7919) % 100000) + " " + category.substr(0, 3);
        store.add_product_record(category, orby::make_product_record(line, 1.5 + i, " about " + line));
        entered.push_back({category, line});
    }
    store.sort_category("Paint");
    store.commit_pending();
    store.close_catalog();
    return orby::files::read_file(folder + "/SHOP.DBA");
}

// Products whose record bytes (the cell header before the line, the line, the rest after it)
// hold one of the damaged offsets of page.
std::set<std::string> hit_products(const std::string& original, std::size_t page, const std::set<std::size_t>& offsets,
                                   const std::vector<Product>& entered) {
    const std::string bytes = original.substr((page - 1) * page_size, page_size);
    std::set<std::string> hit;
    for (const auto& product : entered) {
        const auto at = bytes.find(product.line);
        if (at == std::string::npos) continue;
        const auto first = offsets.lower_bound(at >= 32 ? at - 32 : 0);
        if (first != offsets.end() && *first < at + 2 * product.line.size() + 32) hit.insert(product.line);
    }
    return hit;
}

int kept_exactly(const std::string& folder, const std::vector<Product>& entered) {
    orby::DatabaseService databases;
    orby::HeadlessFeedback feedback;
    orby::CatalogStore store(databases, feedback, folder);
    store.set_file_location(orby::Place::in_file);
    if (!store.open_catalog("SHOP")) return -1;
    std::set<std::pair<std::string, std::string>> wanted;
    for (const auto& product : entered) wanted.emplace(product.category, product.line);
    int kept = 0;
    for (const char* category : categories) {
        const auto last = store.last_record_number(category);
        for (int number = 0; last && number <= *last; ++number) {
            const auto record = store.get_product_record(category, static_cast<std::int16_t>(number));
            if (record && wanted.contains({category, orby::product_line(*record).value_or("")})) ++kept;
        }
    }
    store.close_catalog();
    return kept;
}

}  // namespace

int main() {
    const orby::testing::TemporaryFolder temporary("orby-recovery-bench");
    const std::string& folder = temporary.path();
    std::vector<Product> entered;
    const std::string original = make_catalog(folder, entered);
    const std::size_t pages = original.size() / page_size;

    // The roots of the tables and indexes come first in the file (pages 2 to 8); then every
    // ninth page, which samples leaves and interior pages of every table.
    std::vector<std::size_t> sample;
    for (std::size_t page = 2; page <= 8; ++page) sample.push_back(page);
    for (std::size_t page = 12; page <= pages; page += 9) sample.push_back(page);

    std::printf("%d products, %zu pages of %zu bytes; %zu pages damaged one at a time\n\n", products, pages, page_size,
                sample.size());
    std::printf("%6s %-11s %9s %6s %12s %7s\n", "page", "damage", "readable", "kept", "unreadable", "ms");
    long readable_sum = 0;
    long kept_sum = 0;
    for (const std::size_t page : sample) {
        for (const bool whole : {true, false}) {
            std::mt19937 random(static_cast<unsigned>(page));
            std::string bytes = original;
            std::set<std::size_t> offsets;
            for (std::size_t i = 0; i < (whole ? page_size : 100); ++i) {
                const std::size_t at = whole ? i : random() % page_size;
                bytes[(page - 1) * page_size + at] ^= static_cast<char>(1 + random() % 255);
                offsets.insert(at);
            }
            temporary.hold_only("SHOP.DBA", bytes);
            const int readable = products - static_cast<int>(hit_products(original, page, offsets, entered).size());

            orby::DatabaseService databases;
            orby::HeadlessFeedback feedback;
            orby::CatalogStore store(databases, feedback, folder);
            const auto start = std::chrono::steady_clock::now();
            const auto report = store.recover_catalog("SHOP");
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const int kept = report ? kept_exactly(folder, entered) : 0;
            if (!report && !feedback.errors().empty()) std::printf("error %d\n", feedback.errors()[0]);
            std::printf("%6zu %-11s %9d %6d %12d %7.1f\n", page, whole ? "overwritten" : "100 flipped", readable, kept,
                        report ? report->products_unreadable : -1, ms);
            readable_sum += readable;
            kept_sum += std::min(kept, readable);
        }
    }
    std::printf("\nproducts kept exactly / products readable, over all damaged pages: %ld / %ld, ratio %.4f\n", kept_sum,
                readable_sum, static_cast<double>(kept_sum) / static_cast<double>(readable_sum));
    return 0;
}
