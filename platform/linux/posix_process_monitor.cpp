#include "platform/linux/posix_process_monitor.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <limits>

namespace brenvik::platform {

bool PosixProcessMonitor::isRunning(std::uint32_t handle) {
    if (handle == 0 || handle > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) {
        return false;
    }
    const pid_t pid = static_cast<pid_t>(handle);
    int status = 0;
    pid_t result;
    do {
        result = waitpid(pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == pid) return false;  // ended now, and reaped
    if (result == 0) return true;     // a child that still runs
    // Not a child of ours.
    return kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace brenvik::platform
