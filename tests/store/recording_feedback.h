// A StoreFeedback that remembers what the store asked the screen to show.
#pragma once

#include "store/store_feedback.h"

#include <string>
#include <vector>

namespace orby::testing {

class RecordingFeedback : public StoreFeedback {
public:
    void error_window(int message_number) override { errors.push_back(message_number); }
    void show_catalog_name(const std::string& name) override { catalog_name = name; }
    void show_wait(const std::string& context) override { waits.push_back(context); }
    void hide_wait() override { waits.push_back("hidden"); }

    // The errors shown since the last call, then forgotten.
    std::vector<int> take_errors() {
        auto shown = errors;
        errors.clear();
        return shown;
    }

    std::vector<int> errors;
    std::string catalog_name;
    std::vector<std::string> waits;
};

}  // namespace orby::testing
