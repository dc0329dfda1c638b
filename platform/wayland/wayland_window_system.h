// The window system on Wayland compositors built on wlroots: the window list and its states
// through zwlr_foreign_toplevel_manager_v1, keystrokes through a virtual keyboard, and from sway's
// IPC where it runs what the window list lacks: a window's frame, moving and sizing, hiding, and
// the process that owns a window.
//
// The compositor is first contacted at the first use. A capability that the compositor does not
// offer is reported once, through missing, with what would provide it; its calls then fail.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_system.h"

namespace brenvik::platform::wayland {

class WaylandConnection;
class WaylandKeyboard;
class SwayIpc;
struct Toplevel;

class WaylandWindowSystem final : public WindowSystem {
  public:
    // missing gets one line (without the program's name) per capability that cannot be had.
    explicit WaylandWindowSystem(std::function<void(const std::string& line)> missing = {});
    ~WaylandWindowSystem() override;

    WindowId findWindow(const std::function<bool(std::string_view title)>& matches) override;
    bool isIconic(WindowId w) override;
    void raise(WindowId w) override;
    void show(WindowId w, ShowMode how) override;
    void setTopmost(WindowId w) override;
    void close(WindowId w) override;
    bool frameRect(WindowId w, WindowRect& r) override;
    void moveResize(WindowId w, const WindowRect& r) override;
    void showFirstWindowOf(std::uint32_t pid, ShowMode how) override;
    bool awaitInput(WindowId w) override;
    // The compositor lists the program's own windows as toplevels like any other, in the order
    // it maps and unmaps them; the records of the X11 window system are not needed here.
    void ownWindowShown(WindowId, std::string_view, const WindowRect&) override {}
    void ownWindowHidden(WindowId, std::string_view, const WindowRect&) override {}
    void ownWindowClosed(WindowId) override {}

    void beginKeys(std::u32string_view chars) override;
    bool charKey(char32_t c, KeyStroke& out) override;
    bool namedKey(Key k, std::uint32_t& code) override;
    void sendKey(std::uint32_t code, bool down) override;
    void flushKeys() override;
    void endKeys() override;

  private:
    struct PendingShow {
        std::uint32_t pid;
        ShowMode how;
        std::vector<std::int64_t> existing;  // sway's windows before the program started
        std::chrono::steady_clock::time_point deadline;
    };

    WaylandConnection* connection();
    bool windowsAvailable();
    bool keysAvailable();
    SwayIpc* sway();
    const Toplevel* toplevel(WindowId w);
    void watch();

    std::function<void(const std::string&)> missing_;
    bool tried_ = false;
    bool windowsReported_ = false;
    bool keysReported_ = false;
    bool swayTried_ = false;
    bool geometryReported_ = false;
    std::unique_ptr<WaylandConnection> c_;
    std::unique_ptr<SwayIpc> sway_;
    std::unique_ptr<WaylandKeyboard> keyboard_;

    std::mutex pendingMutex_;
    std::vector<PendingShow> pending_;
    std::thread watcher_;
    bool watching_ = false;
    bool stopping_ = false;
};

// The desktop's name for messages: XDG_CURRENT_DESKTOP's first entry, or "Wayland".
std::string DesktopName();

}  // namespace brenvik::platform::wayland
