/*
 * Finds, changes and types into windows on GNOME by asking the shell extension for a fresh window
 * list at each lookup and sending keys through a desktop portal session. No window record is kept
 * between calls: a request names a window by id, an order goes to the shell, and settle then polls
 * new lists until the change shows or its time runs out. An id from the accessibility tree is
 * turned away before the shell is asked. The portal session opens on the first need for a key and
 * stays open for later ones.
 */
#include "platform/gnome/gnome_window_system.h"

#include <chrono>
#include <thread>

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/accessibility.h"
#include "platform/gnome/shell_windows.h"
#include "platform/portal/remote_desktop_portal.h"

namespace brenvik::platform::gnome {
namespace {

// Windows found in the accessibility tree while the extension is off: they can be named but not
// acted on, and carry this bit, which mutter's ids do not.
constexpr WindowId kTreeWindow = WindowId{1} << 63;
// How long the tree's programs have to answer the search for a frame.
constexpr int kTreeSearchMs = 2000;
// How long the shell has to show a window's new state or frame, how long a window has to take
// the input focus, and how long one has to close.
constexpr int kStateWaitMs = 1000;
constexpr int kInputWaitMs = 5000;
constexpr int kCloseWaitMs = 2000;
constexpr auto kSettleSlice = std::chrono::milliseconds(20);

bool Same(const ShellWindow& w, WindowId id) {
    return w.id == id;
}

}  // namespace

GnomeWindowSystem::GnomeWindowSystem(GnomeDriverSetup setup)
    : setup_(std::move(setup)), shell_(std::make_unique<ShellWindows>()) {}

// Defined here, where ShellWindows and RemoteDesktopSession are complete types, because the
// unique_ptr members need that to delete them and the header only declares the names.
GnomeWindowSystem::~GnomeWindowSystem() = default;

// A success clears the flag, so an outage is reported once however often it is polled, and a later
// one is reported again. If the reason changes during one outage, say from off to refused, the
// second reason is not reported.
ShellAnswer GnomeWindowSystem::list(std::vector<ShellWindow>& out) {
    const ShellAnswer a = shell_->list(out);
    if (a == ShellAnswer::kDone) {
        windowsReported_ = false;
        return a;
    }
    if (!windowsReported_ && setup_.missing) {
        if (a == ShellAnswer::kOff) {
            setup_.missing(std::string("Brenvik's GNOME Shell extension is off: windows can be "
                                       "found only through the accessibility tree and not acted "
                                       "on; turn it on with: gnome-extensions enable ") +
                           kGnomeExtensionUuid);
        } else if (a == ShellAnswer::kRefused) {
            setup_.missing("Brenvik's GNOME Shell extension refused this program (" +
                           shell_->lastError() + ")");
        } else {
            setup_.missing("GNOME Shell did not list its windows (" + shell_->lastError() + ")");
        }
    }
    windowsReported_ = true;
    return a;
}

// False covers three cases alike: a tree id, a list that could not be had, and an id no longer in
// the list. Callers read it as "no such window", and out is then untouched.
bool GnomeWindowSystem::window(WindowId w, ShellWindow& out) {
    if ((w & kTreeWindow) != 0) return false;
    std::vector<ShellWindow> all;
    if (list(all) != ShellAnswer::kDone) return false;
    for (ShellWindow& s : all) {
        if (Same(s, w)) {
            out = std::move(s);
            return true;
        }
    }
    return false;
}

WindowId GnomeWindowSystem::findWindow(const std::function<bool(std::string_view title)>& matches) {
    std::vector<ShellWindow> all;
    const ShellAnswer a = list(all);
    if (a == ShellAnswer::kDone) {
        for (const ShellWindow& s : all) {
            // Ids of 0 or with the tree bit are passed over, since the first would read as "not
            // found" and the second as a window that cannot be controlled.
            if (s.id != 0 && (s.id & kTreeWindow) == 0 && matches(s.title)) return s.id;
        }
        return 0;
    }
    // The extension is off: a window whose program publishes its tree is at least found.
    if (a != ShellAnswer::kOff || setup_.accessibility == nullptr) return 0;
    WindowQuery q;
    q.frame = matches;
    q.timeoutMs = kTreeSearchMs;
    // Every window found this way gets the same id, the bare bit, so it says that a match exists
    // but not which one.
    return setup_.accessibility->openWindow(q) != nullptr ? kTreeWindow : 0;
}

bool GnomeWindowSystem::controllable(WindowId w) {
    return (w & kTreeWindow) == 0;
}

// Returns nothing, so a caller that must know the outcome reads the window again. The deadline is
// checked only between polls: with 1000 ms and 20 ms pauses there are at most about 50, and a slow
// list can overrun the limit.
void GnomeWindowSystem::settle(WindowId w, const std::function<bool(const ShellWindow&)>& done,
                               int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        ShellWindow s;
        if (!window(w, s) || done(s)) return;
        std::this_thread::sleep_for(kSettleSlice);
    }
}

