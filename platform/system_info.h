// What the system tells about itself: versions, memory, handles, the screen and the
// environment, as the system-information functions report them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik::platform {

struct Version {
    int major = 0;
    int minor = 0;
};

// Memory of the machine in bytes: all of it, and what programs can still get without swapping.
struct MemoryFigures {
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0;
};

// The open-file handles of this process: how many it may hold and how many it holds.
struct HandleFigures {
    std::uint64_t limit = 0;
    std::uint64_t used = 0;
};

// The screen as the window system reports it; all zero when there is no display.
struct ScreenFigures {
    int width = 0;          // pixels
    int height = 0;         // pixels
    int pixelsPerInch = 0;  // logical pixels per inch
};

class SystemInfo {
  public:
    virtual ~SystemInfo() = default;
    // The operating system's kernel version (major and minor of its release).
    virtual Version kernelVersion() = 0;
    // The window system's version; 0.0 when there is no display.
    virtual Version windowSystemVersion() = 0;
    // False when the figures cannot be read.
    virtual bool memory(MemoryFigures& figures) = 0;
    virtual bool handles(HandleFigures& figures) = 0;
    virtual ScreenFigures screen() = 0;
    // The process's environment as "NAME=value" entries (UTF-8 as the system holds them), in the
    // order the system keeps them.
    virtual std::vector<std::string> environment() = 0;
};

// The part of SystemInfo that only a connection to the display can answer. The window-system
// layer provides it; without one the figures are zero.
class DisplayMetrics {
  public:
    virtual ~DisplayMetrics() = default;
    virtual ScreenFigures screen() = 0;
    virtual Version windowSystemVersion() = 0;
};

}  // namespace brenvik::platform
