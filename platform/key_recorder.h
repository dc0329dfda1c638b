// Recording the keys the user types, whichever window has the focus, with the active window at
// each key: what Record Keys writes into a script.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window_system.h"

namespace brenvik::platform {

// One key pressed: the character it typed, or a key that is not a character, with the
// modifiers held, and the window that had the focus.
struct RecordedKey {
    char32_t character = 0;  // 0 for a named key; Enter is 13, Tab 9, BackSpace 8, Escape 27
    bool named = false;
    Key key = Key::kF1;  // when named
    bool shift = false;  // Shift held (for a character, the Shift that made it is not counted)
    bool ctrl = false;
    bool alt = false;
    WindowId window = 0;
    std::string title;      // UTF-8
    std::uint32_t pid = 0;  // of the window, 0 when it does not say
};

class KeyRecorder {
  public:
    virtual ~KeyRecorder() = default;
    // From now until stop(), calls key on the interpreter's thread for every key pressed that
    // types a character or is a key of the language (F1..F12, cursor keys, ...); modifiers
    // alone are not keys. False when keys cannot be recorded here, with the reason.
    virtual bool start(std::function<void(const RecordedKey&)> key, std::string& why) = 0;
    virtual void stop() = 0;
};

}  // namespace brenvik::platform
