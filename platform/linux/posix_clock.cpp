#include "platform/linux/posix_clock.h"

#include <chrono>

namespace brenvik::platform {

std::int64_t PosixClock::monotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t PosixClock::unixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace brenvik::platform
