#include "platform/x11/x11_screen_pixels.h"

#include <X11/Xutil.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <bit>
#include <cstdint>

#include "platform/x11/x11_display_loss.h"
#include "platform/x11/x11_event_source.h"

namespace brenvik::platform::x11 {
namespace {

// A channel of a pixel under its mask, scaled to 0..255.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    const unsigned long v = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
}

}  // namespace

X11ScreenPixels::X11ScreenPixels(ReadableWatch& loop) : loop_(loop) {}

X11ScreenPixels::~X11ScreenPixels() {
    stopWatching();
    if (timerFd_ >= 0) close(timerFd_);
    if (dpy_ != nullptr) CloseDisplay(dpy_);
}

Display* X11ScreenPixels::display() {
    if (!tried_) {
        tried_ = true;
        // An image of a part off the screen is a BadMatch, which must not end the program.
        IgnoreXErrors();
        dpy_ = OpenDisplay();
    }
    if (dpy_ == nullptr || DisplayLost(dpy_)) return nullptr;
    return dpy_;
}

bool X11ScreenPixels::pixel(int left, int top, std::uint32_t& rgb) {
    Display* dpy = display();
    if (dpy == nullptr) return false;
    const int screen = DefaultScreen(dpy);
    if (left < 0 || top < 0 || left >= DisplayWidth(dpy, screen) ||
        top >= DisplayHeight(dpy, screen)) {
        return false;
    }
    XImage* image = XGetImage(dpy, RootWindow(dpy, screen), left, top, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long p = XGetPixel(image, 0, 0);
    Visual* visual = DefaultVisual(dpy, screen);
    if (visual->red_mask != 0) {
        rgb = Channel(p, visual->red_mask) << 16 | Channel(p, visual->green_mask) << 8 |
              Channel(p, visual->blue_mask);
    } else {
        // A colour map: the server says which colour the pixel stands for.
        XColor c{};
        c.pixel = p;
        XQueryColor(dpy, DefaultColormap(dpy, screen), &c);
        rgb = static_cast<std::uint32_t>(c.red >> 8) << 16 |
              static_cast<std::uint32_t>(c.green >> 8) << 8 |
              static_cast<std::uint32_t>(c.blue >> 8);
    }
    XDestroyImage(image);
    return true;
}

bool X11ScreenPixels::watch(std::function<void()> changed) {
    if (display() == nullptr) return false;
    stopWatching();
    if (timerFd_ < 0) timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (timerFd_ < 0) return false;
    itimerspec every{};
    every.it_interval.tv_nsec = kWatchMs * 1'000'000L;
    every.it_value = every.it_interval;
    timerfd_settime(timerFd_, 0, &every, nullptr);
    changed_ = std::move(changed);
    loop_.watch(timerFd_, [this] {
        std::uint64_t ticks = 0;
        [[maybe_unused]] const ssize_t n = read(timerFd_, &ticks, sizeof ticks);
        const std::function<void()> changed = changed_;
        if (changed) changed();
    });
    return true;
}

void X11ScreenPixels::stopWatching() {
    if (!changed_) return;
    changed_ = nullptr;
    itimerspec off{};
    timerfd_settime(timerFd_, 0, &off, nullptr);
    loop_.unwatch(timerFd_);
}

}  // namespace brenvik::platform::x11
