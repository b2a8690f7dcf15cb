// The key reader: turns PC keys into ORBY's key codes through the binding table.
//
// Printable characters are delivered at once. Any other key starts a sequence that is
// compared with the table after each key: a complete binding gives its command code, the
// beginning of one waits for the next key, and a sequence that matches nothing is delivered
// as its character when it is one character, and dropped otherwise (so an unbound extended
// key, or Ctrl-Q followed by a key no binding completes, gives nothing).
#pragma once

#include "platform/terminal/key_bindings.h"
#include "platform/terminal/terminal_io.h"

#include <chrono>
#include <optional>

namespace orby {

class KeyReader {
public:
    KeyReader(KeySource& source, KeyBindings bindings) : source_(source), bindings_(std::move(bindings)) {}

    // The next key code, waiting at most `wait` for each key. A sequence that is still
    // incomplete when no more keys come is kept, and completed by the next call.
    std::optional<int> read_key(std::chrono::milliseconds wait);

    void set_bindings(KeyBindings bindings) {
        bindings_ = std::move(bindings);
        pending_.clear();
    }
    const KeyBindings& bindings() const { return bindings_; }

private:
    KeySource& source_;
    KeyBindings bindings_;
    KeySequence pending_;
};

}  // namespace orby
