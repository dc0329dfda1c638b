// The desktop's windows on KDE Plasma, through KWin's scripting over the D-Bus session bus
// (QtDBus): a KWin script of ours (window_requests.js), loaded into KWin once, asks this object
// for requests by calling its Next method and answers each with the next call. The script lists
// the windows with their caption, resource class, process and frame, activates, moves, sizes,
// minimises, maximises, closes them and keeps them above.
//
// The script's calls are taken only from the connection that owns org.kde.KWin. Its file is
// written into a directory of its own that only this user may change, and removed once KWin has
// read it. The script is loaded at the first use and unloaded when the object goes; KWin gives up
// a call that waits for its answer for about 25 seconds, so a script whose last call is older
// than that is loaded anew.
//
// Keystrokes are not this object's: its key calls do nothing (the caller puts them elsewhere).
// Works in a program without a Qt event loop: the Qt application object that QtDBus needs is made
// on the first call when the program has none, and every wait serves the bus itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/window_system.h"

namespace brenvik::platform::kwin {

class KwinWindowSystem final : public WindowSystem {
  public:
    // scriptName: the name the script is loaded under, unique to this process. missing gets one
    // line (without the program's name) when KWin's scripting cannot be reached.
    KwinWindowSystem(std::string scriptName, std::function<void(const std::string&)> missing);
    ~KwinWindowSystem() override;
    KwinWindowSystem(const KwinWindowSystem&) = delete;
    KwinWindowSystem& operator=(const KwinWindowSystem&) = delete;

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
    // KWin lists the program's own windows like any other.
    void ownWindowShown(WindowId, std::string_view, const WindowRect&) override {}
    void ownWindowHidden(WindowId, std::string_view, const WindowRect&) override {}
    void ownWindowClosed(WindowId) override {}

    void beginKeys(std::u32string_view) override {}
    bool charKey(char32_t, KeyStroke&) override { return false; }
    bool namedKey(Key, std::uint32_t&) override { return false; }
    void sendKey(std::uint32_t, bool) override {}
    void flushKeys() override {}
    void endKeys() override {}

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether KWin's scripting is on the session bus: "kwin (scripting over D-Bus)", or the empty
// text.
std::string ProbeKwinScripting();

}  // namespace brenvik::platform::kwin
