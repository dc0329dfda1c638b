// Which window system the session is: the one every desktop capability (windows, keys, the
// clipboard, the screen's figures, the program's own windows) is first looked for on. Inline, so
// that the modules loaded later (the dialogs) choose as the program did.
#pragma once

#include <cstdlib>
#include <cstring>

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
inline DesktopSession ChooseDesktopSession(const char* waylandDisplay, const char* display,
                                           const char* sessionType) {
    const auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
    if (set(waylandDisplay) &&
        ((set(sessionType) && std::strcmp(sessionType, "wayland") == 0) || !set(display))) {
        return DesktopSession::kWayland;
    }
    if (set(display)) return DesktopSession::kX11;
    return DesktopSession::kNone;
}

// The same from this process's environment.
inline DesktopSession CurrentDesktopSession() {
    return ChooseDesktopSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                                std::getenv("XDG_SESSION_TYPE"));
}

}  // namespace brenvik::platform
