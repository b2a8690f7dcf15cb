// The store's feedback for callers without a screen: orbytool, the benchmarks and the fuzz
// targets. Nothing is drawn (there is no status line and no wait message); every error's
// number is kept, and handed to the caller's action, which may write a diagnostic or throw to
// stop a run.
#pragma once

#include "store/store_feedback.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orby {

class HeadlessFeedback : public StoreFeedback {
public:
    using ErrorAction = std::function<void(int message_number)>;

    explicit HeadlessFeedback(ErrorAction on_error = {}) : on_error_(std::move(on_error)) {}

    void error_window(int message_number) override {
        errors_.push_back(message_number);
        if (on_error_) on_error_(message_number);
    }
    void show_catalog_name(const std::string&) override {}
    void show_wait(const std::string&) override {}
    void hide_wait() override {}

    // The numbers of every error shown so far, oldest first.
    const std::vector<int>& errors() const { return errors_; }

private:
    ErrorAction on_error_;
    std::vector<int> errors_;
};

}  // namespace orby
