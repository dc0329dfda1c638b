// Keystrokes through the XTest extension, with the keys and modifiers of the current XKB layout.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>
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
    // Presses the released modifiers again and locks Caps Lock again. The spare keycodes get
    // their empty mapping back a little later, once the clients have read the keys typed on
    // them; a begin before that keeps them for its own characters.
    void end();

  private:
    struct Place {
        KeyCode code = 0;
        int cost = 0;  // 0 plain, 1 Shift, 2 AltGr, 3 both
    };

    using Clock = std::chrono::steady_clock;

    // These three run with mutex_ held.
    void readLayout();
    void mapSpares(std::u32string_view chars);
    void restoreSpares();
    // The thread that gives the spare keycodes back once the last key typed on them is read.
    void restoreWhenSettled();

    Display* dpy_;
    bool xtest_ = false;
    int minCode_ = 8;
    int maxCode_ = 255;
    KeyCode level3_ = 0;  // the key of the third level (AltGr), 0 when the layout has none
    std::unordered_map<char32_t, Place> places_;
    std::vector<KeyCode> spareCodes_;                    // keycodes without any keysym
    std::unordered_map<char32_t, KeyCode> spareMapped_;  // characters on spare keycodes now
    std::vector<KeyCode> released_;                      // modifier keys released by begin
    bool capsLocked_ = false;

    mutable std::mutex mutex_;  // spareMapped_, spareCodes_ and the three below
    std::condition_variable wake_;
    Clock::time_point settled_;    // when the clients have read the keys sent up to end
    bool restorePending_ = false;  // end has passed the spare keycodes to the restorer
    bool stopping_ = false;
    std::thread restorer_;
};

}  // namespace brenvik::platform::x11
