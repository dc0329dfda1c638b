// Keystrokes through the XTest extension, with the keys and modifiers of the current XKB layout.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/window_system.h"
#include "platform/x11/x11_key_ledger.h"

namespace brenvik::platform::x11 {

class X11Keyboard {
  public:
    explicit X11Keyboard(Display* dpy);
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;
    ~X11Keyboard();

    // Whether the server offers XTest and is still there; without it no key can be sent.
    bool usable() const;

    // How to learn that the client the keys go to has read every key sent so far (true), when it
    // can tell; without an answer a keycode is lent anew only some time after its last key.
    // Called on the thread that types.
    void setReadCheck(std::function<bool()> check) { readCheck_ = std::move(check); }

    // Releases the keys and empties the spare keycodes that programs which ended without doing
    // so left behind (see KeyLedger).
    void giveBackLeftovers();

    // Reads the layout, releases the modifier keys held down and Caps Lock, and maps spare
    // keycodes to those of chars that no key of the layout types.
    void begin(std::u32string_view chars);
    // The key of c in the layout, or a spare keycode lent to c (by begin, or now, which may wait
    // for the clients to read the keys last typed on the keycode it takes over).
    bool charKey(char32_t c, KeyStroke& out);
    bool namedKey(Key k, std::uint32_t& code) const;
    void send(std::uint32_t code, bool down);
    void flush();
    // Releases any key still pressed, presses the released modifiers again and locks Caps Lock
    // again. The spare keycodes get their empty mapping back a little later, once the clients
    // have read the last keys typed on them; a begin before that keeps them for its own
    // characters.
    void end();

  private:
    struct Place {
        KeyCode code = 0;
        int cost = 0;  // 0 plain, 1 Shift, 2 AltGr, 3 both
    };

    using Clock = std::chrono::steady_clock;

    // Whether a key can type c: the printable characters, BackSpace, Tab, Return and Escape.
    static bool Typeable(char32_t c);

    // These three run with mutex_ held.
    void readLayout();
    // Lends spare keycodes to the characters without a key of text_ from pos on, as many as
    // there are keycodes, in few changes of the mapping: first the free keycodes, then those
    // lent to characters not needed now, once the keys last typed on them have been read.
    void prepare(std::size_t pos);
    void restoreSpares();
    // The thread that gives the spare keycodes back once the last key typed on them is read.
    void restoreWhenSettled();
    // Releases the keys this program still holds pressed.
    void releasePressed();
    // The server has had every key sent so far (after an XSync).
    void synced();

    Display* dpy_;
    KeyLedger ledger_;
    bool xtest_ = false;
    int minCode_ = 8;
    int maxCode_ = 255;
    KeyCode level3_ = 0;  // the key of the third level (AltGr), 0 when the layout has none
    std::unordered_map<char32_t, Place> places_;
    std::vector<KeyCode> spareCodes_;                    // keycodes without any keysym
    std::unordered_map<char32_t, KeyCode> spareMapped_;  // characters on spare keycodes now
    std::u32string text_;                                // the characters given to begin
    std::size_t cursor_ = 0;                             // after the last one charKey was asked
    std::vector<KeyCode> released_;                      // modifier keys released by begin
    // When the server had each keycode's last press or release (the XSync after it).
    std::array<Clock::time_point, 256> lastSent_{};
    std::vector<KeyCode> unsynced_;  // keycodes sent since the last XSync
    std::function<bool()> readCheck_;
    bool capsLocked_ = false;

    mutable std::mutex mutex_;  // spareMapped_, spareCodes_ and the three below
    std::condition_variable wake_;
    Clock::time_point settled_;    // when the clients have read the keys sent up to end
    bool restorePending_ = false;  // end has passed the spare keycodes to the restorer
    bool stopping_ = false;
    std::thread restorer_;
};

}  // namespace brenvik::platform::x11
