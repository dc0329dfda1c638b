/*
 * Types a script's characters and named keys into a KWin desktop by sending evdev key codes
 * through KWin's fake-input protocol. The first call that needs the connection runs available(),
 * which opens it, collects the seat's keymap through a chain of listener callbacks and has
 * CharKeys turn it into a map from characters to key strokes; the outcome is remembered. After
 * that, charKey and namedKey only look codes up, while sendKey queues the events and records what
 * is held down. flushKeys sends the queue off, and endKeys or the destructor lets go of held keys
 * and waits for the compositor.
 */
#include "platform/wayland/fake_input_keys.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "fake-input-client-protocol.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_session.h"
#include "platform/wayland/wayland_window_system.h"

namespace brenvik::platform::wayland {
namespace {

constexpr const char* kFakeInput = "org_kde_kwin_fake_input";
// keyboard_key came with the fourth version.
constexpr std::uint32_t kKeyboardVersion = 4;
// The kernel's key codes are XKB's less 8.
constexpr std::uint32_t kEvdevOffset = 8;

// The kernel's codes of the named keys, in the order of Key.
constexpr std::array<std::uint32_t, 26> kNamedCodes = {
    59,  60,  61,  62,  63, 64, 65, 66, 67, 68, 87, 88,  // F1..F12
    102, 107,                                            // Home, End
    103, 108, 105, 106,                                  // Up, Down, Left, Right
    104, 109, 110, 111,                                  // Page Up, Page Down, Insert, Delete
    42,  29,  56,  100,                                  // Shift, Ctrl, Alt (left), AltGr
};
// The table is indexed by the enum's value, so this stops the build when a key is added up to
// kAltGr without its code; the order of the entries is not checked.
static_assert(kNamedCodes.size() == static_cast<std::size_t>(Key::kAltGr) + 1);

struct KeymapDeleter {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};
struct StateDeleter {
    void operator()(xkb_state* s) const { xkb_state_unref(s); }
};
struct ContextDeleter {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
};

}  // namespace

// Asks xkbcommon what each key yields under each modifier pair and keeps the first answer, so a
// character reachable in several ways gets the fewest modifiers and, within a pass, the lowest key
// code. In a US layout "a" is found in the first pass as XKB code 38, stored as 38 - 8 = 30
// without modifiers, and "A" in the second as 30 with Shift. Return (28) likewise wins over the
// keypad's Enter (96).
std::unordered_map<char32_t, KeyStroke> CharKeys(xkb_keymap* keymap) {
    // Every key is looked at as KWin types it: alone, with Shift (the left one), with AltGr (the
    // right Alt, whatever it does in this layout) and with both, the fewest modifiers first.
    std::unordered_map<char32_t, KeyStroke> out;
    const std::uint32_t shiftKey = kNamedCodes[static_cast<std::size_t>(Key::kShift)];
    const std::uint32_t altGrKey = kNamedCodes[static_cast<std::size_t>(Key::kAltGr)];
    for (const auto& [shift, altGr] : {std::pair{false, false}, std::pair{true, false},
                                       std::pair{false, true}, std::pair{true, true}}) {
        // A new state for each pass, so that no modifier stays down from the pass before.
        const std::unique_ptr<xkb_state, StateDeleter> state(xkb_state_new(keymap));
        if (!state) return out;
        if (shift) xkb_state_update_key(state.get(), shiftKey + kEvdevOffset, XKB_KEY_DOWN);
        if (altGr) xkb_state_update_key(state.get(), altGrKey + kEvdevOffset, XKB_KEY_DOWN);
        const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
        // Starting no lower than 8 keeps the unsigned subtraction below from wrapping round.
        for (xkb_keycode_t code =
                 std::max<xkb_keycode_t>(xkb_keymap_min_keycode(keymap), kEvdevOffset);
             code <= last; ++code) {
            const std::uint32_t evdev = code - kEvdevOffset;
            if (evdev == shiftKey || evdev == altGrKey) continue;
            const char32_t c = xkb_state_key_get_utf32(state.get(), code);
            // Zero means that the key gives no single character here, as with arrows and dead
            // keys.
            if (c != 0 && !out.contains(c)) out[c] = KeyStroke{evdev, shift, altGr};
        }
    }
    return out;
}

FakeInputKeys::FakeInputKeys(std::function<void(const std::string&)> missing)
    : missing_(std::move(missing)) {}

// The proxies go before the connection they belong to, and the last round trip delivers the
// releases queued here before c_ is destroyed.
FakeInputKeys::~FakeInputKeys() {
    if (ready_) releasePressed();
    if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    if (fakeInput_ != nullptr) org_kde_kwin_fake_input_destroy(fakeInput_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (c_) c_->roundtrip();
}

// Runs during the first round trip in available(), once for each global. A fake input below
// version 4 is passed over, which leaves fakeInput_ null for available() to report; of several
// seats the first is taken.
void FakeInputKeys::Global(void* data, wl_registry* registry, std::uint32_t name,
                           const char* interface, std::uint32_t version) {
    auto* self = static_cast<FakeInputKeys*>(data);
    if (std::strcmp(interface, kFakeInput) == 0 && version >= kKeyboardVersion &&
        self->fakeInput_ == nullptr) {
        self->fakeInput_ = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, kKeyboardVersion));
    } else if (std::strcmp(interface, "wl_seat") == 0 && self->seat_ == nullptr) {
        static const wl_seat_listener listener = {&FakeInputKeys::Capabilities,
                                                  &FakeInputKeys::SeatName};
        // Binding above the offered version is a protocol error, and the cap at 5 keeps events of
        // later versions away from listeners that have no handler for them.
        self->seat_ = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
        wl_seat_add_listener(self->seat_, &listener, self);
    }
}

