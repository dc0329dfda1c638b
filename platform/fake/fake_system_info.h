// System information for tests: every figure is whatever the test sets.
#pragma once

#include <string>
#include <vector>

#include "platform/system_info.h"

namespace brenvik::platform {

// The overrides copy out the public fields, so a test changes a field and the next call reports
// it. For memory and handles a separate flag decides the result.
class FakeSystemInfo final : public SystemInfo {
  public:
    Version kernelVersion() override { return kernel; }
    Version windowSystemVersion() override { return windowSystem; }
    bool memory(MemoryFigures& figures) override {
        // Filled in even when memoryKnown is false, so only the returned value tells whether the
        // figures count.
        figures = mem;
        return memoryKnown;
    }
    bool handles(HandleFigures& figures) override {
        figures = fileHandles;
        return handlesKnown;
    }
    ScreenFigures screen() override { return display; }
    std::vector<std::string> environment() override { return env; }

    Version kernel{6, 1};
    Version windowSystem{11, 0};
    // The ULL suffix matters: 8 << 30 does not fit a 32-bit int.
    MemoryFigures mem{8ULL << 30, 6ULL << 30};  // 8 GiB, 6 GiB of it available
    bool memoryKnown = true;
    HandleFigures fileHandles{1024, 256};
    bool handlesKnown = true;
    ScreenFigures display{1920, 1080, 96};
    std::vector<std::string> env{"HOME=/home/ann", "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
};

}  // namespace brenvik::platform
