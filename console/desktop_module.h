// vlt's desktop drivers and tools (console/desktop_drivers.h, console/desktop_tools.h) as a module
// that vlt loads on the first use of a window, a key, the clipboard or the screen
// (console/lazy_desktop.h): the module brings Xlib, XTest, XRes, xcb, wayland-client and
// xkbcommon, which would otherwise cost every start of vlt milliseconds.
#pragma once

#include <cstdio>
#include <string>

#include "platform/clipboard.h"
#include "platform/hotkeys.h"
#include "platform/readable_watch.h"
#include "platform/screen_pixels.h"
#include "platform/system_info.h"
#include "platform/window_system.h"
#include "platform/window_watch.h"

namespace brenvik::console {

// The session's drivers and tools, made together; destroyed through the module's own code.
class DesktopModule {
  public:
    virtual ~DesktopModule() = default;
    virtual platform::WindowSystem& windows() = 0;
    virtual platform::Clipboard& clipboard() = 0;
    virtual platform::DisplayMetrics& metrics() = 0;
    // Null where the session has none (see console/desktop_tools.h).
    virtual platform::WindowWatch* windowWatch() = 0;
    virtual platform::Hotkeys* hotkeys() = 0;
    virtual platform::ScreenPixels* screen() = 0;
};

}  // namespace brenvik::console

// DesktopModule* (std::FILE* err, platform::ReadableWatch* loop): the drivers, telling err about a
// missing display or capability; the tools served by loop.
#define BRENVIK_DESKTOP_MODULE_ENTRY brenvik_new_desktop
#define BRENVIK_DESKTOP_MODULE_ENTRY_NAME "brenvik_new_desktop"
// void (std::string* lines): the lines of vlt --version that name the drivers (DriverLines).
#define BRENVIK_DESKTOP_LINES_ENTRY brenvik_desktop_driver_lines
#define BRENVIK_DESKTOP_LINES_ENTRY_NAME "brenvik_desktop_driver_lines"
// int (std::FILE* in, std::FILE* out): the clipboard keeper's side (ServeClipboard).
#define BRENVIK_DESKTOP_KEEPER_ENTRY brenvik_serve_clipboard
#define BRENVIK_DESKTOP_KEEPER_ENTRY_NAME "brenvik_serve_clipboard"
// void (): runs the module's own emergency hooks (platform/emergency_exit.h keeps them in each
// module apart), which the program's hook then calls.
#define BRENVIK_DESKTOP_EMERGENCY_ENTRY brenvik_desktop_emergency
#define BRENVIK_DESKTOP_EMERGENCY_ENTRY_NAME "brenvik_desktop_emergency"
