// A connection to the X server of its own whose events the interpreter's event loop delivers as
// they arrive: the connection's descriptor is watched through a ReadableWatch, and events that
// Xlib has already read off it (during a request that waited for its reply) are handed on all
// the same, through a wake-up descriptor, so none waits for the next arrival.
#pragma once

#include <X11/Xlib.h>

#include <functional>

#include "platform/readable_watch.h"

namespace brenvik::platform::x11 {

// Makes sure that errors of requests on windows that have gone do not end the program: puts a
// handler in place that ignores them (as the window system's connection does). Once per program.
void IgnoreXErrors();

class X11EventSource {
  public:
    // handle runs on the interpreter's thread for every event, then done once per batch.
    X11EventSource(ReadableWatch& loop, std::function<void(XEvent&)> handle,
                   std::function<void()> done);
    ~X11EventSource();
    X11EventSource(const X11EventSource&) = delete;
    X11EventSource& operator=(const X11EventSource&) = delete;

    // The display, opened at the first call; null when there is none (or it was lost).
    Display* display();

    // Starts and stops delivering events. While stopped, what arrives is dropped at the next
    // start.
    void listen(bool on);
    bool listening() const { return listening_; }

    // To be called after requests that waited for a reply: delivers soon what they left queued.
    void afterRequests();

  private:
    void ready();

    ReadableWatch& loop_;
    std::function<void(XEvent&)> handle_;
    std::function<void()> done_;
    Display* dpy_ = nullptr;
    bool tried_ = false;
    bool listening_ = false;
    int wakeFd_ = -1;
};

}  // namespace brenvik::platform::x11
