// The one exception type of the platform layer: a numbered run-time error.
//
// Screen, keyboard, database and file services report their failures as ORBY's message
// numbers (2001 layout signature, 2002 layout missing, 1301-1327 database, 7000 + DOS code
// for files, 1112 disk full). A guarded step catches it and shows the number in the error
// window; an uncaught one ends the program after the terminal is restored.
#pragma once

#include <stdexcept>
#include <string>

namespace orby {

class PlatformError : public std::runtime_error {
public:
    PlatformError(int number, const std::string& detail)
        : std::runtime_error(detail), number_(number) {}
    explicit PlatformError(int number) : PlatformError(number, "error " + std::to_string(number)) {}

    int number() const { return number_; }

private:
    int number_;
};

// Well-known numbers raised by the platform services.
namespace error_number {
inline constexpr int disk_full = 1112;
inline constexpr int layout_signature = 2001;
inline constexpr int layout_missing = 2002;
inline constexpr int window_off_screen = 2101;
inline constexpr int bad_window_number = 2102;
inline constexpr int field_outside_window = 2103;
inline constexpr int no_terminal = 2104;
inline constexpr int too_many_edit_objects = 2201;
inline constexpr int dos_base = 7000;
inline constexpr int path_not_found = 7003;
inline constexpr int drive_not_ready = 7021;
inline constexpr int sharing_violation = 7032;
}  // namespace error_number

}  // namespace orby
