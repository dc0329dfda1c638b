// The window system of a KDE Plasma session: the windows through KWin's scripting, from its
// module loaded on the first window call (the module brings Qt and D-Bus, which a script that
// never looks at a window does not need), and the keystrokes through another window system.
// The module's KWin script is unloaded when this object goes, and also when the program ends at
// once from a repeated signal (an emergency hook asks KWin to unload it, through dbus-send).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/window_system.h"

namespace brenvik::platform {

class LazyKwinWindowSystem final : public WindowSystem {
  public:
    // modulePath: the module's file; keys: the window system whose keystrokes are used; missing
    // gets one line (without the program's name) for a capability that cannot be had.
    LazyKwinWindowSystem(std::string modulePath, std::unique_ptr<WindowSystem> keys,
                         std::function<void(const std::string&)> missing);
    ~LazyKwinWindowSystem() override;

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

    void beginKeys(std::u32string_view chars) override { keys_->beginKeys(chars); }
    bool charKey(char32_t c, KeyStroke& out) override { return keys_->charKey(c, out); }
    bool namedKey(Key k, std::uint32_t& code) override { return keys_->namedKey(k, code); }
    void sendKey(std::uint32_t code, bool down) override { keys_->sendKey(code, down); }
    void flushKeys() override { keys_->flushKeys(); }
    void endKeys() override { keys_->endKeys(); }

  private:
    WindowSystem* windows();

    std::string modulePath_;
    std::unique_ptr<WindowSystem> keys_;
    std::function<void(const std::string&)> missing_;
    bool tried_ = false;
    std::unique_ptr<WindowSystem> windows_;
};

// The windows' driver of a KDE Plasma session for vlt --version, from the module at modulePath:
// "kwin (scripting over D-Bus)", or "none".
std::string KwinWindowsDriver(const std::string& modulePath);

}  // namespace brenvik::platform
