// System information on Linux: the kernel release from uname, memory from /proc/meminfo, the
// open-file handles from the resource limit and /proc/self/fd, the process environment. The
// screen and the window system's version come from a DisplayMetrics when one is set (the X11
// layer provides it); without one they are zero.
#pragma once

#include <string>

#include "platform/system_info.h"

namespace brenvik::platform {

class PosixSystemInfo final : public SystemInfo {
  public:
    // display may be null (no display): screen figures and window-system version are then 0.
    explicit PosixSystemInfo(DisplayMetrics* display = nullptr) : display_(display) {}
    void setDisplay(DisplayMetrics* display) { display_ = display; }

    Version kernelVersion() override;
    Version windowSystemVersion() override;
    bool memory(MemoryFigures& figures) override;
    bool handles(HandleFigures& figures) override;
    ScreenFigures screen() override;
    std::vector<std::string> environment() override;

    // The major and minor number at the front of a kernel release text ("6.1.0-18-amd64" gives
    // 6.1); 0.0 when it does not begin with a number.
    static Version ParseRelease(const std::string& release);
    // MemTotal and MemAvailable of a /proc/meminfo text (in kB there); false when MemTotal is
    // missing. Kernels without MemAvailable count MemFree, Buffers and Cached instead.
    static bool ParseMeminfo(const std::string& text, MemoryFigures& figures);

  private:
    DisplayMetrics* display_;
};

}  // namespace brenvik::platform