void GnomeWindowSystem::act(const char* method, WindowId w) {
    if (!controllable(w)) return;
    shell_->act(method, w);
}

bool GnomeWindowSystem::isIconic(WindowId w) {
    ShellWindow s;
    return window(w, s) && s.minimized;
}

void GnomeWindowSystem::raise(WindowId w) {
    show(w, ShowMode::kRestore);
}

void GnomeWindowSystem::show(WindowId w, ShowMode how) {
    ShellWindow before;
    // The record from before the order is what moved compares with, so it must be read before act.
    if (!window(w, before)) return;
    // Maximised and back, the frame changes after the state does.
    const auto moved = [&before](const ShellWindow& s) { return !(s.frame == before.frame); };
    switch (how) {
        // GNOME has no hidden windows of its own: a hidden window is a minimised one.
        case ShowMode::kHide:
        case ShowMode::kShowMinimized:
            act("Minimize", w);
            settle(
                w, [](const ShellWindow& s) { return s.minimized; }, kStateWaitMs);
            break;
        case ShowMode::kShowMaximized:
            // The frame of a window already maximised would not change, so waiting for moved would
            // use up the whole second.
            if (before.maximized && !before.minimized) {
                act("Activate", w);
                break;
            }
            act("Maximize", w);
            settle(
                w, [&](const ShellWindow& s) { return s.maximized && !s.minimized && moved(s); },
                kStateWaitMs);
            break;
        case ShowMode::kShowNormal:
            act("Unmaximize", w);
            settle(
                w,
                [&](const ShellWindow& s) {
                    // A new frame is asked for only if the window was maximised. One already
                    // normal at 100,50 400x300 keeps that frame and passes at the first poll.
                    return !s.maximized && !s.minimized && (!before.maximized || moved(s));
                },
                kStateWaitMs);
            break;
        case ShowMode::kRestore:
            // Until the keys typed next reach it: the shell leaves its overview first, which it
            // animates.
            act("Activate", w);
            settle(
                w, [](const ShellWindow& s) { return !s.minimized && s.focused; }, kInputWaitMs);
            break;
    }
}

void GnomeWindowSystem::setTopmost(WindowId w) {
    act("MakeAbove", w);
    show(w, ShowMode::kRestore);
}

void GnomeWindowSystem::close(WindowId w) {
    act("Close", w);
    // The condition never holds, so the wait ends when the window can no longer be looked up, or
    // after two seconds if it stays open, for example to ask about unsaved work.
    settle(
        w, [](const ShellWindow&) { return false; }, kCloseWaitMs);
}

bool GnomeWindowSystem::frameRect(WindowId w, WindowRect& r) {
    ShellWindow s;
    if (!window(w, s)) return false;
    r = s.frame;
    return true;
}

void GnomeWindowSystem::moveResize(WindowId w, const WindowRect& r) {
    if (!controllable(w)) return;
    shell_->moveResize(w, r);
    // A Wayland client answers the new size in its own time; mutter places the frame then.
    settle(
        w, [&r](const ShellWindow& s) { return s.frame == r; }, kStateWaitMs);
}

std::uint32_t GnomeWindowSystem::processOf(WindowId w) {
    ShellWindow s;
    return window(w, s) ? s.pid : 0;
}

