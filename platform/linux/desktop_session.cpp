/*
 * Picks the window system from environment values, treating an empty variable like an unset one.
 */
#include "platform/linux/desktop_session.h"

#include <cstdlib>
#include <cstring>

namespace brenvik::platform {
namespace {

bool Set(const char* v) {
    return v != nullptr && *v != '\0';
}

}  // namespace

DesktopSession ChooseDesktopSession(const char* waylandDisplay, const char* display,
                                    const char* sessionType) {
    // With both displays set, only a session type of exactly "wayland" selects Wayland; "x11" or
    // unset gives kX11.
    if (Set(waylandDisplay) &&
        ((Set(sessionType) && std::strcmp(sessionType, "wayland") == 0) || !Set(display))) {
        return DesktopSession::kWayland;
    }
    if (Set(display)) return DesktopSession::kX11;
    return DesktopSession::kNone;
}

DesktopSession CurrentDesktopSession() {
    // Evaluated on the first call only; later environment changes have no effect.
    static const DesktopSession session = ChooseDesktopSession(
        std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"), std::getenv("XDG_SESSION_TYPE"));
    return session;
}

}  // namespace brenvik::platform
