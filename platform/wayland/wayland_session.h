// What the Wayland compositor of the session provides: the driver of each desktop capability,
// as vlt --version names them.
#pragma once

#include <string>

namespace brenvik::platform::wayland {

// The interfaces to treat as not offered (blank-separated), from BRENVIK_WAYLAND_IGNORE: a way to
// see how the program does on a compositor that lacks them.
std::string IgnoredInterfaces();

// The drivers in use per capability, each "NAME (WHAT IT USES)" or "none".
struct WaylandDrivers {
    bool connected = false;
    std::string windows;
    std::string geometry;
    std::string keys;
    std::string clipboard;
    std::string screen;
};

// Connects to the compositor and looks at what it offers.
WaylandDrivers ProbeWaylandDrivers();

}  // namespace brenvik::platform::wayland
