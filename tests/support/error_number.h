// The number of the PlatformError an action raises, 0 when it raises none: lets a table of
// cases compare error numbers directly.
#pragma once

#include "platform/base/platform_error.h"

#include <functional>

namespace orby::testing {

inline int error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const PlatformError& error) {
        return error.number();
    }
    return 0;
}

}  // namespace orby::testing
