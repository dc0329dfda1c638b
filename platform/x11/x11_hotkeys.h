// Global hotkeys on X11: a passive grab of the key on the root window (XGrabKey), once for every
// state of Caps Lock and Num Lock, on a connection of its own whose key presses the
// interpreter's loop delivers. The grabs end with the connection, so a program that ends holds
// none.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <vector>

#include "platform/hotkeys.h"
#include "platform/readable_watch.h"
#include "platform/x11/x11_event_source.h"

namespace brenvik::platform::x11 {

class X11Hotkeys final : public Hotkeys {
  public:
    explicit X11Hotkeys(ReadableWatch& loop);

    HotkeyGrab grab(int id, const KeyCombination& keys) override;
    void release(int id) override;
    void setPressedHandler(std::function<void(int id)> pressed) override;

  private:
    struct Grab {
        KeyCode code = 0;
        unsigned int modifiers = 0;
    };

    void handle(XEvent& ev);
    // Grabs or ungrabs code with modifiers under every state of the locks; for a grab, whether
    // the server granted all of them.
    bool grabAll(const Grab& g, bool on);
    unsigned int lockMasks(std::vector<unsigned int>& out);

    X11EventSource source_;
    std::function<void(int)> pressed_;
    std::map<int, Grab> grabs_;
};

}  // namespace brenvik::platform::x11
