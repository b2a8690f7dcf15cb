// Matching typed keys against the binding table.
#include "platform/terminal/key_reader.h"

namespace orby {

std::optional<int> KeyReader::read_key(std::chrono::milliseconds wait) {
    while (auto key = source_.next_key(wait)) {
        if (pending_.empty() && KeyBindings::delivered_at_once(*key)) return key->character;
        if (pending_.empty())
            if (auto fixed = KeyBindings::fixed_code(*key)) return *fixed;
        pending_.push_back(*key);
        const auto result = bindings_.match(pending_);
        if (result.match == KeyBindings::Match::prefix && pending_.size() < KeyBindings::max_keys) continue;

        KeySequence sequence;
        sequence.swap(pending_);
        if (result.match == KeyBindings::Match::complete) return result.code;
        if (sequence.size() == 1 && !sequence.front().is_extended()) return sequence.front().character;
        // Anything longer that matches nothing is dropped whole; read on.
    }
    return std::nullopt;
}

}  // namespace orby
