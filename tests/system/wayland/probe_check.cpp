// Prints what the Window Spy learns of a Wayland desktop through the Wayland probe: the window
// "under the mouse" (the front-most of another program) and the active one, one line each,
// "TITLE|APP ID|PID|TOP,LEFT,WIDTH,HEIGHT" (an empty line for none), then whether the mouse's
// place is known ("pointer" or "no pointer").
#include <cstdio>

#include "platform/wayland/wayland_window_probe.h"
#include "tests/support/window_facts_line.h"

int main() {
    brenvik::platform::wayland::WaylandWindowProbe probe;
    brenvik::testing::PrintWindowFacts(probe, probe.underPointer());
    brenvik::testing::PrintWindowFacts(probe, probe.active());
    int left = 0, top = 0;
    std::puts(probe.pointer(left, top) ? "pointer" : "no pointer");
    return 0;
}
