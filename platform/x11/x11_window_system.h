// The window system on X11: the clients the window manager lists (EWMH), the windows hidden
// through this service (by this or an earlier run), and keystrokes through XTest.
//
// The display is opened at the first use. Titles are kept in a cache that the windows' property
// changes invalidate, so that a lookup among many windows costs about one round trip.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/window_system.h"

namespace brenvik::platform::x11 {

class X11Connection;
class X11Keyboard;

class X11WindowSystem final : public WindowSystem {
  public:
    // noDisplay is told once, at the first use, when no display can be opened, with the reason.
    explicit X11WindowSystem(std::function<void(const std::string& why)> noDisplay = {});
    ~X11WindowSystem() override;

    // Opens the display now rather than at the first use, and gives back the keys and keycodes
    // that programs which ended without doing so left on its keyboard.
    void connectNow() { connect(); }

    WindowId findWindow(const std::function<bool(std::string_view title)>& matches) override;
    bool isIconic(WindowId w) override;
    void raise(WindowId w) override;
    void show(WindowId w, ShowMode how) override;
    void setTopmost(WindowId w) override;
    void close(WindowId w) override;
    bool frameRect(WindowId w, WindowRect& r) override;
    void moveResize(WindowId w, const WindowRect& r) override;
    std::uint32_t processOf(WindowId w) override;
    void showFirstWindowOf(std::uint32_t pid, ShowMode how) override;
    bool awaitInput(WindowId w) override;
    void ownWindowShown(WindowId w, std::string_view title, const WindowRect& frame) override;
    void ownWindowHidden(WindowId w, std::string_view title, const WindowRect& frame) override;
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
        unsigned long long started;  // the process's start time, which tells it from a later one
        ShowMode how;
        int ended;  // a descriptor that is readable once the process has ended (-1: none)
    };
    // One of this program's own windows, as it was last shown or hidden.
    struct OwnWindow {
        WindowId id;
        std::string title;
        WindowRect frame;
        bool shown;    // shown, not hidden
        bool settled;  // a lookup has waited for the window manager to take it over or let it go
    };
    // A window of this program's that was closed and that the window manager may still list.
    struct ClosedWindow {
        WindowId id;
        bool settled;  // a lookup has waited for the window manager to let it go
    };

    bool connect();
    void watch();
    // Waits, once for each, until the own windows shown or closed since the last lookup are
    // held or let go by the window manager, as they were left.
    void settleOwnWindows();
    const OwnWindow* own(WindowId w) const;
    bool closed(WindowId w) const;

    std::function<void(const std::string&)> noDisplay_;
    bool tried_ = false;
    std::unique_ptr<X11Connection> x_;
    std::unique_ptr<X11Keyboard> keyboard_;
    WindowId keyTarget_ = 0;      // the window the keys go to, since awaitInput
    std::vector<OwnWindow> own_;  // the newest last
    std::vector<ClosedWindow> closed_;

    std::mutex pendingMutex_;
    std::vector<PendingShow> pending_;
    int wake_ = -1;  // an eventfd that wakes the watcher for a new program or the end
    std::thread watcher_;
    bool watching_ = false;
    bool stopping_ = false;
};

}  // namespace brenvik::platform::x11
