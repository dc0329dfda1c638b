/*
 * Reads elapsed time, Unix time and the local offset from UTC.
 */
#include "platform/linux/posix_clock.h"

#include <time.h>

#include <chrono>

namespace brenvik::platform {

std::int64_t PosixClock::monotonicMs() const {
    using namespace std::chrono;
    // Unaffected by changes to the wall clock; its epoch is arbitrary, so only differences mean
    // anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t PosixClock::unixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int PosixClock::utcOffsetSeconds(std::int64_t unixSeconds) const {
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr) return 0;
    // Seconds east of UTC, daylight saving included: 3600 for UTC+1, -18000 for UTC-5.
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace brenvik::platform
