// News of the desktop's top-level windows on X11: the root window's client list and active
// window (EWMH), root's children mapped and unmapped, and each client's title and state, heard
// on a connection of its own.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <unordered_set>

#include "platform/readable_watch.h"
#include "platform/window_watch.h"
#include "platform/x11/x11_event_source.h"

namespace brenvik::platform::x11 {

class X11WindowWatch final : public WindowWatch {
  public:
    explicit X11WindowWatch(ReadableWatch& loop);

    bool start(std::function<void()> changed) override;
    void stop() override;
    WindowId activeWindow(std::string& title) override;

  private:
    bool atoms();
    void handle(XEvent& ev);
    void batchDone();
    // Listens to every client the window manager lists that is not listened to yet.
    void listenToClients();

    X11EventSource source_;
    std::function<void()> changed_;
    std::unordered_set<Window> clients_;
    bool clientsChanged_ = false;
    bool interned_ = false;
    Atom clientList_ = None, clientListStacking_ = None, activeWindow_ = None, wmName_ = None,
         utf8_ = None;
};

}  // namespace brenvik::platform::x11
