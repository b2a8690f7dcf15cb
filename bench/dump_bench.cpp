// orbytool dump --json on the largest category ORBY allows (32,767 products) against
// `sqlite3 FILE .dump` on the same file: time and peak memory of each, and their ratios. The
// dump streams, so its memory must stay flat (under 20 MB) whatever the catalog's size.
//
// Usage: dump_bench [PROGRAM_DIRECTORY]  (default: the build's orby/ folder, holding orbytool)
#include "bench_store.h"

#include "support/temporary_folder.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    double seconds = 1e9;
    double peak_mb = 0;
};

// Runs a program with its output thrown away; the best time of a few runs and its peak memory.
Run measure(const std::vector<std::string>& argv) {
    Run best;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            std::vector<char*> args;
            for (const auto& each : argv) args.push_back(const_cast<char*>(each.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + argv[0]);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best.seconds = std::min(best.seconds, seconds);
        best.peak_mb = std::max(best.peak_mb, static_cast<double>(usage.ru_maxrss) / 1024);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path program_directory = argc > 1 ? fs::path(argv[1]) : fs::path(ORBY_PROGRAM_DIRECTORY);
    const orby::testing::TemporaryFolder folder("orby-dump-bench");
    {
        orby::bench::BenchStore bench(folder.path());
        orby::CatalogStore& store = bench.store;
        if (!store.create_catalog("BIG")) return 1;
        for (int i = 0; i < orby::record_number_limit; ++i)
            store.add_product_record("Tools", orby::make_product_record("Claw hammer no. " + std::to_string(i), 12.95 + i % 100,
                                                                        " Drop-forged steel head, \"fibreglass\" handle, item " +
                                                                            std::to_string(i) + ".\n"));
        store.commit_pending();
        store.close_catalog();
    }
    const std::string file = folder / "BIG.DBA";
    const Run dump = measure({(program_directory / "orbytool").string(), "dump", file, "--json"});
    const bool have_sqlite = std::system("command -v sqlite3 > /dev/null 2>&1") == 0;
    std::printf("%d products, %.1f MB file\n", orby::record_number_limit, static_cast<double>(fs::file_size(file)) / 1e6);
    std::printf("orbytool dump --json   %8.3f s  peak %6.1f MB  (goal: under 20 MB)\n", dump.seconds, dump.peak_mb);
    if (have_sqlite) {
        const Run sqlite = measure({"sqlite3", file, ".dump"});
        std::printf("sqlite3 FILE .dump     %8.3f s  peak %6.1f MB\n", sqlite.seconds, sqlite.peak_mb);
        std::printf("ratio of times %.2f (goal: at most 3)\n", dump.seconds / sqlite.seconds);
    } else {
        std::printf("(sqlite3 is not installed: no time ratio)\n");
    }
    return 0;
}
