// Which window system the session is: the one every desktop capability (windows, keys, the
// clipboard, the screen's figures, the program's own windows) is first looked for on. Inline, so
// that the modules loaded later (the dialogs) choose as the program did.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace brenvik::platform {

enum class DesktopSession {
    kNone,     // no display at all
    kX11,      // an X display (DISPLAY)
    kWayland,  // a Wayland compositor (WAYLAND_DISPLAY)
};

// The session from the environment's values (null when unset): Wayland when WAYLAND_DISPLAY
// names a compositor and either the session says it is Wayland (XDG_SESSION_TYPE) or there is no
// X display; X11 where DISPLAY is set otherwise, so that an X session with a nested compositor,
// and XWayland's DISPLAY inside a Wayland session that does not say so, stay with X11. A
// compositor whose socket is not there (compositorThere false) leaves an X display the session.
inline DesktopSession ChooseDesktopSession(const char* waylandDisplay, const char* display,
                                           const char* sessionType, bool compositorThere = true) {
    const auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
    if (set(waylandDisplay) && (compositorThere || !set(display)) &&
        ((set(sessionType) && std::strcmp(sessionType, "wayland") == 0) || !set(display))) {
        return DesktopSession::kWayland;
    }
    if (set(display)) return DesktopSession::kX11;
    return DesktopSession::kNone;
}

// Whether the socket that WAYLAND_DISPLAY names is there: the name itself when it is a path,
// otherwise the name in XDG_RUNTIME_DIR.
inline bool WaylandSocketThere(const char* waylandDisplay) {
    if (waylandDisplay == nullptr || *waylandDisplay == '\0') return false;
    std::string path = waylandDisplay;
    if (path[0] != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return false;
        path = std::string(runtime) + "/" + path;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Whether XDG_CURRENT_DESKTOP's value (a colon-separated list, null when unset) names KDE Plasma,
// whose windows are reached through KWin's scripting rather than the wlroots protocols.
inline bool IsKdeDesktop(const char* currentDesktop) {
    if (currentDesktop == nullptr) return false;
    const std::string list = std::string(":") + currentDesktop + ":";
    return list.find(":KDE:") != std::string::npos;
}

// Whether the desktop (XDG_CURRENT_DESKTOP, a colon-separated list such as "ubuntu:GNOME") is
// GNOME: on Wayland, its windows and keys have drivers of their own (platform/gnome).
inline bool IsGnomeDesktop(const char* currentDesktop) {
    if (currentDesktop == nullptr) return false;
    const std::string list = std::string(":") + currentDesktop + ":";
    return list.find(":GNOME:") != std::string::npos;
}

// The same from this process's environment.
inline DesktopSession CurrentDesktopSession() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return ChooseDesktopSession(wayland, std::getenv("DISPLAY"), std::getenv("XDG_SESSION_TYPE"),
                                WaylandSocketThere(wayland));
}

inline bool CurrentDesktopIsKde() {
    return IsKdeDesktop(std::getenv("XDG_CURRENT_DESKTOP"));
}

inline bool CurrentDesktopIsGnome() {
    return IsGnomeDesktop(std::getenv("XDG_CURRENT_DESKTOP"));
}

}  // namespace brenvik::platform
