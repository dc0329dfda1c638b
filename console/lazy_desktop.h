// vlt's desktop drivers and tools, loaded from the desktop module (console/desktop_module.h) on the
// first call of any of them, so that a script that uses no window, key, clipboard or screen starts
// without the window system's libraries. A module that cannot be loaded (said once on standard
// error) leaves a desktop without windows, clipboard or screen.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "console/desktop_module.h"

namespace brenvik::console {

class LazyDesktop {
  public:
    // modulePath: the module's file; err and loop as the module's drivers and tools take them.
    LazyDesktop(std::string modulePath, std::FILE* err, platform::ReadableWatch& loop);
    ~LazyDesktop();
    LazyDesktop(const LazyDesktop&) = delete;
    LazyDesktop& operator=(const LazyDesktop&) = delete;

    platform::WindowSystem& windows() { return windows_; }
    platform::Clipboard& clipboard() { return clipboard_; }
    platform::DisplayMetrics& metrics() { return metrics_; }
    // Null where the session has none, decided without loading: an X11 session has them all, a
    // Wayland session the window news and the screen but no hotkeys.
    platform::WindowWatch* windowWatch() { return sessionTools_ ? &windowWatch_ : nullptr; }
    platform::Hotkeys* hotkeys() { return hotkeysToo_ ? &hotkeys_ : nullptr; }
    platform::ScreenPixels* screen() { return sessionTools_ ? &screen_ : nullptr; }

    // The module's drivers, loaded on the first call; null when the module cannot be loaded.
    DesktopModule* module();

  private:
    // Each forwards every call to the module's service, or fails as a desktop without one does.
    class Windows final : public platform::WindowSystem {
      public:
        explicit Windows(LazyDesktop& owner) : owner_(owner) {}
        platform::WindowId findWindow(
            const std::function<bool(std::string_view title)>& matches) override;
        bool controllable(platform::WindowId w) override;
        bool isIconic(platform::WindowId w) override;
        void raise(platform::WindowId w) override;
        void show(platform::WindowId w, platform::ShowMode how) override;
        void setTopmost(platform::WindowId w) override;
        void close(platform::WindowId w) override;
        bool frameRect(platform::WindowId w, platform::WindowRect& r) override;
        void moveResize(platform::WindowId w, const platform::WindowRect& r) override;
        std::uint32_t processOf(platform::WindowId w) override;
        void showFirstWindowOf(std::uint32_t pid, platform::ShowMode how) override;
        bool awaitInput(platform::WindowId w) override;
        void ownWindowShown(platform::WindowId w, std::string_view title,
                            const platform::WindowRect& frame) override;
        void ownWindowHidden(platform::WindowId w, std::string_view title,
                             const platform::WindowRect& frame) override;
        void ownWindowClosed(platform::WindowId w) override;
        void beginKeys(std::u32string_view chars) override;
        bool charKey(char32_t c, platform::KeyStroke& out) override;
        bool namedKey(platform::Key k, std::uint32_t& code) override;
        void sendKey(std::uint32_t code, bool down) override;
        void flushKeys() override;
        void endKeys() override;

      private:
        platform::WindowSystem* target();
        LazyDesktop& owner_;
    };

    class ClipboardText final : public platform::Clipboard {
      public:
        explicit ClipboardText(LazyDesktop& owner) : owner_(owner) {}
        bool readText(std::string& text) override;
        bool setText(std::string_view utf8) override;
        bool clear() override;

      private:
        LazyDesktop& owner_;
    };

    class Metrics final : public platform::DisplayMetrics {
      public:
        explicit Metrics(LazyDesktop& owner) : owner_(owner) {}
        platform::ScreenFigures screen() override;
        platform::Version windowSystemVersion() override;

      private:
        LazyDesktop& owner_;
    };

    class Watch final : public platform::WindowWatch {
      public:
        explicit Watch(LazyDesktop& owner) : owner_(owner) {}
        bool start(std::function<void()> changed) override;
        void stop() override;
        platform::WindowId activeWindow(std::string& title) override;

      private:
        LazyDesktop& owner_;
    };

    class Keys final : public platform::Hotkeys {
      public:
        explicit Keys(LazyDesktop& owner) : owner_(owner) {}
        platform::HotkeyGrab grab(int id, const platform::KeyCombination& keys) override;
        void release(int id) override;
        // Kept until the module is loaded (the engine sets it as it starts), then handed on.
        void setPressedHandler(std::function<void(int id)> pressed) override;
        void handOn(platform::Hotkeys& loaded);

      private:
        LazyDesktop& owner_;
        std::function<void(int id)> pressed_;
    };

    class Screen final : public platform::ScreenPixels {
      public:
        explicit Screen(LazyDesktop& owner) : owner_(owner) {}
        bool pixel(int left, int top, std::uint32_t& rgb) override;
        bool watch(std::function<void()> changed) override;
        void stopWatching() override;

      private:
        LazyDesktop& owner_;
    };

    std::string path_;
    std::FILE* err_;
    platform::ReadableWatch& loop_;
    bool sessionTools_;
    bool hotkeysToo_;
    bool tried_ = false;
    std::unique_ptr<DesktopModule> module_;
    Windows windows_{*this};
    ClipboardText clipboard_{*this};
    Metrics metrics_{*this};
    Watch windowWatch_{*this};
    Keys hotkeys_{*this};
    Screen screen_{*this};
};

// The lines of vlt --version that name the drivers in use, from the module at modulePath.
std::string DriverLines(const std::string& modulePath);

// The clipboard keeper (console/clipboard_keeper.h) of the module at modulePath; 1 when it cannot
// be loaded.
int ServeClipboard(const std::string& modulePath, std::FILE* in, std::FILE* out);

}  // namespace brenvik::console
