// Whether a started program still runs. The handle is the process id.
#pragma once

#include "platform/process_monitor.h"

namespace brenvik::platform {

class PosixProcessMonitor final : public ProcessMonitor {
  public:
    // A child of this process is asked with waitpid and reaped once it has ended; any other
    // process runs while it exists (kill with signal 0, a process of another user included).
    bool isRunning(std::uint32_t handle) override;
};

}  // namespace brenvik::platform
