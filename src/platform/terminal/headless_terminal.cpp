// Scripted keys for scenarios without a terminal.
#include "platform/terminal/headless_terminal.h"

#include "platform/terminal/key_names.h"
#include "platform/terminal/screen.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace orby {

// The timeout is ignored. An empty script returns no key at once rather than waiting.
std::optional<PcKey> HeadlessTerminal::next_key(std::chrono::milliseconds) {
    if (keys_.empty()) return std::nullopt;
    PcKey key = keys_.front();
    keys_.pop_front();
    return key;
}

// frames_ counts every frame. Only the last frames_kept texts are held, so the seventeenth frame
// drops the first.
void HeadlessTerminal::present(const Screen& screen) {
    ++frames_;
    std::string frame;
    for (int row = 0; row < screen.rows(); ++row) frame += screen.row_text(row) + "\n";
    recent_frames_.push_back(std::move(frame));
    if (recent_frames_.size() > frames_kept) recent_frames_.pop_front();
}

void HeadlessTerminal::type_text(std::string_view text) {
    // The cast keeps bytes above 127 as characters 128 to 255 instead of negative values.
    for (char c : text) keys_.push_back(PcKey::of_char(static_cast<std::uint8_t>(c)));
}

void HeadlessTerminal::type_keys(std::string_view names) {
    std::istringstream words{std::string(names)};
    std::string word;
    while (words >> word) {
        auto key = key_from_name(word);
        // Keys queued before the unknown name stay queued.
        if (!key) throw std::invalid_argument("unknown key name: " + word);
        keys_.push_back(*key);
    }
}

}  // namespace orby
