// The GNOME window system from its module, loaded on the first window or key call: the module
// brings Qt's D-Bus, which a script that never touches a window does not need.
#pragma once

#include <memory>
#include <string>

#include "platform/gnome/gnome_driver.h"
#include "platform/window_system.h"

namespace brenvik::platform {

class LazyGnomeWindowSystem final : public WindowSystem {
  public:
    // modulePath: the module's file. When it cannot be loaded, no window is found and no key
    // typed (and it says so once on standard error).
    LazyGnomeWindowSystem(std::string modulePath, GnomeDriverSetup setup);
    ~LazyGnomeWindowSystem() override;

    WindowId findWindow(const std::function<bool(std::string_view title)>& matches) override;
    bool controllable(WindowId w) override;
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
    WindowSystem* get();

    std::string path_;
    GnomeDriverSetup setup_;
    bool tried_ = false;
    std::unique_ptr<WindowSystem> made_;
};

}  // namespace brenvik::platform
