// The run's one timer: an interval in milliseconds, an enabled flag and a tick handler.
#pragma once

#include <functional>

namespace brenvik::platform {

class Timer {
  public:
    virtual ~Timer() = default;
    // Sets the interval and enables the timer; the first tick comes one interval from now, and
    // it goes on ticking at that interval until disabled.
    virtual void arm(int intervalMs) = 0;
    virtual void disable() = 0;
    virtual bool enabled() const = 0;
    virtual int interval() const = 0;
    // The handler runs on the interpreter's thread, from the event loop, never inside a line.
    virtual void setTickHandler(std::function<void()> handler) = 0;
};

}  // namespace brenvik::platform
