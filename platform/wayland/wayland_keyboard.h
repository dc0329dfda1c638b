// Keystrokes through a virtual keyboard (zwp_virtual_keyboard_v1) with a keymap of this program's
// own: the named keys and modifiers on fixed keys, and every character to be typed on a key of its
// own, so that any text arrives as written whatever layout the user has. xkbcommon compiles and
// writes the keymap; the compositor has taken it (a roundtrip) before the first key is sent.
//
// One keyboard serves the whole run. Keys still pressed are released by end and when the
// keyboard goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/window_system.h"

struct zwp_virtual_keyboard_v1;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace brenvik::platform::wayland {

class WaylandConnection;

// The keymap's layout: which key types what. Kept apart from the keyboard so that it can be
// built and checked without a compositor.
class KeymapLayout {
  public:
    // The first keycode (XKB's, 8 above the kernel's) given to characters, and the last.
    static constexpr std::uint32_t kFirstCharCode = 39;
    static constexpr std::uint32_t kLastCode = 255;

    // Gives every character of chars a key, keeping the keys of characters placed before while
    // there is room; those not in chars make room when it runs out, the longest placed first.
    // Characters beyond the room get none. Returns whether the keymap changed.
    bool place(std::u32string_view chars);
    // The key and modifier that type c, false when c has no key now (or cannot be typed).
    bool charKey(char32_t c, KeyStroke& out) const;
    static bool NamedKey(Key k, std::uint32_t& code);
    // The keymap in XKB's text form, compiled and written by xkbcommon; empty when it fails.
    std::string keymapText() const;

    // Whether a key can type c: the printable characters, BackSpace, Tab, Return and Escape.
    static bool Typeable(char32_t c);

  private:
    // The key's characters: the plain one, and the one with Shift (0 when none); when they
    // were placed (a sequence number).
    struct Slot {
        char32_t plain = 0;
        char32_t shifted = 0;
        std::uint64_t placedAt = 0;
    };
    std::unordered_map<std::uint32_t, Slot> slots_;   // keycode to its characters
    std::unordered_map<char32_t, KeyStroke> placed_;  // character to its key
    std::uint64_t placings_ = 0;
};

class WaylandKeyboard {
  public:
    explicit WaylandKeyboard(WaylandConnection& c);
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;
    ~WaylandKeyboard();

    // Whether the keyboard exists and its keymap has not failed.
    bool usable() const { return keyboard_ != nullptr && ready_; }

    void begin(std::u32string_view chars);
    bool charKey(char32_t c, KeyStroke& out);
    bool namedKey(Key k, std::uint32_t& code) const;
    void send(std::uint32_t code, bool down);
    void flush();
    void end();

  private:
    // Uploads the layout's keymap and waits until the compositor has it.
    bool upload();
    void releasePressed();
    // Tells the compositor the modifiers that the keys pressed now make, when they changed: a
    // virtual keyboard's keys do not change them by themselves.
    void sendModifiers(bool always);

    WaylandConnection& c_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    KeymapLayout layout_;
    bool ready_ = false;      // the keyboard exists and its keymap did not fail
    bool uploaded_ = false;   // a keymap has been given to the compositor
    std::u32string text_;     // the characters given to begin
    std::size_t cursor_ = 0;  // how far charKey has come in them
    std::vector<std::uint32_t> pressed_;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    std::uint32_t modifiers_[4] = {0, 0, 0, 0};  // depressed, latched, locked, group
};

}  // namespace brenvik::platform::wayland
