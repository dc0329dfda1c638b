#include "platform/x11/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "platform/x11/x11_keysyms.h"

namespace brenvik::platform::x11 {
namespace {

// How long a client may take to read the last keys typed on spare keycodes before their mapping
// goes away again: a client translates a key with the mapping it finds when it reads the event.
constexpr auto kSpareSettle = std::chrono::milliseconds(200);

// Whether a keycode's first keysym is sym.
bool Carries(Display* dpy, KeyCode code, KeySym sym) {
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(dpy, code, 1, &perCode);
    if (syms == nullptr) return false;
    const bool carries = perCode > 0 && syms[0] == sym;
    XFree(syms);
    return carries;
}

// The real modifier bits that a keycode sets, from the core modifier mapping.
unsigned ModifierOf(XModifierKeymap* map, KeyCode code) {
    if (code == 0) return 0;
    unsigned mask = 0;
    for (int m = 0; m < 8; ++m) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[m * map->max_keypermod + k] == code) mask |= 1u << m;
        }
    }
    return mask;
}

}  // namespace

X11Keyboard::X11Keyboard(Display* dpy) : dpy_(dpy) {
    int event = 0, error = 0, major = 0, minor = 0;
    xtest_ = XTestQueryExtension(dpy_, &event, &error, &major, &minor) != 0;
    XDisplayKeycodes(dpy_, &minCode_, &maxCode_);
}

X11Keyboard::~X11Keyboard() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (restorer_.joinable()) restorer_.join();
    std::lock_guard lock(mutex_);
    if (!spareMapped_.empty()) {
        std::this_thread::sleep_until(settled_);
        restoreSpares();
    }
}

void X11Keyboard::readLayout() {
    places_.clear();
    spareCodes_.clear();
    XkbStateRec state{};
    XkbGetState(dpy_, XkbUseCoreKbd, &state);
    XModifierKeymap* modmap = XGetModifierMapping(dpy_);
    const KeyCode level3 = XKeysymToKeycode(dpy_, XK_ISO_Level3_Shift);
    const unsigned level3Mask = modmap != nullptr ? ModifierOf(modmap, level3) : 0;
    level3_ = level3Mask != 0 ? level3 : 0;
    if (modmap != nullptr) XFreeModifiermap(modmap);

    XkbDescPtr xkb = XkbGetMap(dpy_, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (xkb == nullptr) return;
    // The spare keycodes lent to characters by an earlier text, unless a new layout has taken
    // them over since.
    std::erase_if(spareMapped_, [&](const auto& entry) {
        const KeyCode code = entry.second;
        return code < xkb->min_key_code || code > xkb->max_key_code ||
               XkbKeyNumSyms(xkb, code) == 0 ||
               XkbKeySymsPtr(xkb, code)[0] != CharKeysym(entry.first);
    });
    const auto lent = [&](int kc) {
        for (const auto& entry : spareMapped_) {
            if (entry.second == kc) return true;
        }
        return false;
    };
    // The modifier sets a character may need, cheapest first.
    const std::array<unsigned, 4> sets = {0u, static_cast<unsigned>(ShiftMask), level3Mask,
                                          ShiftMask | level3Mask};
    for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
        const int groups = XkbKeyNumGroups(xkb, kc);
        bool anySymbol = false;
        for (int i = 0; i < XkbKeyNumSyms(xkb, kc); ++i) {
            if (XkbKeySymsPtr(xkb, kc)[i] != NoSymbol) anySymbol = true;
        }
        if (!anySymbol || lent(kc)) {
            spareCodes_.push_back(static_cast<KeyCode>(kc));
            continue;
        }
        if (groups == 0) continue;
        const int group = state.group % groups;
        const XkbKeyTypePtr type = XkbKeyKeyType(xkb, kc, group);
        for (int cost = 0; cost < 4; ++cost) {
            if (cost >= 2 && level3Mask == 0) break;
            // A modifier the key's type ignores changes nothing: the cheaper set has that level.
            if ((sets[cost] & ~type->mods.mask) != 0) continue;
            // The level that exactly this set of modifiers selects.
            int level = 0;
            for (int i = 0; i < type->map_count; ++i) {
                if (type->map[i].active && type->map[i].mods.mask == sets[cost]) {
                    level = type->map[i].level;
                }
            }
            const KeySym sym = XkbKeySymEntry(xkb, kc, level, group);
            const char32_t c = KeysymChar(sym);
            if (c == 0) continue;
            auto it = places_.find(c);
            if (it == places_.end() || it->second.cost > cost) {
                places_[c] = {static_cast<KeyCode>(kc), cost};
            }
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
}

void X11Keyboard::mapSpares(std::u32string_view chars) {
    // The characters of the text that need a spare keycode and have none yet, and those that
    // keep the one an earlier text lent them.
    std::vector<char32_t> wanted;
    std::vector<char32_t> kept;
    const auto in = [](const std::vector<char32_t>& v, char32_t c) {
        return std::find(v.begin(), v.end(), c) != v.end();
    };
    for (char32_t c : chars) {
        if (c == 10) c = 13;
        if (c < 32 && c != 8 && c != 9 && c != 13 && c != 27) continue;
        if (places_.contains(c) || in(wanted, c) || in(kept, c)) continue;
        (spareMapped_.contains(c) ? kept : wanted).push_back(c);
    }
    std::vector<KeyCode> free;
    for (KeyCode code : spareCodes_) {
        bool used = false;
        for (const auto& entry : spareMapped_)
            used = used || entry.second == code;
        if (!used) free.push_back(code);
    }
    bool changed = false;
    for (char32_t c : wanted) {
        if (free.empty()) {
            // Every spare keycode is lent: take one from a character this text does not need,
            // once the keys typed on it before have been read.
            auto it = std::find_if(spareMapped_.begin(), spareMapped_.end(),
                                   [&](const auto& entry) { return !in(kept, entry.first); });
            if (it == spareMapped_.end()) break;
            std::this_thread::sleep_until(settled_);
            free.push_back(it->second);
            spareMapped_.erase(it);
        }
        const KeyCode code = free.back();
        free.pop_back();
        KeySym syms[2] = {CharKeysym(c), CharKeysym(c)};
        XChangeKeyboardMapping(dpy_, code, 2, syms, 1);
        spareMapped_[c] = code;
        kept.push_back(c);
        changed = true;
    }
    if (changed) XSync(dpy_, False);
}

void X11Keyboard::restoreSpares() {
    restorePending_ = false;
    if (spareMapped_.empty()) return;
    for (const auto& [c, code] : spareMapped_) {
        // A keycode that a new layout has taken over is left to it.
        if (!Carries(dpy_, code, CharKeysym(c))) continue;
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(dpy_, code, 2, none, 1);
    }
    spareMapped_.clear();
    XSync(dpy_, False);
}

void X11Keyboard::restoreWhenSettled() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!restorePending_) {
            wake_.wait(lock);
        } else if (Clock::now() < settled_) {
            wake_.wait_until(lock, settled_);
        } else {
            restoreSpares();
        }
    }
}

