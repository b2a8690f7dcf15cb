// Fingerprints of database files and the seals that hold them.
#include "soundness_seal.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace orby {
namespace {

constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15ULL;  // odd, so multiplying is a bijection
constexpr std::string_view seal_heading = "ORBY sound ";

std::uint64_t mix(std::uint64_t state, std::uint64_t word) {
    state = (state ^ word) * multiplier;
    return state ^ (state >> 29);  // an xor-shift is a bijection too
}

}  // namespace

std::uint64_t fingerprint(std::string_view bytes) {
    // Four lanes side by side, so that a file of several megabytes takes about a millisecond.
    std::uint64_t lanes[4] = {1, 2, 3, 4};
    std::size_t offset = 0;
    for (; offset + 32 <= bytes.size(); offset += 32)
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + offset + 8 * lane, 8);
            lanes[lane] = mix(lanes[lane], word);
        }
    std::uint64_t tail = 0;
    for (; offset < bytes.size(); ++offset) tail = mix(tail, static_cast<unsigned char>(bytes[offset]));
    std::uint64_t result = bytes.size();
    for (const auto lane : lanes) result = mix(result, lane);
    return mix(result, tail);
}

std::string seal_path(const std::string& host_path) { return host_path + "-sound"; }

bool seal_matches(const std::string& host_path, std::string_view bytes) {
    std::ifstream in(seal_path(host_path), std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return false;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.*s%016llx", static_cast<int>(seal_heading.size()), seal_heading.data(),
                  static_cast<unsigned long long>(fingerprint(bytes)));
    return line == expected;
}

void write_seal(const std::string& host_path, std::string_view bytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*s%016llx\n", static_cast<int>(seal_heading.size()), seal_heading.data(),
                  static_cast<unsigned long long>(fingerprint(bytes)));
    // A seal cut short by a crash matches nothing, so it needs no care beyond being whole or not.
    std::ofstream out(seal_path(host_path), std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
        out.close();
        remove_seal(host_path);
    }
}

void remove_seal(const std::string& host_path) { ::unlink(seal_path(host_path).c_str()); }

}  // namespace orby
