#include "platform/x11/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "platform/linux/signals_blocked.h"
#include "platform/x11/x11_display_loss.h"
#include "platform/x11/x11_keysyms.h"

namespace brenvik::platform::x11 {
namespace {

// How long a client may take to read the last keys typed on spare keycodes before their mapping
// goes away again, counted from when the server had the keys: a client translates a key with the
// mapping it finds when it reads the event. Only for clients that cannot say when they have read
// them (see setReadCheck).
constexpr auto kSpareSettle = std::chrono::milliseconds(200);

// Gives each keycode its keysym (on both levels), one request for each run of consecutive
// keycodes, so that the clients hear of the change a few times rather than once a key.
void WriteKeysyms(Display* dpy, std::vector<std::pair<KeyCode, KeySym>> keys) {
    std::sort(keys.begin(), keys.end());
    std::size_t i = 0;
    while (i < keys.size()) {
        std::size_t j = i + 1;
        while (j < keys.size() && keys[j].first == keys[j - 1].first + 1)
            ++j;
        std::vector<KeySym> syms;
        for (std::size_t k = i; k < j; ++k) {
            syms.push_back(keys[k].second);
            syms.push_back(keys[k].second);
        }
        XChangeKeyboardMapping(dpy, keys[i].first, 2, syms.data(), static_cast<int>(j - i));
        i = j;
    }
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

bool X11Keyboard::usable() const {
    return xtest_ && !DisplayLost(dpy_);
}

X11Keyboard::X11Keyboard(Display* dpy) : dpy_(dpy), ledger_(dpy) {
    int event = 0, error = 0, major = 0, minor = 0;
    xtest_ = XTestQueryExtension(dpy_, &event, &error, &major, &minor) != 0;
    XDisplayKeycodes(dpy_, &minCode_, &maxCode_);
    giveBackLeftovers();
}

void X11Keyboard::giveBackLeftovers() {
    if (usable()) ledger_.giveBackLeftovers();
}

void X11Keyboard::releasePressed() {
    for (KeyCode code : ledger_.down()) {
        XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
        ledger_.pressed(code, false);
    }
}

X11Keyboard::~X11Keyboard() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (restorer_.joinable()) restorer_.join();
    if (usable()) {
        releasePressed();
        XSync(dpy_, False);
        synced();
    }
    std::lock_guard lock(mutex_);
    if (!spareMapped_.empty()) {
        // Only what remains of the time the clients have to read the last key typed on them.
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
        const bool taken = code < xkb->min_key_code || code > xkb->max_key_code ||
                           XkbKeyNumSyms(xkb, code) == 0 ||
                           XkbKeySymsPtr(xkb, code)[0] != CharKeysym(entry.first);
        if (taken) ledger_.returned(code);
        return taken;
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

bool X11Keyboard::Typeable(char32_t c) {
    return c >= 32 || c == 8 || c == 9 || c == 13 || c == 27;
}

void X11Keyboard::prepare(std::size_t pos) {
    // The characters without a key from pos on, in the order of their first use, as many as
    // there are spare keycodes.
    std::vector<char32_t> needed;
    const auto in = [](const std::vector<char32_t>& v, char32_t c) {
        return std::find(v.begin(), v.end(), c) != v.end();
    };
    for (std::size_t i = pos; i < text_.size(); ++i) {
        const char32_t c = text_[i];
        if (!Typeable(c) || places_.contains(c) || in(needed, c)) continue;
        if (needed.size() == spareCodes_.size()) break;
        needed.push_back(c);
    }
    // The keycodes to give them: the free ones, then those lent to characters not needed now,
    // the one used longest ago first.
    std::vector<KeyCode> free;
    for (KeyCode code : spareCodes_) {
        bool lent = false;
        for (const auto& entry : spareMapped_)
            lent = lent || entry.second == code;
        if (!lent) free.push_back(code);
    }
    std::vector<std::pair<char32_t, KeyCode>> others;
    for (const auto& entry : spareMapped_) {
        if (!in(needed, entry.first)) others.push_back(entry);
    }
    std::sort(others.begin(), others.end(), [&](const auto& x, const auto& y) {
        return lastSent_[x.second] < lastSent_[y.second];
    });
    std::vector<std::pair<KeyCode, KeySym>> writes;
    std::size_t nextFree = 0;
    std::size_t nextOther = 0;
    Clock::time_point read{};  // when the clients have read the keys last typed on those taken
    for (char32_t c : needed) {
        if (spareMapped_.contains(c)) continue;
        KeyCode code = 0;
        if (nextFree < free.size()) {
            code = free[nextFree++];
        } else if (nextOther < others.size()) {
            const auto& [old, taken] = others[nextOther++];
            spareMapped_.erase(old);
            code = taken;
            read = std::max(read, lastSent_[code] + kSpareSettle);
        } else {
            break;
        }
        spareMapped_[c] = code;
        writes.emplace_back(code, CharKeysym(c));
    }
    if (writes.empty()) return;
    // Keycodes taken over from other characters: the client must have read the keys typed on
    // them before the mapping changes.
    if (read != Clock::time_point{} && !(readCheck_ && readCheck_())) {
        std::this_thread::sleep_until(read);
    }
    // On record before the mapping changes, so that a program killed in between is tidied up.
    for (const auto& [code, sym] : writes)
        ledger_.lent(code, sym);
    ledger_.record();
    WriteKeysyms(dpy_, std::move(writes));
    XSync(dpy_, False);
}

void X11Keyboard::restoreSpares() {
    restorePending_ = false;
    if (!usable()) {
        // The display has gone, and its mapping with it.
        for (const auto& entry : spareMapped_)
            ledger_.returned(entry.second);
        spareMapped_.clear();
    }
    if (spareMapped_.empty()) return;
    int first = 255;
    int last = 0;
    for (const auto& entry : spareMapped_) {
        first = std::min<int>(first, entry.second);
        last = std::max<int>(last, entry.second);
    }
    int perCode = 0;
    KeySym* now =
        XGetKeyboardMapping(dpy_, static_cast<KeyCode>(first), last - first + 1, &perCode);
    std::vector<std::pair<KeyCode, KeySym>> empty;
    for (const auto& [c, code] : spareMapped_) {
        // A keycode that a new layout has taken over is left to it.
        if (now != nullptr && perCode > 0 && now[(code - first) * perCode] == CharKeysym(c)) {
            empty.emplace_back(code, NoSymbol);
        }
    }
    if (now != nullptr) XFree(now);
    WriteKeysyms(dpy_, std::move(empty));
    XSync(dpy_, False);
    for (const auto& entry : spareMapped_)
        ledger_.returned(entry.second);
    spareMapped_.clear();
    ledger_.record();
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
    if (!usable()) return;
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
    text_.clear();
    for (char32_t c : chars)
        text_.push_back(c == 10 ? 13 : c);
    cursor_ = 0;
    prepare(0);
    XSync(dpy_, False);
}

bool X11Keyboard::charKey(char32_t c, KeyStroke& out) {
    if (!usable()) return false;
    std::lock_guard lock(mutex_);
    if (c == 10) c = 13;
    if (auto it = places_.find(c); it != places_.end()) {
        out = {it->second.code, (it->second.cost & 1) != 0, (it->second.cost & 2) != 0};
        return true;
    }
    // Where the text has got to: the characters come in the order begin was given them.
    std::size_t here = std::u32string::npos;
    if (cursor_ < text_.size() && text_[cursor_] == c) {
        here = cursor_;
    } else {
        here = text_.find(c, cursor_);
    }
    if (here != std::u32string::npos) cursor_ = here + 1;
    auto it = spareMapped_.find(c);
    if (it == spareMapped_.end() && Typeable(c)) {
        // More characters without a key than spare keycodes: the next ones get theirs now.
        if (here != std::u32string::npos) {
            prepare(here);
        } else {
            const std::u32string rest = std::exchange(text_, std::u32string(1, c));
            prepare(0);
            text_ = rest;
        }
        it = spareMapped_.find(c);
    }
    if (it == spareMapped_.end()) return false;
    out = {it->second, false, false};
    return true;
}

bool X11Keyboard::namedKey(Key k, std::uint32_t& code) const {
    if (!usable()) return false;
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
    if (!usable()) return;
    if (code >= lastSent_.size()) return;
    XTestFakeKeyEvent(dpy_, code, down ? True : False, CurrentTime);
    ledger_.pressed(static_cast<KeyCode>(code), down);
    unsynced_.push_back(static_cast<KeyCode>(code));
}

void X11Keyboard::synced() {
    const Clock::time_point now = Clock::now();
    for (KeyCode code : unsynced_)
        lastSent_[code] = now;
    unsynced_.clear();
    ledger_.synced();
}

void X11Keyboard::flush() {
    if (!usable()) return;
    XSync(dpy_, False);
    synced();
    // Keys held from one character to the next (the modifiers of a key text) go on record.
    ledger_.record();
}

void X11Keyboard::end() {
    if (!usable()) return;
    releasePressed();
    for (KeyCode code : released_)
        XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    released_.clear();
    if (capsLocked_) XkbLockModifiers(dpy_, XkbUseCoreKbd, LockMask, LockMask);
    capsLocked_ = false;
    XSync(dpy_, False);
    synced();
    ledger_.record();
    bool lent = false;
    {
        std::lock_guard lock(mutex_);
        lent = !spareMapped_.empty();
    }
    if (!lent) return;
    // The client has read the keys typed on the spare keycodes once it says so, or else a while
    // after the server had the last one.
    const bool read = readCheck_ && readCheck_();
    std::lock_guard lock(mutex_);
    if (spareMapped_.empty()) return;
    Clock::time_point last{};
    for (const auto& entry : spareMapped_)
        last = std::max(last, lastSent_[entry.second]);
    settled_ = read ? Clock::now() : last + kSpareSettle;
    restorePending_ = true;
    if (!restorer_.joinable()) {
        // The signals are the interpreter thread's (see SignalsBlocked).
        const SignalsBlocked blocked;
        restorer_ = std::thread(&X11Keyboard::restoreWhenSettled, this);
    }
    wake_.notify_one();
}

}  // namespace brenvik::platform::x11
