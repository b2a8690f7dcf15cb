// The error window: every error ORBY reports goes through error_window(code). It shows the
// message in a message window with the choices that fit the error, takes the keyboard as the
// object s_error, and on Enter acts on two answers: RETRY after "Drive is not ready." repeats
// the Master command, RECOVER after "Database marked as invalid." recovers the catalog.
#pragma once

#include "dialogs/message_window.h"
#include "dialogs/wait_message.h"
#include "tui/object_stack.h"

#include <functional>
#include <string>
#include <vector>

namespace orby {

// What the error window needs from the program around it.
class ErrorWindowHost {
public:
    virtual ~ErrorWindowHost() = default;
    // RETRY chosen after "Drive is not ready.": run the current Master command again.
    virtual void retry_master_command() = 0;
    // RECOVER chosen after "Database marked as invalid.": recover the catalog being opened.
    virtual void recover_catalog() = 0;
};

class ErrorWindows {
public:
    static constexpr const char* ok_window = "OK";
    static constexpr const char* retry_abort_window = "retry_abort";
    static constexpr const char* recover_abort_window = "recover_abort";
    static constexpr int interior_width = 28;

    ErrorWindows(WindowManager& windows, MessageWindows& messages, WaitMessage& wait, ObjectStack& objects,
                 ErrorWindowHost& host)
        : windows_(windows), messages_(messages), wait_(wait), objects_(objects), host_(host) {}

    // Defines the three choice windows; highlight is the menus' current selection attribute.
    void define_error_windows(int highlight);

    void error_window(int code);
    // The same with a text of its own in place of the table's (a message filled with figures).
    void error_window(int code, const std::string& text);
    bool error_window_key(int code);
    // The handler for DOS-style critical errors (0 to 12); always answers 0.
    int critical_error(int error_number);

    static std::string choice_window_for(int code);
    bool active() const { return !ewin_active.empty(); }

private:
    struct Active {
        std::string window;
        int code;
    };

    WindowManager& windows_;
    MessageWindows& messages_;
    WaitMessage& wait_;
    ObjectStack& objects_;
    ErrorWindowHost& host_;
    std::vector<Active> ewin_active;
};

}  // namespace orby
