// What a window spy asks of the desktop: the window under the mouse and the active one, and
// what there is to know about a window to write it into a script.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_system.h"

namespace brenvik::platform {

// A window as a script names and places it.
struct WindowFacts {
    WindowId id = 0;
    std::string title;        // UTF-8
    std::string windowClass;  // the class (X11 WM_CLASS) or application id
    std::uint32_t pid = 0;    // 0 when the desktop does not tell
    WindowRect frame;         // in the units of window positions
};

class WindowProbe {
  public:
    virtual ~WindowProbe() = default;
    // Where the mouse is, in the units of window positions; false without a desktop.
    virtual bool pointer(int& left, int& top) = 0;
    // The top-level window under the mouse, and the active one; 0 for none.
    virtual WindowId underPointer() = 0;
    virtual WindowId active() = 0;
    // False when the window is gone.
    virtual bool facts(WindowId w, WindowFacts& out) = 0;
};

}  // namespace brenvik::platform
