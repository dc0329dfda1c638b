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
    // The compositor lists the program's own windows as toplevels like any other, a moment
    // after the toolkit maps them: a lookup waits (a bounded time) for a window just shown to be
    // listed, and leaves out one just closed while the compositor still lists it. A window the
    // program hides is unmapped, and the compositor lists it no more: it is not found while
    // hidden (no Wayland client can name another's window, its own unmapped ones included).
    void ownWindowShown(WindowId w, std::string_view title, const WindowRect& frame) override;
    void ownWindowHidden(WindowId, std::string_view, const WindowRect&) override {}
    void ownWindowClosed(WindowId w) override;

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

    // A window of this program's, named by the toolkit's id, and the toplevel it is listed as
    // (the window list gives no process: the toplevel of its title that is not another
    // record's).
    struct OwnWindow {
        WindowId id = 0;
        std::string title;
        WindowId toplevel = 0;
        bool closed = false;
        bool settled = false;
    };

    WaylandConnection* connection();
    void settleOwnWindows();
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

    std::vector<OwnWindow> own_;

    std::mutex pendingMutex_;
    std::vector<PendingShow> pending_;
    std::thread watcher_;
    bool watching_ = false;
    bool stopping_ = false;
};

// The desktop's name for messages: XDG_CURRENT_DESKTOP's first entry, or "Wayland".
std::string DesktopName();

}  // namespace brenvik::platform::wayland
