// The time of day, as the date and time functions and the watch of waits see it.
#pragma once

#include <cstdint>

namespace brenvik::platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds on a clock that never goes back (for measuring intervals).
    virtual std::int64_t monotonicMs() const = 0;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t unixSeconds() const = 0;
    // How far local time is ahead of UTC at that instant, in seconds (daylight saving included).
    virtual int utcOffsetSeconds(std::int64_t unixSeconds) const = 0;
};

}  // namespace brenvik::platform
