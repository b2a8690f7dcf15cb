// The seam between ORBY and the place it runs: where keys come from and where the screen
// goes. The ncursesw terminal and the headless back-end both implement it; nothing above the
// platform knows which one it talks to.
#pragma once

#include "platform/terminal/pc_key.h"

#include <chrono>
#include <optional>

namespace orby {

class Screen;

class KeySource {
public:
    // The wait of a program that has nothing to do before the next key: no timer runs
    // meanwhile, so an idle program is not woken and a key costs no timer to set and cancel.
    static constexpr std::chrono::milliseconds forever = std::chrono::milliseconds::max();

    virtual ~KeySource() = default;
    // The next key, waiting at most `wait` for one (zero: only what is already there;
    // `forever`: until one comes).
    virtual std::optional<PcKey> next_key(std::chrono::milliseconds wait) = 0;
};

class Display {
public:
    virtual ~Display() = default;
    // Brings the terminal up to date with the screen model.
    virtual void present(const Screen& screen) = 0;
    // The size of the terminal at start-up (rows, columns), kept to be restored at Quit.
    virtual std::pair<int, int> size() const = 0;
};

}  // namespace orby
