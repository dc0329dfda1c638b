/*
 * Chooses the window watch, the hotkeys and the screen reader once, in the constructor, by the
 * kind of desktop session, and gives each the event loop. A service the session lacks stays a null
 * pointer, which the accessors pass on as it is.
 */
#include "console/desktop_tools.h"

#include "platform/linux/desktop_session.h"
#include "platform/wayland/wayland_screen_pixels.h"
#include "platform/wayland/wayland_window_watch.h"
#include "platform/x11/x11_hotkeys.h"
#include "platform/x11/x11_screen_pixels.h"
#include "platform/x11/x11_window_watch.h"

namespace brenvik::console {

DesktopTools::DesktopTools(platform::ReadableWatch& loop) {
    const platform::DesktopSession session = platform::CurrentDesktopSession();
    if (session == platform::DesktopSession::kWayland) {
        // The window list's news and the screen's copies; no hotkeys (no route for a program
        // on these compositors).
        windowWatch_ = std::make_unique<platform::wayland::WaylandWindowWatch>(loop);
        screen_ = std::make_unique<platform::wayland::WaylandScreenPixels>(loop);
        return;
    }
    // A session that is neither Wayland nor X11 ends here with all three pointers null.
    if (session != platform::DesktopSession::kX11) return;
    windowWatch_ = std::make_unique<platform::x11::X11WindowWatch>(loop);
    hotkeys_ = std::make_unique<platform::x11::X11Hotkeys>(loop);
    screen_ = std::make_unique<platform::x11::X11ScreenPixels>(loop);
}

DesktopTools::~DesktopTools() = default;

}  // namespace brenvik::console
