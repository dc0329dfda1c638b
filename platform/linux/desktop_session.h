// Which window system the session is: the one every desktop capability (windows, keys, the
// clipboard, the screen's figures) is first looked for on.
#pragma once

namespace brenvik::platform {

enum class DesktopSession {
    kNone,     // no display at all
    kX11,      // an X display (DISPLAY)
    kWayland,  // a Wayland compositor (WAYLAND_DISPLAY)
};

// The session from the environment's values (null when unset): Wayland when WAYLAND_DISPLAY
// names a compositor and either the session says it is Wayland (XDG_SESSION_TYPE) or there is no
// X display; X11 where DISPLAY is set otherwise, so that an X session with a nested compositor,
// and XWayland's DISPLAY inside a Wayland session that does not say so, stay with X11.
DesktopSession ChooseDesktopSession(const char* waylandDisplay, const char* display,
                                    const char* sessionType);

// The same from this process's environment, read once.
DesktopSession CurrentDesktopSession();

}  // namespace brenvik::platform
