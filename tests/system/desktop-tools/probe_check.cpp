// Prints what the Window Spy learns of the desktop through the X11 probe: the window under the
// mouse and the active one, one line each, "TITLE|CLASS|PID|TOP,LEFT,WIDTH,HEIGHT" (an empty line
// for none), then the colour under the mouse as RRGGBB.
#include <cstdio>

#include "platform/readable_watch.h"
#include "platform/x11/x11_screen_pixels.h"
#include "platform/x11/x11_window_probe.h"
#include "tests/support/window_facts_line.h"

namespace {

// The pixels are only read here, never watched.
class NoWatch final : public brenvik::platform::ReadableWatch {
  public:
    void watch(int, std::function<void()>) override {}
    void unwatch(int) override {}
};

}  // namespace

int main() {
    brenvik::platform::x11::X11WindowProbe probe;
    brenvik::testing::PrintWindowFacts(probe, probe.underPointer());
    brenvik::testing::PrintWindowFacts(probe, probe.active());
    NoWatch loop;
    brenvik::platform::x11::X11ScreenPixels pixels(loop);
    int left = 0, top = 0;
    std::uint32_t rgb = 0;
    if (probe.pointer(left, top) && pixels.pixel(left, top, rgb)) {
        std::printf("%06X\n", static_cast<unsigned>(rgb));
    }
    return 0;
}
