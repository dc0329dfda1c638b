// sway's own IPC (the socket named by SWAYSOCK, as swaymsg uses it): what the window list of
// Wayland lacks, a window's owning process and its frame, and moving and sizing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace brenvik::platform::wayland {

// A window as sway's tree describes it.
struct SwayWindow {
    std::int64_t conId = 0;
    std::uint32_t pid = 0;
    std::string title;
    std::string appId;
    WindowRect frame;  // the container, decorations included, in logical pixels
    bool focused = false;
    bool floating = false;
    bool scratchpad = false;
};

class SwayIpc {
  public:
    // Connects to SWAYSOCK; null when it is not set or nothing answers there.
    static std::unique_ptr<SwayIpc> Open();
    ~SwayIpc();
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    // The windows of the tree (views with a surface), scratchpad ones included.
    std::vector<SwayWindow> windows();
    // Runs one command; whether sway says it succeeded.
    bool command(const std::string& text);
    // sway's version as "major.minor", empty when it does not say.
    std::string version();

  private:
    explicit SwayIpc(int fd) : fd_(fd) {}
    bool exchange(std::uint32_t type, const std::string& payload, std::string& reply);

    int fd_;
};

}  // namespace brenvik::platform::wayland
