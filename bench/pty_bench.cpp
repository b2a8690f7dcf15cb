// The cost of one key in a real pseudo-terminal of 80 x 25: ORBY against the least any program
// can pay (a raw echo, `stty raw -echo; cat`) and against vim on the same megabyte of text.
// Each kind of key is sent one at a time, the next only after the previous frame has arrived;
// the program's processor time comes from /proc/PID/schedstat, its write() calls from
// /proc/PID/io, and the latency is the time from sending the key to the first byte of its frame.
//
// The machine may be shared. So that the three programs meet the same load, they take turns:
// each kind of key is sent in rounds of a few keys to every program in turn, the one to start
// changing from round to round. The processor time is taken per key; its median is what the
// ratios compare (a key the scheduler or another program happened to slow down does not move
// it), and the mean is shown beside it.
//
// Usage: pty_bench [PROGRAM_DIRECTORY]  (default: the build's orby/ folder)
#include "bench_store.h"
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

constexpr int keys_per_round = 20;

// What one program did for the keys of one kind, added up over the rounds.
struct Samples {
    std::vector<double> cpu_us;      // per key
    std::vector<double> latency_us;  // per key whose frame came
    long long writes = 0;
};

struct Figures {
    double cpu_us = 0;  // median per key
    double cpu_mean_us = 0;
    double median_us = 0;
    double p95_us = 0;
    double writes = 0;
};

double median_of(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures figures_of(const Samples& samples) {
    Figures figures;
    if (samples.cpu_us.empty()) return figures;
    const double count = static_cast<double>(samples.cpu_us.size());
    figures.cpu_us = median_of(samples.cpu_us);
    for (const double each : samples.cpu_us) figures.cpu_mean_us += each / count;
    figures.writes = static_cast<double>(samples.writes) / count;
    std::vector<double> latencies = samples.latency_us;
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        figures.median_us = latencies[latencies.size() / 2];
        figures.p95_us = latencies[std::min(latencies.size() - 1, latencies.size() * 95 / 100)];
    }
    return figures;
}

// Sends `keys` one at a time, each after the previous frame has arrived and the program has
// gone quiet, so that the processor time read after it is the key's own.
void measure(PtyProgram& program, const std::vector<std::string>& keys, Samples& samples) {
    program.drain(std::chrono::milliseconds(30), std::chrono::milliseconds(30));
    const long long writes_before = program.write_calls();
    for (const auto& key : keys) {
        const long long cpu_before = program.cpu_ns();
        const auto sent = Clock::now();
        program.send(key);
        const auto first = program.drain(std::chrono::milliseconds(8), std::chrono::milliseconds(2000));
        samples.cpu_us.push_back(static_cast<double>(program.cpu_ns() - cpu_before) / 1000.0);
        if (first) samples.latency_us.push_back(std::chrono::duration<double, std::micro>(*first - sent).count());
    }
    samples.writes += program.write_calls() - writes_before;
}

// One program taking part in a kind of key, with the keys it is sent.
struct Turn {
    const char* name;
    PtyProgram* program;
    std::vector<std::string> keys;
};

