// The window system on GNOME (mutter, Wayland): the window list and what is done to windows
// through Brenvik's GNOME Shell extension (shell_windows.h), keystrokes through the desktop
// portal's remote desktop (platform/portal). While the extension is off, windows whose programs
// publish an accessibility tree are still found by their frames' titles, but cannot be acted on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gnome/gnome_driver.h"
#include "platform/window_system.h"

namespace brenvik::platform::portal {
class RemoteDesktopSession;
}

namespace brenvik::platform::gnome {

class ShellWindows;
struct ShellWindow;
enum class ShellAnswer;

class GnomeWindowSystem final : public WindowSystem {
  public:
    explicit GnomeWindowSystem(GnomeDriverSetup setup);
    ~GnomeWindowSystem() override;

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
    // Not offered: the extension's list has no news of windows as they open.
    void showFirstWindowOf(std::uint32_t, ShowMode) override {}
    bool awaitInput(WindowId w) override;
    // mutter lists the program's own windows like any other.
    void ownWindowShown(WindowId, std::string_view, const WindowRect&) override {}
    void ownWindowHidden(WindowId, std::string_view, const WindowRect&) override {}
    void ownWindowClosed(WindowId) override {}

    // Keys are named by their X keysyms: mutter finds the key of the layout and its level.
    void beginKeys(std::u32string_view chars) override;
    bool charKey(char32_t c, KeyStroke& out) override;
    bool namedKey(Key k, std::uint32_t& code) override;
    void sendKey(std::uint32_t code, bool down) override;
    void flushKeys() override {}
    void endKeys() override {}

  private:
    // The extension's windows; unless kDone, said once through missing.
    ShellAnswer list(std::vector<ShellWindow>& out);
    bool window(WindowId w, ShellWindow& out);
    // Waits a bounded time until done holds for w's record (or w is gone).
    void settle(WindowId w, const std::function<bool(const ShellWindow&)>& done, int ms);
    void act(const char* method, WindowId w);
    bool keysAvailable();

    GnomeDriverSetup setup_;
    std::unique_ptr<ShellWindows> shell_;
    bool windowsReported_ = false;
    std::unique_ptr<portal::RemoteDesktopSession> keys_;
    bool keysTried_ = false;
};

}  // namespace brenvik::platform::gnome
