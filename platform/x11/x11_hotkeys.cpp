#include "platform/x11/x11_hotkeys.h"

#include <X11/XKBlib.h>
#include <X11/Xproto.h>
#include <X11/keysym.h>

#include <atomic>

#include "platform/x11/x11_keysyms.h"

namespace brenvik::platform::x11 {
namespace {

// The display whose grab is being checked, and whether the server refused one of them. The
// handler is the process's for the moment of the check; errors of other connections in that
// moment are ignored, as they are otherwise.
std::atomic<Display*> g_checked{nullptr};
std::atomic<bool> g_refused{false};

int NoteRefusal(Display* dpy, XErrorEvent* e) {
    if (dpy == g_checked.load() && e->error_code == BadAccess && e->request_code == X_GrabKey) {
        g_refused.store(true);
    }
    return 0;
}

// The keysym of a key that is not a character.
KeySym NamedKeysym(Key k) {
    if (static_cast<int>(k) <= static_cast<int>(Key::kF12)) {
        return XK_F1 + static_cast<KeySym>(static_cast<int>(k) - static_cast<int>(Key::kF1));
    }
    switch (k) {
        case Key::kHome:
            return XK_Home;
        case Key::kEnd:
            return XK_End;
        case Key::kUp:
            return XK_Up;
        case Key::kDown:
            return XK_Down;
        case Key::kLeft:
            return XK_Left;
        case Key::kRight:
            return XK_Right;
        case Key::kPageUp:
            return XK_Prior;
        case Key::kPageDown:
            return XK_Next;
        case Key::kInsert:
            return XK_Insert;
        case Key::kDelete:
            return XK_Delete;
        default:
            return NoSymbol;
    }
}

}  // namespace

X11Hotkeys::X11Hotkeys(ReadableWatch& loop)
    : source_(
          loop, [this](XEvent& ev) { handle(ev); }, nullptr) {}

void X11Hotkeys::setPressedHandler(std::function<void(int id)> pressed) {
    pressed_ = std::move(pressed);
}

unsigned int X11Hotkeys::lockMasks(std::vector<unsigned int>& out) {
    Display* dpy = source_.display();
    unsigned int numLock = 0;
    if (XModifierKeymap* map = XGetModifierMapping(dpy)) {
        const KeyCode num = XKeysymToKeycode(dpy, XK_Num_Lock);
        for (int m = 0; m < 8 && num != 0; ++m) {
            for (int k = 0; k < map->max_keypermod; ++k) {
                if (map->modifiermap[m * map->max_keypermod + k] == num) numLock = 1u << m;
            }
        }
        XFreeModifiermap(map);
    }
    out = {0, LockMask};
    if (numLock != 0) out.insert(out.end(), {numLock, numLock | LockMask});
    return numLock;
}

bool X11Hotkeys::grabAll(const Grab& g, bool on) {
    Display* dpy = source_.display();
    if (dpy == nullptr) return false;
    std::vector<unsigned int> locks;
    lockMasks(locks);
    const Window root = DefaultRootWindow(dpy);
    XSync(dpy, False);
    g_refused.store(false);
    g_checked.store(dpy);
    const XErrorHandler previous = XSetErrorHandler(NoteRefusal);
    for (unsigned int lock : locks) {
        if (on) {
            XGrabKey(dpy, g.code, g.modifiers | lock, root, False, GrabModeAsync, GrabModeAsync);
        } else {
            XUngrabKey(dpy, g.code, g.modifiers | lock, root);
        }
    }
    XSync(dpy, False);
    XSetErrorHandler(previous);
    g_checked.store(nullptr);
    const bool refused = g_refused.load();
    source_.afterRequests();
    return !refused;
}

HotkeyGrab X11Hotkeys::grab(int id, const KeyCombination& keys) {
    release(id);
    Display* dpy = source_.display();
    if (dpy == nullptr) return HotkeyGrab::kNoRoute;
    Grab g;
    const KeySym sym = keys.named ? NamedKeysym(keys.key) : CharKeysym(keys.character);
    g.code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
    if (g.code == 0) return HotkeyGrab::kNoKey;
    if (keys.ctrl) g.modifiers |= ControlMask;
    if (keys.alt) g.modifiers |= Mod1Mask;
    if (keys.super) g.modifiers |= Mod4Mask;
    if (keys.shift) g.modifiers |= ShiftMask;
    // A character that its key types only with Shift ("+" on a US keyboard) is that key with
    // Shift.
    if (!keys.named && XkbKeycodeToKeysym(dpy, g.code, 0, 0) != sym &&
        XkbKeycodeToKeysym(dpy, g.code, 0, 1) == sym) {
        g.modifiers |= ShiftMask;
    }
    source_.listen(true);
    if (!grabAll(g, true)) {
        // What was granted of it goes back; another program holds the rest.
        grabAll(g, false);
        return HotkeyGrab::kTaken;
    }
    grabs_[id] = g;
    return HotkeyGrab::kHeld;
}

void X11Hotkeys::release(int id) {
    const auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    const Grab g = it->second;
    grabs_.erase(it);
    // Another hotkey may hold the same key with the same modifiers no more; only this one goes.
    grabAll(g, false);
    if (grabs_.empty()) source_.listen(false);
}

void X11Hotkeys::handle(XEvent& ev) {
    if (ev.type == MappingNotify) {
        XRefreshKeyboardMapping(&ev.xmapping);
        return;
    }
    if (ev.type != KeyPress) return;
    // The modifiers that count: Shift, Ctrl, Alt, Super; the locks do not.
    constexpr unsigned int kCounted = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
    const unsigned int state = ev.xkey.state & kCounted;
    for (const auto& [id, g] : grabs_) {
        if (g.code == ev.xkey.keycode && g.modifiers == state) {
            const std::function<void(int)> pressed = pressed_;
            if (pressed) pressed(id);
            return;
        }
    }
}

}  // namespace brenvik::platform::x11
