// The end of one operation's time on the accessibility bus, shared by every call the operation
// makes: each call may wait only for what is left.
#pragma once

#include <atspi/atspi.h>

#include <chrono>

namespace brenvik::platform {

class Deadline {
  public:
    explicit Deadline(int timeoutMs)
        : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {}

    // The milliseconds left, 0 once the time is up.
    int left() const {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end_ - std::chrono::steady_clock::now())
                            .count();
        return ms > 0 ? static_cast<int>(ms) : 0;
    }

    // False once the time is up; else every call libatspi makes from now waits at most the rest.
    bool arm() const {
        const int ms = left();
        if (ms == 0) return false;
        atspi_set_timeout(ms, ms);
        return true;
    }

  private:
    std::chrono::steady_clock::time_point end_;
};

}  // namespace brenvik::platform
