// The window spy's view of an X11 desktop: XQueryPointer down to the client window (the one
// with WM_STATE) under the mouse, _NET_ACTIVE_WINDOW, and each window's title, WM_CLASS,
// _NET_WM_PID and frame (with _NET_FRAME_EXTENTS), on a connection of its own.
#pragma once

#include <X11/Xlib.h>

#include "platform/window_probe.h"

namespace brenvik::platform::x11 {

class X11WindowProbe final : public WindowProbe {
  public:
    X11WindowProbe();
    ~X11WindowProbe() override;
    X11WindowProbe(const X11WindowProbe&) = delete;
    X11WindowProbe& operator=(const X11WindowProbe&) = delete;

    bool pointer(int& left, int& top) override;
    WindowId underPointer() override;
    WindowId active() override;
    bool facts(WindowId w, WindowFacts& out) override;

  private:
    Display* display();
    // The client window at or below w (the one that carries WM_STATE), or None.
    Window clientOf(Window w, int depth);

    Display* dpy_ = nullptr;
    bool tried_ = false;
    Atom wmState_ = None, activeWindow_ = None, netWmName_ = None, utf8_ = None, pid_ = None,
         frameExtents_ = None;
};

}  // namespace brenvik::platform::x11
