// vlt's drivers of the desktop's capabilities (windows and keys, the clipboard, the screen's
// figures): X11's or Wayland's, chosen once from the session (platform/linux/desktop_session.h).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/accessibility.h"
#include "platform/clipboard.h"
#include "platform/file_system.h"
#include "platform/system_info.h"
#include "platform/window_system.h"

namespace brenvik::console {

class DesktopDrivers {
  public:
    // Messages about a missing display or capability go to err, each once. On GNOME, windows
    // whose programs publish one are found in the accessibility tree while Brenvik's extension
    // is off, and the remote desktop's restore token is kept in the settings.
    explicit DesktopDrivers(std::FILE* err);
    ~DesktopDrivers();
    DesktopDrivers(const DesktopDrivers&) = delete;
    DesktopDrivers& operator=(const DesktopDrivers&) = delete;

    platform::WindowSystem& windows() { return *windows_; }
    platform::Clipboard& clipboard() { return *clipboard_; }
    platform::DisplayMetrics& metrics() { return *metrics_; }

  private:
    // GNOME's: the accessibility tree (its module, loaded on the first search) and the settings.
    std::unique_ptr<platform::Accessibility> accessibility_;
    std::unique_ptr<platform::FileSystem> files_;
    std::unique_ptr<platform::DisplayMetrics> metrics_;
    std::unique_ptr<platform::Clipboard> clipboard_;
    std::unique_ptr<platform::WindowSystem> windows_;
};

// The lines of vlt --version that name the drivers in use, each "  CAPABILITY: DRIVER".
std::string DriverLines();

// The keeper's clipboard service for the session (see clipboard_keeper.h).
int ServeSessionClipboard(const std::string& text, int readyFd);

}  // namespace brenvik::console
