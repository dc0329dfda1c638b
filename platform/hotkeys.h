// Global hotkeys: key combinations that reach this program whichever window has the focus.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/window_system.h"

namespace brenvik::platform {

// A combination as a user writes it ("Ctrl+Alt+T"): the modifiers, and either a key that is not
// a character (named) or the character of a key (as it is typed without Shift, "t" for T).
struct KeyCombination {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool super = false;
    bool named = false;
    Key key = Key::kF1;      // when named
    char32_t character = 0;  // when not named
    friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

enum class HotkeyGrab {
    kHeld,     // the combination is this program's until released
    kTaken,    // another program holds it
    kNoKey,    // the keyboard has no key for it
    kNoRoute,  // this desktop offers programs no global hotkeys
};

class Hotkeys {
  public:
    virtual ~Hotkeys() = default;
    // Takes the combination for the hotkey number id, whatever locks (Caps Lock, Num Lock) are
    // on; a number already held is released first.
    virtual HotkeyGrab grab(int id, const KeyCombination& keys) = 0;
    virtual void release(int id) = 0;
    // pressed runs on the interpreter's thread, from the event loop, for every press of a
    // combination held.
    virtual void setPressedHandler(std::function<void(int id)> pressed) = 0;
};

}  // namespace brenvik::platform
