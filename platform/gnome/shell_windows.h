// The client of Brenvik's GNOME Shell extension (data/gnome-shell/windows@brenvik.org): the
// desktop's windows and what can be done to them, over the session bus (QtDBus). Every call
// blocks for at most a few seconds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace brenvik::platform::gnome {

// One window as the extension lists it.
struct ShellWindow {
    std::uint64_t id = 0;  // mutter's id of the window, stable while it lives
    std::string title;     // UTF-8
    std::string wmClass;
    std::uint32_t pid = 0;  // 0 when mutter does not know it
    WindowRect frame;       // decorations included
    bool minimized = false;
    bool maximized = false;
    bool focused = false;  // keys typed now reach it (not while the overview shows)
};

// How a call went.
enum class ShellAnswer {
    kDone,
    kOff,      // the extension is not on the bus: not installed, or not enabled
    kRefused,  // the extension refused this program (not the installed vlt or veltra)
    kFailed,   // no such window, or the shell did not answer in time
};

class ShellWindows {
  public:
    ShellWindows();
    ~ShellWindows();
    ShellWindows(const ShellWindows&) = delete;
    ShellWindows& operator=(const ShellWindows&) = delete;

    // The windows front-most first.
    ShellAnswer list(std::vector<ShellWindow>& out);
    // Calls one of the extension's window methods (Activate, Minimize, Maximize, Unmaximize,
    // MakeAbove, Close) on window id.
    ShellAnswer act(const char* method, std::uint64_t id);
    ShellAnswer moveResize(std::uint64_t id, const WindowRect& frame);
    // The error text of the last call that did not return kDone.
    const std::string& lastError() const { return lastError_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string lastError_;
};

}  // namespace brenvik::platform::gnome