void FakeInputKeys::Capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
    auto* self = static_cast<FakeInputKeys*>(data);
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) == 0 || self->keyboard_ != nullptr) return;
    // Static because libwayland keeps the pointer rather than a copy. Only the keymap matters
    // here; the other events still need handlers, since an event that meets a null one aborts the
    // program.
    static const wl_keyboard_listener listener = {
        &FakeInputKeys::Keymap,
        [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
        [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
        [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
        [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
           std::uint32_t) {},
        [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
    };
    self->keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(self->keyboard_, &listener, self);
}

// The descriptor belongs to the receiver, so it is closed whatever the format and whether or not
// the mapping worked.
void FakeInputKeys::Keymap(void* data, wl_keyboard*, std::uint32_t format, int fd,
                           std::uint32_t size) {
    auto* self = static_cast<FakeInputKeys*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            // The text ends with a NUL byte, which is not kept.
            self->keymapText_.assign(static_cast<const char*>(map),
                                     strnlen(static_cast<const char*>(map), size));
            ::munmap(map, size);
        }
    }
    ::close(fd);
}

// Sets everything up on the first call and afterwards only tells whether that worked and the
// connection still lives. Setting tried_ before anything can fail means that a failure is reported
// once through missing_ and not tried again.
bool FakeInputKeys::available() {
    if (tried_) return ready_ && !c_->lost();
    tried_ = true;
    const auto report = [this](const std::string& why) {
        if (missing_)
            missing_("no keys can be typed on this desktop (" + DesktopName() + "): " + why);
    };
    std::string why;
    c_ = WaylandConnection::Open(why, IgnoredInterfaces());
    if (!c_) {
        report(why);
        return false;
    }
    const auto& offered = c_->interfaces();
    // Looked up before anything is bound, so that an interface withheld altogether gets a
    // different explanation from one that is too old.
    if (std::find(offered.begin(), offered.end(), kFakeInput) == offered.end()) {
        report(
            "KWin offers its fake input (org_kde_kwin_fake_input) only to programs whose "
            "desktop entry asks for it (X-KDE-Wayland-Interfaces), as those installed with "
            "Brenvik do");
        return false;
    }
    static const wl_registry_listener listener = {&FakeInputKeys::Global,
                                                  &FakeInputKeys::GlobalRemove};
    registry_ = wl_display_get_registry(c_->display());
    wl_registry_add_listener(registry_, &listener, this);
    // The globals, then the seat's keyboard, then its keymap.
    c_->roundtrip();
    c_->roundtrip();
    c_->roundtrip();
    if (fakeInput_ == nullptr) {
        report("KWin's fake input is older than its keyboard (version 4)");
        return false;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput_, "Brenvik", "types the keys of a script");
    const std::unique_ptr<xkb_context, ContextDeleter> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    std::unique_ptr<xkb_keymap, KeymapDeleter> keymap;
    if (context && !keymapText_.empty()) {
        keymap.reset(xkb_keymap_new_from_string(context.get(), keymapText_.c_str(),
                                                XKB_KEYMAP_FORMAT_TEXT_V1,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS));
    }
    // A seat without a keyboard sends no keymap: KWin then types with the system's default.
    if (context && !keymap)
        keymap.reset(
            xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        report("the keyboard layout cannot be read");
        return false;
    }
    // The map holds plain values, so the keymap and its context can be freed on return.
    chars_ = CharKeys(keymap.get());
    // This round trip also carries the authenticate request to KWin before any key is sent.
    ready_ = c_->roundtrip();
    return ready_;
}

// Does the slow setup, and any report of its failure, before the first key; the text is not
// needed, because chars_ already covers the whole layout.
void FakeInputKeys::beginKeys(std::u32string_view) {
    available();
}

bool FakeInputKeys::charKey(char32_t c, KeyStroke& out) {
    if (!available()) return false;
    // A line ends with Return, whichever of CR and LF the text has.
    if (c == U'\n') c = U'\r';
    const auto it = chars_.find(c);
    if (it == chars_.end()) return false;
    out = it->second;
    return true;
}

bool FakeInputKeys::namedKey(Key k, std::uint32_t& code) {
    if (!available()) return false;
    code = kNamedCodes[static_cast<std::size_t>(k)];
    return true;
}

// Only queues the event; it leaves with flushKeys or a round trip. A release drops every record of
// the code, even after repeated presses.
void FakeInputKeys::sendKey(std::uint32_t code, bool down) {
    if (!available()) return;
    org_kde_kwin_fake_input_keyboard_key(
        fakeInput_, code, down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    if (down) {
        pressed_.push_back(code);
    } else {
        std::erase(pressed_, code);
    }
}

void FakeInputKeys::flushKeys() {
    if (available()) c_->flush();
}

void FakeInputKeys::endKeys() {
    if (!available()) return;
    releasePressed();
    c_->roundtrip();
}

// Needs a bound fakeInput_, which both callers ensure through ready_, and leaves the sending to
// the round trip that follows in each.
void FakeInputKeys::releasePressed() {
    for (std::uint32_t code : pressed_)
        org_kde_kwin_fake_input_keyboard_key(fakeInput_, code, WL_KEYBOARD_KEY_STATE_RELEASED);
    pressed_.clear();
}

// Uses a short-lived connection of its own and touches no member, so nothing is reported through
// missing_. It checks only that the interface is offered, not its version or the keyboard layout.
std::string FakeInputKeys::Probe() {
    std::string why;
    const std::unique_ptr<WaylandConnection> c = WaylandConnection::Open(why, IgnoredInterfaces());
    if (!c) return "none";
    const auto& offered = c->interfaces();
    return std::find(offered.begin(), offered.end(), kFakeInput) != offered.end()
               ? "kwin (org_kde_kwin_fake_input)"
               : "none";
}

}  // namespace brenvik::platform::wayland
