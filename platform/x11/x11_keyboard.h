// Keystrokes through the XTest extension, with the keys and modifiers of the current XKB layout.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/window_system.h"

namespace brenvik::platform::x11 {

class X11Keyboard {
  public:
    explicit X11Keyboard(Display* dpy);
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;
    ~X11Keyboard();

    // Whether the server offers XTest; without it no key can be sent.
    bool usable() const { return xtest_; }

    // Reads the layout, releases the modifier keys held down and Caps Lock, and maps spare
    // keycodes to those of chars that no key of the layout types.
    void begin(std::u32string_view chars);
    bool charKey(char32_t c, KeyStroke& out) const;
    bool namedKey(Key k, std::uint32_t& code) const;
    void send(std::uint32_t code, bool down);
    void flush();
    // Presses the released modifiers again, locks Caps Lock again, and gives the spare keycodes
    // back their empty mapping.
    void end();

  private:
    struct Place {
        KeyCode code = 0;
        int cost = 0;  // 0 plain, 1 Shift, 2 AltGr, 3 both
    };

    void readLayout();
    void mapSpares(std::u32string_view chars);
    void restoreSpares();

    Display* dpy_;
    bool xtest_ = false;
    int minCode_ = 8;
    int maxCode_ = 255;
    KeyCode level3_ = 0;  // the key of the third level (AltGr), 0 when the layout has none
    std::unordered_map<char32_t, Place> places_;
    std::vector<KeyCode> spareCodes_;                   // keycodes without any keysym
    std::unordered_map<char32_t, KeyCode> spareMapped_;  // characters on spare keycodes now
    std::vector<KeyCode> released_;                      // modifier keys released by begin
    bool capsLocked_ = false;
};

}  // namespace brenvik::platform::x11
