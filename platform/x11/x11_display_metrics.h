// The screen's figures as the X server reports them, for programs without a toolkit (vlt).
//
// The display is opened at the first question, on a connection of its own; without one every
// figure is zero and nothing is said.
#pragma once

#include <X11/Xlib.h>

#include <mutex>

#include "platform/system_info.h"

namespace brenvik::platform::x11 {

class X11DisplayMetrics final : public DisplayMetrics {
  public:
    X11DisplayMetrics() = default;
    ~X11DisplayMetrics() override;
    X11DisplayMetrics(const X11DisplayMetrics&) = delete;
    X11DisplayMetrics& operator=(const X11DisplayMetrics&) = delete;

    // The default screen's size in pixels, and its logical pixels per inch: the Xft.dpi that the
    // desktop sets to scale its fonts and windows, or else 96.
    ScreenFigures screen() override;
    // The X protocol's version and revision (11.0).
    Version windowSystemVersion() override;

    // The Xft.dpi value of a resource database text ("Xft.dpi:\t120\n..."), or 0.
    static int XftDpi(const char* resources);

  private:
    Display* display();

    std::mutex mutex_;
    bool tried_ = false;
    Display* dpy_ = nullptr;
};

}  // namespace brenvik::platform::x11
