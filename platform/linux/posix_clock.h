// The system's clocks.
#pragma once

#include "platform/clock.h"

namespace brenvik::platform {

// Offers a steady count for intervals, Unix time for dates, and the local offset at a given
// moment.
class PosixClock final : public Clock {
  public:
    std::int64_t monotonicMs() const override;
    std::int64_t unixSeconds() const override;
    int utcOffsetSeconds(std::int64_t unixSeconds) const override;
};

}  // namespace brenvik::platform