// Every program is sent its keys in rounds, in turn, the first of each round moving on by one.
void take_turns(const char* kind, std::vector<Turn> turns, std::map<std::string, std::map<std::string, Samples>>& samples) {
    const std::size_t count = turns.front().keys.size();
    for (std::size_t round = 0, start = 0; start < count; ++round, start += keys_per_round) {
        for (std::size_t i = 0; i < turns.size(); ++i) {
            Turn& turn = turns[(round + i) % turns.size()];
            const auto from = turn.keys.begin() + static_cast<std::ptrdiff_t>(start);
            const auto to = turn.keys.begin() + static_cast<std::ptrdiff_t>(std::min(count, start + keys_per_round));
            measure(*turn.program, std::vector<std::string>(from, to), samples[turn.name][kind]);
        }
    }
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

void write_catalog(const std::string& folder, const std::string& news) {
    orby::bench::BenchStore bench(folder);
    orby::CatalogStore& store = bench.store;
    if (!store.create_catalog("BENCH") || !store.set_system_value("News", news) || !store.commit_pending())
        throw std::runtime_error("cannot write the benchmark catalog");
    store.close_catalog();
}

const char* kinds[] = {"letter", "Down", "PgDn", "Right, drop-down open", "Right, bar only"};

void print_row(const char* program, const char* kind, const Figures& f) {
    std::printf("%-6s %-22s %9.1f %9.1f %9.1f %9.1f %8.2f\n", program, kind, f.cpu_us, f.cpu_mean_us, f.median_us, f.p95_us,
                f.writes);
}

// The keys of every kind sent to the floor, ORBY and (when installed) vim, taking turns.
std::map<std::string, std::map<std::string, Samples>> sample_keys(const fs::path& folder, bool with_vim_peer) {
    std::map<std::string, std::map<std::string, Samples>> samples;

    // The floor: every byte echoed straight back.
    PtyProgram floor({"sh", "-c", "stty raw -echo; exec cat"}, folder.string());
    floor.drain(std::chrono::milliseconds(200), std::chrono::milliseconds(500));

    // ORBY: open BENCH, then Catalog, News.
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

    // vim without any configuration, no swap file, on the same text.
    std::optional<PtyProgram> vim;
    if (with_vim_peer) {
        vim.emplace(std::vector<std::string>{"vim", "-u", "NONE", "-i", "NONE", "-n", "news.txt"}, folder.string());
        vim->drain(std::chrono::milliseconds(300), std::chrono::milliseconds(3000));
    }
    auto with_vim = [&](std::vector<Turn> turns, const std::vector<std::string>& keys) {
        if (vim) turns.push_back(Turn{"vim", &*vim, keys});
        return turns;
    };

    take_turns("Down", with_vim({{"floor", &floor, repeated(down)}, {"ORBY", &orby, repeated(down)}}, repeated(down)), samples);
    take_turns("PgDn", with_vim({{"floor", &floor, repeated(page_down)}, {"ORBY", &orby, repeated(page_down)}}, repeated(page_down)),
               samples);
    if (vim) {
        vim->send("i");
        vim->drain(std::chrono::milliseconds(100), std::chrono::milliseconds(1000));
    }
    take_turns("letter", with_vim({{"floor", &floor, letters()}, {"ORBY", &orby, letters()}}, letters()), samples);

    orby.send(escape);  // stores the text; the Catalog drop-down is open again
    orby.drain(std::chrono::milliseconds(300), std::chrono::milliseconds(5000));
    take_turns("Right, drop-down open", {{"floor", &floor, repeated(right)}, {"ORBY", &orby, repeated(right)}}, samples);
    orby.send(escape);
    orby.drain(std::chrono::milliseconds(200), std::chrono::milliseconds(1000));
    take_turns("Right, bar only", {{"floor", &floor, repeated(right)}, {"ORBY", &orby, repeated(right)}}, samples);
    if (vim) {
        vim->send(escape);
        vim->drain(std::chrono::milliseconds(100), std::chrono::milliseconds(1000));
        vim->send(":q!\r");
    }
    return samples;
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

    const bool have_vim = std::system("command -v vim > /dev/null 2>&1") == 0;
    const auto samples = sample_keys(folder, have_vim);
    std::map<std::string, std::map<std::string, Figures>> results;
    for (const auto& [program, kinds_of_program] : samples)
        for (const auto& [kind, each] : kinds_of_program) results[program][kind] = figures_of(each);

    std::printf("%d keys per kind in an 80 x 25 pseudo-terminal, 1 MiB News text, the programs taking turns "
                "every %d keys\n",
                keys_per_kind, keys_per_round);
    std::printf("%-6s %-22s %9s %9s %9s %9s %8s\n", "", "key", "CPU us", "CPU mean", "median us", "p95 us", "writes");
    for (const char* program : {"floor", "ORBY", "vim"})
        for (const char* kind : kinds)
            if (results[program].count(kind) != 0) print_row(program, kind, results[program][kind]);
    std::printf("\nORBY per key (median): processor time above the floor (goal <= 50 us), share of vim's (goal <= 0.50; "
                "of the means in brackets), write() calls per frame (goal 1)\n");
    for (const char* kind : kinds) {
        const Figures& orby_figures = results["ORBY"][kind];
        std::printf("  %-22s above floor %7.1f us", kind, orby_figures.cpu_us - results["floor"][kind].cpu_us);
        if (results["vim"].count(kind) != 0)
            std::printf("   ratio to vim %5.2f (%4.2f)", orby_figures.cpu_us / results["vim"][kind].cpu_us,
                        orby_figures.cpu_mean_us / results["vim"][kind].cpu_mean_us);
        else
            std::printf("   %-25s", "");
        std::printf("   writes per frame %.2f\n", orby_figures.writes);
    }
    if (!have_vim) std::printf("(vim is not installed: no comparison with it)\n");
    fs::remove_all(folder);
    return 0;
}
