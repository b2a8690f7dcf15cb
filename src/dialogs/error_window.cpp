// Error windows and their answers.
#include "dialogs/error_window.h"

#include "platform/base/message_table.h"
#include "platform/base/message_numbers.h"
#include "platform/terminal/key_codes.h"
#include "platform/base/text_services.h"

namespace orby {

void ErrorWindows::define_error_windows(int highlight) {
    struct Definition {
        const char* name;
        std::vector<Choice> choices;
    };
    const Definition definitions[] = {
        {ok_window, {{"OK", 0, 5}}},
        {retry_abort_window, {{"RETRY", 0, 5}, {"ABORT", 7, 5}}},
        {recover_abort_window, {{"RECOVER", 0, 5}, {"ABORT", 9, 5}}},
    };
    // All three choice windows share one position, size, border, the Menu scheme and the highlight
    // passed in; only their choices differ.
    for (const auto& d : definitions)
        messages_.define_message_window(d.name, 25, 6, 30, 8, single_border, d.choices, "Menu", highlight);
}

std::string ErrorWindows::choice_window_for(int code) {
    // A code with no window of its own gets the plain OK window.
    if (code == message::marked_invalid) return recover_abort_window;
    if (code == message::write_fault || code == message::drive_not_ready) return retry_abort_window;
    return ok_window;
}

void ErrorWindows::error_window(int code) { error_window(code, message_text(code)); }

void ErrorWindows::error_window(int code, const std::string& text) {
    // A wait message still showing is taken down before the error appears.
    wait_.hide_wait();
    objects_.push_object(ObjectKind::s_error);
    const std::string window = choice_window_for(code);
    // The text is wrapped to the 28 columns inside the window.
    const std::string message = text::reflow(text, interior_width);
    ewin_active.push_back({window, code});
    messages_.open_message_window(window);
    windows_.write_in_window(window, 0, 0, message);
}

bool ErrorWindows::error_window_key(int code) {
    if (ewin_active.empty()) return false;
    // Copied, not referenced: the row is erased below and the copy still names the window and
    // code.
    const Active active = ewin_active.front();
    // Esc closes the window without acting on any choice, even RETRY or RECOVER.
    if (code == key::escape) {
        objects_.pop_object(ObjectKind::s_error);
        ewin_active.erase(ewin_active.begin());
        messages_.close_message_window(active.window);
        return true;
    }
    if (code == key::enter) {
        objects_.pop_object(ObjectKind::s_error);
        ewin_active.erase(ewin_active.begin());
        const auto choice = messages_.message_window_choice(active.window);
        messages_.close_message_window(active.window);
        // RETRY acts only after drive_not_ready: a write_fault also shows RETRY and ABORT, but
        // either answer there just closes the window.
        if (active.window == retry_abort_window && choice == "RETRY" && active.code == message::drive_not_ready) {
            host_.retry_master_command();
        } else if (active.window == recover_abort_window && choice == "RECOVER" && active.code == message::marked_invalid) {
            host_.recover_catalog();
        }
        return true;
    }
    // Any other key goes to the message window itself.
    return messages_.message_window_key(active.window, code);
}

int ErrorWindows::critical_error(int error_number) {
    // Numbers outside 0 to 12 are ignored; within them, only write_fault opens a window, the rest
    // just hide the wait message.
    if (error_number >= 0 && error_number <= 12) {
        wait_.hide_wait();
        if (error_number == message::write_fault) error_window(message::write_fault);
    }
    return 0;
}

}  // namespace orby
