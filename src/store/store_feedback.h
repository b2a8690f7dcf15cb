// What the catalog store asks of the screen: the error window, the catalog name field of the
// status line and the wait message. The shell implements it with the real dialogs; tests use
// a recording one. The store never draws anything itself.
#pragma once

#include <string>

namespace orby {

class StoreFeedback {
public:
    virtual ~StoreFeedback() = default;

    // Shows the message of number in the error window (which also hides the wait message).
    virtual void error_window(int message_number) = 0;
    // Writes name into the status line's catalog name field (eight blanks when none is open).
    virtual void show_catalog_name(const std::string& name) = 0;
    virtual void show_wait(const std::string& context) = 0;
    virtual void hide_wait() = 0;
};

}  // namespace orby
