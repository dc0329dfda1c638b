// The line the spy probes' checks print for one window: "TITLE|CLASS|PID|TOP,LEFT,WIDTH,HEIGHT",
// or an empty line when the probe knows no such window.
#pragma once

#include <cstdio>

#include "platform/window_probe.h"

namespace brenvik::testing {

inline void PrintWindowFacts(platform::WindowProbe& probe, platform::WindowId w) {
    platform::WindowFacts f;
    if (!probe.facts(w, f)) {
        std::puts("");
        return;
    }
    std::printf("%s|%s|%u|%d,%d,%d,%d\n", f.title.c_str(), f.windowClass.c_str(), f.pid,
                f.frame.top, f.frame.left, f.frame.width, f.frame.height);
}

}  // namespace brenvik::testing
