// A fault found in a text the merchant wrote: the message that explains it and where it is.
// The product line checker and the script compiler both report faults this way, so the
// editors show either kind with the same code: the message, and the cursor on the position.
#pragma once

#include <cstddef>

namespace orby {

struct TextFault {
    int message;            // a message number of the message table
    std::size_t position;   // offset into the checked text

    bool operator==(const TextFault&) const = default;
};

}  // namespace orby
