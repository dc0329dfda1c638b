// Virtual time for tests: a clock that moves only when the test says so, and a timer whose ticks
// come when the clock passes them. A WAIT of thirty seconds costs a test nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "platform/timer.h"

namespace brenvik::platform {

class FakeClock final : public Clock {
  public:
    std::int64_t monotonicMs() const override { return nowMs; }
    std::int64_t unixSeconds() const override { return epochSeconds + nowMs / 1000; }
    int utcOffsetSeconds(std::int64_t) const override { return utcOffset; }

    std::int64_t nowMs = 0;
    std::int64_t epochSeconds = 1'700'000'000;
    int utcOffset = 0;
};

class FakeTimer final : public Timer {
  public:
    explicit FakeTimer(FakeClock& clock) : clock_(clock) {}

    void arm(int intervalMs) override {
        interval_ = intervalMs;
        enabled_ = true;
        due_ = clock_.nowMs + intervalMs;
    }
    void disable() override { enabled_ = false; }
    bool enabled() const override { return enabled_; }
    int interval() const override { return interval_; }
    void setTickHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    // Moves the clock forward by ms, delivering every tick that falls due on the way.
    void advance(std::int64_t ms) {
        const std::int64_t end = clock_.nowMs + ms;
        while (enabled_ && due_ <= end) {
            clock_.nowMs = due_;
            due_ += interval_ > 0 ? interval_ : 1;
            if (handler_) handler_();
        }
        clock_.nowMs = end;
    }

    // Moves the clock to the next tick and delivers it; false when the timer is disabled.
    bool tickNow() {
        if (!enabled_) return false;
        clock_.nowMs = std::max(clock_.nowMs, due_);
        due_ = clock_.nowMs + (interval_ > 0 ? interval_ : 1);
        if (handler_) handler_();
        return true;
    }

  private:
    FakeClock& clock_;
    int interval_ = 30000;
    bool enabled_ = false;
    std::int64_t due_ = 0;
    std::function<void()> handler_;
};

}  // namespace brenvik::platform