bool GnomeWindowSystem::awaitInput(WindowId w) {
    if (!controllable(w)) return false;
    ShellWindow s;
    if (!window(w, s)) return false;
    if (!s.focused) act("Activate", w);
    settle(
        w, [](const ShellWindow& s) { return s.focused; }, kInputWaitMs);
    // Read again because settle ends the same way on focus, on timeout and on a vanished window.
    return window(w, s) && s.focused;
}

// One attempt is made per object: keysTried_ is set before opening, so after a refusal later calls
// fail at once, without asking or reporting again.
bool GnomeWindowSystem::keysAvailable() {
    if (keys_) return true;
    if (keysTried_) return false;
    keysTried_ = true;
    portal::RemoteDesktopOptions options;
    options.devices = portal::kKeyboard;
    if (setup_.loadToken) options.restoreToken = setup_.loadToken();
    std::string why;
    keys_ = portal::RemoteDesktopSession::Open(options, why);
    if (!keys_) {
        if (setup_.missing) setup_.missing("no keys can be typed on this desktop (GNOME): " + why);
        return false;
    }
    // Saved only when it differs from the token handed in, so an unchanged one is not rewritten.
    if (setup_.saveToken && keys_->restoreToken() != options.restoreToken)
        setup_.saveToken(keys_->restoreToken());
    return true;
}

// Opens the session before the first key, so that any question to the user comes ahead of the
// typing. The characters need no preparation, as keysyms are sent directly.
void GnomeWindowSystem::beginKeys(std::u32string_view) {
    keysAvailable();
}

bool GnomeWindowSystem::charKey(char32_t c, KeyStroke& out) {
    if (!keysAvailable()) return false;
    // Backspace, Tab, Return and Escape have keysyms of their own.
    const xkb_keysym_t sym = xkb_utf32_to_keysym(c);
    if (sym == XKB_KEY_NoSymbol) return false;
    // Both modifier flags stay false even for a capital: "A" goes out as keysym 0x41, with no
    // Shift stroke around it.
    out = KeyStroke{sym, false, false};
    return true;
}

bool GnomeWindowSystem::namedKey(Key k, std::uint32_t& code) {
    if (!keysAvailable()) return false;
    const int n = static_cast<int>(k);
    if (n >= static_cast<int>(Key::kF1) && n <= static_cast<int>(Key::kF12)) {
        // The keysyms of F1 to F12 are consecutive, as the Key values must be: F5 is 4 past F1, so
        // 0xffbe + 4 = 0xffc2.
        code = XKB_KEY_F1 + static_cast<std::uint32_t>(n - static_cast<int>(Key::kF1));
        return true;
    }
    switch (k) {
        case Key::kHome:
            code = XKB_KEY_Home;
            break;
        case Key::kEnd:
            code = XKB_KEY_End;
            break;
        case Key::kUp:
            code = XKB_KEY_Up;
            break;
        case Key::kDown:
            code = XKB_KEY_Down;
            break;
        case Key::kLeft:
            code = XKB_KEY_Left;
            break;
        case Key::kRight:
            code = XKB_KEY_Right;
            break;
        case Key::kPageUp:
            code = XKB_KEY_Page_Up;
            break;
        case Key::kPageDown:
            code = XKB_KEY_Page_Down;
            break;
        case Key::kInsert:
            code = XKB_KEY_Insert;
            break;
        case Key::kDelete:
            code = XKB_KEY_Delete;
            break;
        case Key::kShift:
            code = XKB_KEY_Shift_L;
            break;
        case Key::kControl:
            code = XKB_KEY_Control_L;
            break;
        case Key::kAlt:
            code = XKB_KEY_Alt_L;
            break;
        case Key::kAltGr:
            code = XKB_KEY_ISO_Level3_Shift;
            break;
        default:
            return false;
    }
    return true;
}

// Expects a keysym from charKey or namedKey; without a session the stroke is dropped silently.
void GnomeWindowSystem::sendKey(std::uint32_t code, bool down) {
    if (keysAvailable()) keys_->keysym(code, down);
}

}  // namespace brenvik::platform::gnome
