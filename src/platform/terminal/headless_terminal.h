// The headless back-end: keys come from a script, the screen is only the in-memory model.
// Every scenario test runs ORBY through it, without a terminal.
#pragma once

#include "platform/terminal/terminal_io.h"

#include <deque>
#include <string>
#include <string_view>

namespace orby {

class HeadlessTerminal : public KeySource, public Display {
public:
    std::optional<PcKey> next_key(std::chrono::milliseconds) override;
    void present(const Screen& screen) override;
    std::pair<int, int> size() const override { return {25, 80}; }

    void type(PcKey key) { keys_.push_back(key); }
    // Types each character of code page 437 text as a key of its own.
    void type_text(std::string_view text);
    // Types keys by name, separated by blanks: "Y Down Enter Ctrl-Q Ctrl-R" (see key_names.h).
    // An unknown name raises std::invalid_argument, so that a typo in a test cannot pass.
    void type_keys(std::string_view names);
    bool idle() const { return keys_.empty(); }
    int frames_presented() const { return frames_; }
    // The text of the last frames presented (at most frames_kept), oldest first: what a
    // terminal would have shown in passing, such as a wait message during a long key.
    static constexpr std::size_t frames_kept = 16;
    const std::deque<std::string>& recent_frames() const { return recent_frames_; }

private:
    std::deque<PcKey> keys_;
    int frames_ = 0;
    std::deque<std::string> recent_frames_;
};

}  // namespace orby
