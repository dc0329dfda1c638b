// Keystrokes on KDE Plasma through KWin's fake input (org_kde_kwin_fake_input): keys of the
// kernel's numbering, which KWin types with the layout it has. KWin offers the interface only to
// a program whose desktop entry asks for it (X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,
// matched by the Exec path, which must be the program's absolute path), as the entries of
// Brenvik's package do.
//
// Which key types a character is read from KWin's keymap (the seat's keyboard; the system's
// default layout when the seat has none): a character that no key of it types, with or without
// Shift and AltGr, cannot be typed. The window calls of this object do nothing: it is the
// keystroke half of the KDE window system (platform/linux/lazy_kwin_window_system.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/window_system.h"

struct org_kde_kwin_fake_input;
struct wl_registry;
struct wl_seat;
struct wl_keyboard;
struct xkb_keymap;

namespace brenvik::platform::wayland {

class WaylandConnection;

// Which key and modifiers type each character of a keymap (its first layout), with as few of
// Shift and AltGr as will do. Kept apart so that it can be checked without a compositor.
std::unordered_map<char32_t, KeyStroke> CharKeys(xkb_keymap* keymap);

class FakeInputKeys final : public WindowSystem {
  public:
    // missing gets one line (without the program's name) when no key can be typed.
    explicit FakeInputKeys(std::function<void(const std::string&)> missing);
    ~FakeInputKeys() override;
    FakeInputKeys(const FakeInputKeys&) = delete;
    FakeInputKeys& operator=(const FakeInputKeys&) = delete;

    WindowId findWindow(const std::function<bool(std::string_view)>&) override { return 0; }
    bool isIconic(WindowId) override { return false; }
    void raise(WindowId) override {}
    void show(WindowId, ShowMode) override {}
    void setTopmost(WindowId) override {}
    void close(WindowId) override {}
    bool frameRect(WindowId, WindowRect&) override { return false; }
    void moveResize(WindowId, const WindowRect&) override {}
    void showFirstWindowOf(std::uint32_t, ShowMode) override {}
    bool awaitInput(WindowId) override { return false; }
    void ownWindowShown(WindowId, std::string_view, const WindowRect&) override {}
    void ownWindowHidden(WindowId, std::string_view, const WindowRect&) override {}
    void ownWindowClosed(WindowId) override {}

    void beginKeys(std::u32string_view chars) override;
    bool charKey(char32_t c, KeyStroke& out) override;
    bool namedKey(Key k, std::uint32_t& code) override;
    void sendKey(std::uint32_t code, bool down) override;
    void flushKeys() override;
    void endKeys() override;

    // Whether KWin's fake input is offered to this program ("kwin (org_kde_kwin_fake_input)"),
    // for vlt --version; "none" when it is not.
    static std::string Probe();

  private:
    bool available();
    void releasePressed();

    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
    static void Capabilities(void* data, wl_seat* seat, std::uint32_t caps);
    static void SeatName(void*, wl_seat*, const char*) {}
    static void Keymap(void* data, wl_keyboard* keyboard, std::uint32_t format, int fd,
                       std::uint32_t size);

    std::function<void(const std::string&)> missing_;
    bool tried_ = false;
    bool ready_ = false;
    std::unique_ptr<WaylandConnection> c_;
    wl_registry* registry_ = nullptr;
    org_kde_kwin_fake_input* fakeInput_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    std::string keymapText_;
    std::unordered_map<char32_t, KeyStroke> chars_;
    std::vector<std::uint32_t> pressed_;
};

}  // namespace brenvik::platform::wayland
