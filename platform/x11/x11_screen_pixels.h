// The screen's pixels on X11: one pixel of the root window read with XGetImage, in the root's
// visual. X11 without the Damage extension tells of no repaint, so a watched pixel is read
// again every kWatchMs, from the interpreter's loop, through a timer descriptor.
#pragma once

#include <X11/Xlib.h>

#include "platform/readable_watch.h"
#include "platform/screen_pixels.h"

namespace brenvik::platform::x11 {

class X11ScreenPixels final : public ScreenPixels {
  public:
    static constexpr int kWatchMs = 20;

    explicit X11ScreenPixels(ReadableWatch& loop);
    ~X11ScreenPixels() override;

    bool pixel(int left, int top, std::uint32_t& rgb) override;
    bool watch(std::function<void()> changed) override;
    void stopWatching() override;

  private:
    Display* display();

    ReadableWatch& loop_;
    Display* dpy_ = nullptr;
    bool tried_ = false;
    int timerFd_ = -1;
    std::function<void()> changed_;
};

}  // namespace brenvik::platform::x11
