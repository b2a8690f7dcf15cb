// ORBY's entry point: builds the application on the real terminal and runs it.
#include "platform/base/platform_error.h"
#include "platform/terminal/terminal.h"
#include "shell/application.h"
#include "platform/base/message_table.h"

#include <cstdio>
#include <exception>

int main() {
    try {
        int status = 0;
        {
            orby::Terminal terminal;
            orby::Application application(terminal, terminal);
            status = application.run();
        }  // the terminal is restored here, before anything is printed
        return status;
    } catch (const orby::PlatformError& error) {
        std::fprintf(stderr, "ORBY stopped: error %d: %s (%s)\n", error.number(),
                     orby::message_text(error.number()).c_str(), error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ORBY stopped: %s\n", error.what());
    }
    return 1;
}
