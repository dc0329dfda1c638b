// The desktop's top-level windows and the keyboard: finding other programs' windows, showing,
// moving and closing them, and typing keystrokes into whichever window has the input focus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brenvik::platform {

// A top-level window of the desktop; 0 names none.
using WindowId = std::uint64_t;

// A window's outer frame (decorations included) in screen pixels.
struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// How a window is shown.
enum class ShowMode {
    kHide,           // taken off the screen; it stays findable, and kNormal or kRestore shows it
    kShowNormal,     // shown, neither maximised nor minimised, and activated
    kShowMaximized,  // shown maximised and activated
    kShowMinimized,  // minimised
    kRestore,        // shown as before it was minimised or hidden, and activated
};

// The keys that are not characters.
enum class Key : int {
    kF1,  // F1..F12 follow in order
    kF12 = kF1 + 11,
    kHome,
    kEnd,
    kUp,
    kDown,
    kLeft,
    kRight,
    kPageUp,
    kPageDown,
    kInsert,
    kDelete,
    kShift,
    kControl,
    kAlt,
    kAltGr,  // the third-level shift of layouts that have one
};

// A key of the keyboard and the modifiers the current layout needs with it for a character.
struct KeyStroke {
    std::uint32_t code = 0;  // the platform's name of the key
    bool shift = false;
    bool altGr = false;
};

class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    // The first window whose UTF-8 title matches, or 0. Windows are offered front-most first:
    // the desktop's windows in stacking order, then the windows hidden through this service,
    // then this program's own windows, hidden ones too. 0 when there is no desktop.
    virtual WindowId findWindow(const std::function<bool(std::string_view title)>& matches) = 0;

    // Whether the window can be acted on (shown, moved, closed, typed into), and not only found:
    // a desktop may tell of windows it gives no control over.
    virtual bool controllable(WindowId w) {
        (void)w;
        return true;
    }
    // Whether the window is minimised.
    virtual bool isIconic(WindowId w) = 0;
    // Raises the window above the others and gives it the input focus; a hidden window is
    // shown again.
    virtual void raise(WindowId w) = 0;
    virtual void show(WindowId w, ShowMode how) = 0;
    // Keeps the window above every window that is not itself kept on top.
    virtual void setTopmost(WindowId w) = 0;
    // Asks the window to close, and waits a bounded time for it to do so.
    virtual void close(WindowId w) = 0;
    // The outer frame; false when the window is gone.
    virtual bool frameRect(WindowId w, WindowRect& r) = 0;
    virtual void moveResize(WindowId w, const WindowRect& r) = 0;
    // The id of the process that owns the window, 0 when the window system does not tell.
    virtual std::uint32_t processOf(WindowId w) {
        (void)w;
        return 0;
    }

    // Applies how to the first window that the process (or a child of it) maps while the
    // process runs; returns at once.
    virtual void showFirstWindowOf(std::uint32_t pid, ShowMode how) = 0;

    // Waits, within a bound of a few seconds, until the window is shown and has the input
    // focus, so that the keys typed next reach it; false when it does not get there.
    virtual bool awaitInput(WindowId w) = 0;

    // This program's own windows, as the program itself records them: a window shown with a
    // title and its outer frame is found by that title, with that frame, from this moment on,
    // also while the window manager has not taken it over yet; a window hidden is found by its
    // title, with the frame it had, still (hidden windows are found too), also while the manager
    // still shows it; a
    // window closed (destroyed) is found no more, also while the window manager still lists it.
    // Shown or hidden again, or renamed, the record changes.
    virtual void ownWindowShown(WindowId w, std::string_view title, const WindowRect& frame) = 0;
    virtual void ownWindowHidden(WindowId w, std::string_view title, const WindowRect& frame) = 0;
    virtual void ownWindowClosed(WindowId w) = 0;

    // Keystrokes go to whichever window has the input focus, between beginKeys and endKeys.
    // beginKeys releases the modifiers the user holds down (endKeys presses them again) and
    // readies a key for those of chars that no key of the layout produces.
    virtual void beginKeys(std::u32string_view chars) = 0;
    // The key that types c: one of the layout, with the modifiers it needs, or a spare key (no
    // modifiers) readied by beginKeys or, when there were not enough of them, now. False when c
    // cannot be typed.
    virtual bool charKey(char32_t c, KeyStroke& out) = 0;
    // The key k; false when the keyboard has none.
    virtual bool namedKey(Key k, std::uint32_t& code) = 0;
    virtual void sendKey(std::uint32_t code, bool down) = 0;
    // Hands the keys sent so far to the window system, in order.
    virtual void flushKeys() = 0;
    virtual void endKeys() = 0;
};

}  // namespace brenvik::platform
