// vlt's services of the desktop tools: news of windows for the window waits, global hotkeys and
// the screen's colours. X11's on an X11 session, served by the event loop as their events
// arrive; on a Wayland session the window list's news and screen copies of wlroots compositors,
// and no hotkeys;
// none without a desktop, where the waits end at once and HOTKEY and @PIXEL fail through @OK.
#pragma once

#include <memory>

#include "platform/hotkeys.h"
#include "platform/readable_watch.h"
#include "platform/screen_pixels.h"
#include "platform/window_watch.h"

namespace brenvik::console {

class DesktopTools {
  public:
    explicit DesktopTools(platform::ReadableWatch& loop);
    ~DesktopTools();
    DesktopTools(const DesktopTools&) = delete;
    DesktopTools& operator=(const DesktopTools&) = delete;

    // Null where the session has none.
    platform::WindowWatch* windowWatch() { return windowWatch_.get(); }
    platform::Hotkeys* hotkeys() { return hotkeys_.get(); }
    platform::ScreenPixels* screen() { return screen_.get(); }

  private:
    std::unique_ptr<platform::WindowWatch> windowWatch_;
    std::unique_ptr<platform::Hotkeys> hotkeys_;
    std::unique_ptr<platform::ScreenPixels> screen_;
};

}  // namespace brenvik::console
