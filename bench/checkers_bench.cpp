// How the product line parser and the script compiler scale: each is timed on a text of a
// reference size and on one ten times larger, and the ratio of the times is printed against
// the ratio of the sizes. Linear growth shows as a time ratio near the size ratio.
#include "content/format/product_lines.h"
#include "scripts/region_table.h"
#include "scripts/script_compiler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include <time.h>

namespace {

// The processor time this thread has used, in milliseconds. On a machine shared with other
// work, a run of 100 ms is far more often interrupted than one of 10 ms; wall-clock time would
// charge those interruptions to the larger text and show growth that is not the checker's.
double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One run, in milliseconds of processor time.
double run_time_ms(const std::function<bool()>& work) {
    const double start = thread_cpu_ms();
    if (!work()) {
        std::fprintf(stderr, "the benchmark's own text failed to check\n");
        std::exit(1);
    }
    return thread_cpu_ms() - start;
}

std::string product_text(int items) {
    std::string text;
    for (int i = 0; i < items; ++i) {
        text += ">Claw hammer no. " + std::to_string(i) + " $" + std::to_string(i % 500) +
                ".95 Drop-forged steel head,\nfibreglass handle, " + std::to_string(i) + " grams\n";
    }
    return text;
}

// Statements that refer to earlier ones and name regions by code and by full name.
std::string tax_script(int statements) {
    auto regions = orby::region_table();
    std::string text;
    for (int i = 0; i < statements; ++i) {
        const auto& a = regions[static_cast<std::size_t>(i) % regions.size()];
        const auto& b = regions[static_cast<std::size_t>(i + 1) % regions.size()];
        text += "ITEM " + std::to_string(i) + ": 6.5 % ON PRODUCT IN " + std::string(a.code) + "; ";
        text += i == 0 ? std::string("$ 2") : "1.25 % ON ITEM " + std::to_string(i - 1) + ", $ 1";
        text += " IN " + std::string(b.name) + "\n";
    }
    return text;
}

// One statement of many descriptions, so that each region check sees all the earlier ones.
std::string long_statement(int descriptions) {
    std::string text = "SHIPPING: $ 4 TO NY, NJ";
    for (int i = 1; i < descriptions; ++i) text += ";\n $ " + std::to_string(i) + ", 2 % ON PRODUCT";
    return text + "\n";
}

// The median of several runs of each size. The runs of the two sizes take turns, so that both
// meet the same machine: a build starting on the other core halfway through would otherwise
// slow only the size measured second. The median, not the best: on a shared machine a run of
// 10 ms far more often finds a quiet moment than one of 100 ms, so the best of each would
// charge the larger text for the luck of the smaller.
void report(const char* what, int small, int large, const std::function<bool(int)>& check) {
    constexpr int runs = 9;
    std::vector<double> small_ms, large_ms;
    for (int run = 0; run < runs; ++run) {
        small_ms.push_back(run_time_ms([&] { return check(small); }));
        large_ms.push_back(run_time_ms([&] { return check(large); }));
    }
    std::ranges::nth_element(small_ms, small_ms.begin() + runs / 2);
    std::ranges::nth_element(large_ms, large_ms.begin() + runs / 2);
    const double small_median = small_ms[runs / 2], large_median = large_ms[runs / 2];
    std::printf("%-36s %6d: %9.3f ms  %6d: %9.3f ms  size x%.1f  time x%.2f\n", what, small, small_median, large,
                large_median, static_cast<double>(large) / small, large_median / small_median);
}

}  // namespace

int main() {
    std::printf("Checker speed in processor time, median of 9 runs (linear growth: time ratio near size ratio)\n");

    std::string small_products = product_text(3276), large_products = product_text(32767);
    report("product text, items", 3276, 32767, [&](int items) {
        orby::ProductLineParser parser;
        auto records = parser.parse_product_text(items == 3276 ? small_products : large_products);
        return records && records->size() == static_cast<std::size_t>(items);
    });

    std::string small_tax = tax_script(1000), large_tax = tax_script(10000);
    report("tax script, statements", 1000, 10000, [&](int statements) {
        orby::ScriptCompiler compiler;
        auto list = compiler.compile_tax_script(statements == 1000 ? small_tax : large_tax);
        return list && list->size() == static_cast<std::size_t>(statements);
    });
    // The tax compiler must stay linear up to 80,000 statements: x8 the size, at most x9 the time.
    std::string tax_10k = tax_script(10000), tax_80k = tax_script(80000);
    report("tax script to 80,000 (goal: time <= x9)", 10000, 80000, [&](int statements) {
        orby::ScriptCompiler compiler;
        auto list = compiler.compile_tax_script(statements == 10000 ? tax_10k : tax_80k);
        return list && list->size() == static_cast<std::size_t>(statements);
    });

    std::string small_shipping = long_statement(1000), large_shipping = long_statement(10000);
    report("shipping script, one statement", 1000, 10000, [&](int descriptions) {
        orby::ScriptCompiler compiler;
        auto list = compiler.compile_shipping_script(descriptions == 1000 ? small_shipping : large_shipping);
        return list && list->front().descriptions.size() == static_cast<std::size_t>(descriptions);
    });
    return 0;
}
