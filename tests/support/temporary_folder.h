// A fresh folder under the system's temporary directory, removed with everything in it. The
// tests use one per test; the benchmarks and the fuzz targets use one per run, and refill it
// with one file for every input they hand to a reader of files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orby::testing {

class TemporaryFolder {
public:
    // prefix names the folder ("orby-test-4fKq2Z"), so that a folder left behind by a killed
    // run says what left it.
    explicit TemporaryFolder(const std::string& prefix = "orby-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Leaves the folder holding bytes as its only file, name, and gives that file's path:
    // whatever the last input left beside it (a journal, a backup, a recovered copy) is gone,
    // so that no input meets another's leftovers.
    std::string hold_only(const std::string& name, std::string_view bytes) const {
        for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
        const std::string file = *this / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::string path_;
};

}  // namespace orby::testing
