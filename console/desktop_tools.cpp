#include "console/desktop_tools.h"

#include "platform/linux/desktop_session.h"
#include "platform/x11/x11_hotkeys.h"
#include "platform/x11/x11_screen_pixels.h"
#include "platform/x11/x11_window_watch.h"

namespace brenvik::console {

DesktopTools::DesktopTools(platform::ReadableWatch& loop) {
    if (platform::CurrentDesktopSession() != platform::DesktopSession::kX11) return;
    windowWatch_ = std::make_unique<platform::x11::X11WindowWatch>(loop);
    hotkeys_ = std::make_unique<platform::x11::X11Hotkeys>(loop);
    screen_ = std::make_unique<platform::x11::X11ScreenPixels>(loop);
}

DesktopTools::~DesktopTools() = default;

}  // namespace brenvik::console
