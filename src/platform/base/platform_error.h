// The one exception type of the platform layer: a numbered run-time error.
//
// Screen, keyboard, database and file services report their failures as ORBY's message
// numbers (2001 layout signature, 2002 layout missing, 1301-1327 database, 7000 + DOS code
// for files, 1112 disk full). A guarded step catches it and shows the number in the error
// window; an uncaught one ends the program after the terminal is restored.
#pragma once

#include "platform/base/message_numbers.h"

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


}  // namespace orby
