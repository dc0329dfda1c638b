// Prints what the Window Spy learns of a Wayland desktop through the Wayland probe: the window
// "under the mouse" (the front-most of another program) and the active one, one line each,
// "TITLE|APP ID|PID|TOP,LEFT,WIDTH,HEIGHT" (an empty line for none), then whether the mouse's
// place is known ("pointer" or "no pointer").
#include <cstdio>

#include "platform/wayland/wayland_window_probe.h"

namespace {

void Print(brenvik::platform::WindowProbe& probe, brenvik::platform::WindowId w) {
    brenvik::platform::WindowFacts f;
    if (!probe.facts(w, f)) {
        std::puts("");
        return;
    }
    std::printf("%s|%s|%u|%d,%d,%d,%d\n", f.title.c_str(), f.windowClass.c_str(), f.pid,
                f.frame.top, f.frame.left, f.frame.width, f.frame.height);
}

}  // namespace

int main() {
    brenvik::platform::wayland::WaylandWindowProbe probe;
    Print(probe, probe.underPointer());
    Print(probe, probe.active());
    int left = 0, top = 0;
    std::puts(probe.pointer(left, top) ? "pointer" : "no pointer");
    return 0;
}