void X11Keyboard::begin(std::u32string_view chars) {
    if (!xtest_) return;
    std::lock_guard lock(mutex_);
    // The spare keycodes still lent stay lent, for this text's characters.
    restorePending_ = false;
    readLayout();
    // Modifier keys still held (say, of the hotkey that started the script) would change every
    // key typed: release them for the moment.
    released_.clear();
    std::array<char, 32> down{};
    XQueryKeymap(dpy_, down.data());
    if (XModifierKeymap* modmap = XGetModifierMapping(dpy_)) {
        for (int i = 0; i < 8 * modmap->max_keypermod; ++i) {
            const KeyCode code = modmap->modifiermap[i];
            if (code == 0 || (down[code / 8] & (1 << (code % 8))) == 0) continue;
            bool seen = false;
            for (KeyCode r : released_)
                seen = seen || r == code;
            if (seen) continue;
            XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
            released_.push_back(code);
        }
        XFreeModifiermap(modmap);
    }
    XkbStateRec state{};
    XkbGetState(dpy_, XkbUseCoreKbd, &state);
    capsLocked_ = (state.locked_mods & LockMask) != 0;
    if (capsLocked_) XkbLockModifiers(dpy_, XkbUseCoreKbd, LockMask, 0);
    mapSpares(chars);
    XSync(dpy_, False);
}

bool X11Keyboard::charKey(char32_t c, KeyStroke& out) const {
    if (!xtest_) return false;
    std::lock_guard lock(mutex_);
    if (c == 10) c = 13;
    if (auto it = places_.find(c); it != places_.end()) {
        out = {it->second.code, (it->second.cost & 1) != 0, (it->second.cost & 2) != 0};
        return true;
    }
    if (auto it = spareMapped_.find(c); it != spareMapped_.end()) {
        out = {it->second, false, false};
        return true;
    }
    return false;
}

bool X11Keyboard::namedKey(Key k, std::uint32_t& code) const {
    if (!xtest_) return false;
    KeySym sym = NoSymbol;
    const int i = static_cast<int>(k);
    if (k <= Key::kF12) {
        sym = XK_F1 + i;
    } else {
        switch (k) {
            case Key::kHome:
                sym = XK_Home;
                break;
            case Key::kEnd:
                sym = XK_End;
                break;
            case Key::kUp:
                sym = XK_Up;
                break;
            case Key::kDown:
                sym = XK_Down;
                break;
            case Key::kLeft:
                sym = XK_Left;
                break;
            case Key::kRight:
                sym = XK_Right;
                break;
            case Key::kPageUp:
                sym = XK_Prior;
                break;
            case Key::kPageDown:
                sym = XK_Next;
                break;
            case Key::kInsert:
                sym = XK_Insert;
                break;
            case Key::kDelete:
                sym = XK_Delete;
                break;
            case Key::kShift:
                sym = XK_Shift_L;
                break;
            case Key::kControl:
                sym = XK_Control_L;
                break;
            case Key::kAlt:
                sym = XK_Alt_L;
                break;
            case Key::kAltGr:
                code = level3_;
                return code != 0;
            default:
                return false;
        }
    }
    code = XKeysymToKeycode(dpy_, sym);
    return code != 0;
}

void X11Keyboard::send(std::uint32_t code, bool down) {
    if (xtest_) XTestFakeKeyEvent(dpy_, code, down ? True : False, CurrentTime);
}

void X11Keyboard::flush() {
    XSync(dpy_, False);
}

void X11Keyboard::end() {
    if (!xtest_) return;
    for (KeyCode code : released_)
        XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    released_.clear();
    if (capsLocked_) XkbLockModifiers(dpy_, XkbUseCoreKbd, LockMask, LockMask);
    capsLocked_ = false;
    XSync(dpy_, False);
    std::lock_guard lock(mutex_);
    if (spareMapped_.empty()) return;
    settled_ = Clock::now() + kSpareSettle;
    restorePending_ = true;
    if (!restorer_.joinable()) restorer_ = std::thread(&X11Keyboard::restoreWhenSettled, this);
    wake_.notify_one();
}

}  // namespace brenvik::platform::x11
