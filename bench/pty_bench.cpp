// The cost of one key in a real pseudo-terminal of 80 x 25: ORBY against the least any program
// can pay (a raw echo, `stty raw -echo; cat`) and against vim on the same megabyte of text.
// Each kind of key is sent one at a time, the next only after the previous frame has arrived;
// the program's processor time comes from /proc/PID/schedstat, its write() calls from
// /proc/PID/io, and the latency is the time from sending the key to the first byte of its frame.
//
// Usage: pty_bench [PROGRAM_DIRECTORY]  (default: the build's orby/ folder)
#include "platform/storage/database.h"
#include "store/catalog_store.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int keys_per_kind = 200;
const std::string down = "\x1b[B";
const std::string page_down = "\x1b[6~";
const std::string right = "\x1b[C";
const std::string escape = "\x1b";
const std::string typed_words = "new words typed into the news ";

// A program running on the slave side of a pseudo-terminal of 80 x 25.
class PtyProgram {
public:
    PtyProgram(const std::vector<std::string>& argv, const std::string& folder) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) {
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("LANG", "C.UTF-8", 1);
            std::vector<char*> args;
            for (const auto& each : argv) args.push_back(const_cast<char*>(each.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
    }
    ~PtyProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(master_);
    }
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    void send(const std::string& bytes) {
        if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot write to the pseudo-terminal");
    }

    // Reads until nothing has come for `quiet`; returns the time the first byte came, if any.
    std::optional<Clock::time_point> drain(std::chrono::milliseconds quiet, std::chrono::milliseconds first_wait) {
        std::optional<Clock::time_point> first;
        char buffer[65536];
        for (;;) {
            pollfd fd{master_, POLLIN, 0};
            const auto wait = first ? quiet : first_wait;
            if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return first;
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got <= 0) return first;
            if (!first) first = Clock::now();
            output_.append(buffer, static_cast<std::size_t>(got));
            if (output_.size() > (1u << 16)) output_.erase(0, output_.size() - (1u << 15));
        }
    }

    // Waits until the program's output holds `text` (UTF-8), for at most `limit`.
    bool wait_for(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(10)) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            if (output_.find(text) != std::string::npos) {
                output_.clear();
                return true;
            }
            drain(std::chrono::milliseconds(20), std::chrono::milliseconds(100));
        }
        std::fprintf(stderr, "waited in vain for \"%s\"; the output ends with:\n%s\n", text.c_str(),
                     output_.substr(output_.size() > 2000 ? output_.size() - 2000 : 0).c_str());
        return false;
    }

    // Nanoseconds the process has run on a processor.
    long long cpu_ns() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
        long long ns = 0;
        in >> ns;
        return ns;
    }
    // write()-type system calls the process has made.
    long long write_calls() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/io");
        std::string name;
        long long value = 0;
        while (in >> name >> value)
            if (name == "syscw:") return value;
        return -1;
    }

private:
    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
};

struct Figures {
    double cpu_us = 0;
    double median_us = 0;
    double p95_us = 0;
    double writes = 0;
};

// Sends `count` keys one at a time, each after the previous frame has arrived.
Figures measure(PtyProgram& program, const std::vector<std::string>& keys) {
    program.drain(std::chrono::milliseconds(30), std::chrono::milliseconds(30));
    std::vector<double> latencies;
    const long long cpu_before = program.cpu_ns();
    const long long writes_before = program.write_calls();
    for (const auto& key : keys) {
        const auto sent = Clock::now();
        program.send(key);
        const auto first = program.drain(std::chrono::milliseconds(8), std::chrono::milliseconds(2000));
        if (first) latencies.push_back(std::chrono::duration<double, std::micro>(*first - sent).count());
    }
    Figures figures;
    const double count = static_cast<double>(keys.size());
    figures.cpu_us = static_cast<double>(program.cpu_ns() - cpu_before) / 1000.0 / count;
    figures.writes = static_cast<double>(program.write_calls() - writes_before) / count;
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        figures.median_us = latencies[latencies.size() / 2];
        figures.p95_us = latencies[std::min(latencies.size() - 1, latencies.size() * 95 / 100)];
    }
    return figures;
}

std::vector<std::string> repeated(const std::string& key) { return std::vector<std::string>(keys_per_kind, key); }

std::vector<std::string> letters() {
    std::vector<std::string> keys;
    for (int i = 0; i < keys_per_kind; ++i) keys.emplace_back(1, typed_words[static_cast<std::size_t>(i) % typed_words.size()]);
    return keys;
}

std::string megabyte_text() {
    std::string text;
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += "News of the week, item " + std::to_string(i) + ": new hammers, saws and paint in stock at low prices.\n";
    return text;
}

class Silent : public orby::StoreFeedback {
public:
    void error_window(int number) override { throw std::runtime_error("store error " + std::to_string(number)); }
    void show_catalog_name(const std::string&) override {}
    void show_wait(const std::string&) override {}
    void hide_wait() override {}
};

void write_catalog(const std::string& folder, const std::string& news) {
    orby::DatabaseService databases;
    Silent feedback;
    orby::CatalogStore store(databases, feedback, folder);
    store.set_file_location(orby::Place::in_file);
    if (!store.create_catalog("BENCH") || !store.set_system_value("News", news) || !store.commit_pending())
        throw std::runtime_error("cannot write the benchmark catalog");
    store.close_catalog();
}

