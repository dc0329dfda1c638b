// Telling the interpreter that the desktop's top-level windows changed, so that a script that
// waits for a window goes on the moment it comes, without looking at intervals.
#pragma once

#include <functional>
#include <string>

#include "platform/window_system.h"

namespace brenvik::platform {

class WindowWatch {
  public:
    virtual ~WindowWatch() = default;
    // From now until stop(), calls changed on the interpreter's thread whenever a top-level
    // window may have come, gone, changed its title or become the active one. False when this
    // desktop tells nothing of the kind (no display).
    virtual bool start(std::function<void()> changed) = 0;
    virtual void stop() = 0;
    // The window that has the input focus as the window manager tells it, with its UTF-8 title;
    // 0 when there is none.
    virtual WindowId activeWindow(std::string& title) = 0;
};

}  // namespace brenvik::platform
