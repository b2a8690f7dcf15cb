// Runs a piece of a test in another process: a second ORBY that holds a catalog open while
// the test acts on it, or a look from outside at what this process holds. fork() copies the
// test's state, so the child can use everything the test built; it reports one number.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

namespace orby::testing {

// Runs work in a child process and gives back the number it returned (-1 when it died).
inline int in_other_process(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        int result = -1;
        try {
            result = work();
        } catch (...) {
        }
        ::_exit(result & 0xFF);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child process that runs hold (which opens something and keeps it), answers once it is
// holding, and lets go when the object is destroyed.
class HoldingProcess {
public:
    explicit HoldingProcess(const std::function<void()>& hold) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe failed");
        child_ = ::fork();
        if (child_ < 0) throw std::runtime_error("fork failed");
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            char answer = '1';
            try {
                hold();
            } catch (...) {
                answer = '0';
            }
            (void)!::write(ready[1], &answer, 1);
            char go = 0;
            (void)!::read(release[0], &go, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char answer = '0';
        holding_ = ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    HoldingProcess(const HoldingProcess&) = delete;
    HoldingProcess& operator=(const HoldingProcess&) = delete;
    ~HoldingProcess() {
        ::close(release_);
        int status = 0;
        ::waitpid(child_, &status, 0);
    }

    bool holding() const { return holding_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

}  // namespace orby::testing
