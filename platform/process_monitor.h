// Whether a program that a script started still runs.
#pragma once

#include <cstdint>

namespace brenvik::platform {

class ProcessMonitor {
  public:
    virtual ~ProcessMonitor() = default;
    // True while the process named by handle (a number above 32 given when it was started)
    // still runs.
    virtual bool isRunning(std::uint32_t handle) = 0;
};

}  // namespace brenvik::platform