const char* kinds[] = {"letter", "Down", "PgDn", "Right, drop-down open", "Right, bar only"};

void print_row(const char* program, const char* kind, const Figures& f) {
    std::printf("%-6s %-22s %9.1f %9.1f %9.1f %8.2f\n", program, kind, f.cpu_us, f.median_us, f.p95_us, f.writes);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path program_directory = argc > 1 ? fs::path(argv[1]) : fs::path(ORBY_PROGRAM_DIRECTORY);
    std::string pattern = (fs::temp_directory_path() / "orby-pty-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path folder = pattern;
    for (const auto& entry : fs::directory_iterator(program_directory))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename());
    const std::string news = megabyte_text();
    write_catalog(folder.string(), news);
    std::ofstream(folder / "news.txt") << news;

    std::map<std::string, std::map<std::string, Figures>> results;

    {  // The floor: every byte echoed straight back.
        PtyProgram floor({"sh", "-c", "stty raw -echo; exec cat"}, folder.string());
        floor.drain(std::chrono::milliseconds(200), std::chrono::milliseconds(500));
        results["floor"]["letter"] = measure(floor, letters());
        results["floor"]["Down"] = measure(floor, repeated(down));
        results["floor"]["PgDn"] = measure(floor, repeated(page_down));
        results["floor"]["Right, drop-down open"] = measure(floor, repeated(right));
        results["floor"]["Right, bar only"] = results["floor"]["Right, drop-down open"];
    }

    {  // ORBY: open BENCH, then Catalog, News.
        PtyProgram orby({(folder / "orby").string()}, folder.string());
        if (!orby.wait_for("Active File")) throw std::runtime_error("ORBY did not start");
        orby.send("F");
        orby.drain(std::chrono::milliseconds(100), std::chrono::milliseconds(1000));
        orby.send("P");
        orby.drain(std::chrono::milliseconds(100), std::chrono::milliseconds(1000));
        orby.send("\r");
        if (!orby.wait_for("BENCH")) throw std::runtime_error("ORBY did not open the catalog");
        orby.drain(std::chrono::milliseconds(200), std::chrono::milliseconds(1000));
        for (int level = 0; level < 2; ++level) {  // the catalog list, then the File drop-down
            orby.send(escape);
            orby.drain(std::chrono::milliseconds(200), std::chrono::milliseconds(1000));
        }
        orby.send("C");
        orby.drain(std::chrono::milliseconds(100), std::chrono::milliseconds(1000));
        orby.send("N");
        if (!orby.wait_for("Ins")) throw std::runtime_error("ORBY did not open the News editor");
        results["ORBY"]["Down"] = measure(orby, repeated(down));
        results["ORBY"]["PgDn"] = measure(orby, repeated(page_down));
        results["ORBY"]["letter"] = measure(orby, letters());
        orby.send(escape);  // stores the text; the Catalog drop-down is open again
        orby.drain(std::chrono::milliseconds(300), std::chrono::milliseconds(5000));
        results["ORBY"]["Right, drop-down open"] = measure(orby, repeated(right));
        orby.send(escape);
        orby.drain(std::chrono::milliseconds(200), std::chrono::milliseconds(1000));
        results["ORBY"]["Right, bar only"] = measure(orby, repeated(right));
    }

    const bool have_vim = std::system("command -v vim > /dev/null 2>&1") == 0;
    if (have_vim) {  // vim without any configuration, no swap file, on the same text.
        PtyProgram vim({"vim", "-u", "NONE", "-i", "NONE", "-n", "news.txt"}, folder.string());
        vim.drain(std::chrono::milliseconds(300), std::chrono::milliseconds(3000));
        results["vim"]["Down"] = measure(vim, repeated(down));
        results["vim"]["PgDn"] = measure(vim, repeated(page_down));
        vim.send("i");
        vim.drain(std::chrono::milliseconds(100), std::chrono::milliseconds(1000));
        results["vim"]["letter"] = measure(vim, letters());
        vim.send(escape);
        vim.drain(std::chrono::milliseconds(100), std::chrono::milliseconds(1000));
        vim.send(":q!\r");
    }

    std::printf("%d keys per kind in an 80 x 25 pseudo-terminal, 1 MiB News text\n", keys_per_kind);
    std::printf("%-6s %-22s %9s %9s %9s %8s\n", "", "key", "CPU us", "median us", "p95 us", "writes");
    for (const char* program : {"floor", "ORBY", "vim"})
        for (const char* kind : kinds)
            if (results[program].count(kind) != 0) print_row(program, kind, results[program][kind]);
    std::printf("\nORBY per key: processor time above the floor (goal <= 50 us), share of vim's (goal <= 0.50), "
                "write() calls per frame (goal 1)\n");
    for (const char* kind : kinds) {
        const Figures& orby = results["ORBY"][kind];
        std::printf("  %-22s above floor %7.1f us", kind, orby.cpu_us - results["floor"][kind].cpu_us);
        if (results["vim"].count(kind) != 0) std::printf("   ratio to vim %5.2f", orby.cpu_us / results["vim"][kind].cpu_us);
        else std::printf("   %-18s", "");
        std::printf("   writes per frame %.2f\n", orby.writes);
    }
    if (!have_vim) std::printf("(vim is not installed: no comparison with it)\n");
    fs::remove_all(folder);
    return 0;
}
