// Typing a key text: the key characters of engine/key_codes.h as keys, every other character
// (the letters 228..255 included) as itself.
#include <array>

#include "desktop/windows/window_control.h"
#include "engine/engine.h"
#include "engine/key_codes.h"
#include "platform/event_pump.h"

namespace brenvik::desktop {
namespace {

using engine::IsKeyChar;
using engine::KeyCodeOf;
using platform::Key;
using platform::WindowSystem;

// The modifiers of a key text, in the order of their codes.
constexpr std::array<Key, 3> kModifiers = {Key::kShift, Key::kControl, Key::kAlt};

void Tap(WindowSystem& ws, std::uint32_t code) {
    ws.sendKey(code, true);
    ws.sendKey(code, false);
}

void TapNamed(WindowSystem& ws, Key k) {
    std::uint32_t code = 0;
    if (ws.namedKey(k, code)) Tap(ws, code);
}

// Types c with the modifiers the layout needs for it, or alone while the text holds a modifier.
void TypeChar(WindowSystem& ws, char32_t c, bool latched) {
    platform::KeyStroke k;
    if (!ws.charKey(c, k)) return;
    std::uint32_t shift = 0;
    std::uint32_t altGr = 0;
    const bool withShift = !latched && k.shift && ws.namedKey(Key::kShift, shift);
    const bool withAltGr = !latched && k.altGr && ws.namedKey(Key::kAltGr, altGr);
    if (withShift) ws.sendKey(shift, true);
    if (withAltGr) ws.sendKey(altGr, true);
    Tap(ws, k.code);
    if (withAltGr) ws.sendKey(altGr, false);
    if (withShift) ws.sendKey(shift, false);
}

}  // namespace

void SendKeyText(Engine& e, WindowSystem& ws, const Text& keys) {
    // The characters the layout may lack, so that the window system can ready keys for them.
    Text chars;
    for (char32_t c : keys) {
        if (!IsKeyChar(c)) chars.push_back(c);
    }
    ws.beginKeys(chars.view());
    // Which modifier keys are down, and the one latch that every modifier code sets: a press
    // turns it on, any release turns it off, so that in @CTRL(@SHIFT(x)A) the A after the
    // inner release gets its Shift again while Ctrl is still down.
    std::array<bool, kModifiers.size()> held{};
    bool latched = false;
    for (char32_t c : keys) {
        const int code = IsKeyChar(c) ? KeyCodeOf(c) : 0;
        if (code == 0) {
            TypeChar(ws, c, latched);
        } else if (code < engine::kFirstCursorKeyCode) {
            TapNamed(ws,
                     static_cast<Key>(static_cast<int>(Key::kF1) + (code - engine::kFirstKeyCode)));
        } else if (code < engine::kFirstModifierCode) {
            TapNamed(ws, static_cast<Key>(static_cast<int>(Key::kHome) +
                                          (code - engine::kFirstCursorKeyCode)));
        } else {
            const int m = (code - engine::kFirstModifierCode) / 2;
            const bool down = (code - engine::kFirstModifierCode) % 2 == 0;
            std::uint32_t key = 0;
            if (held[m] != down && ws.namedKey(kModifiers[m], key)) ws.sendKey(key, down);
            held[m] = down;
            latched = down;
        }
        ws.flushKeys();
        if (e.platform.events != nullptr) e.platform.events->processPending();
        if (e.state.stopRequested) break;
    }
    for (std::size_t m = 0; m < kModifiers.size(); ++m) {
        std::uint32_t key = 0;
        if (held[m] && ws.namedKey(kModifiers[m], key)) ws.sendKey(key, false);
    }
    ws.endKeys();
}

bool SendKeys(Engine& e, const Text& title, const Text& keys) {
    const platform::WindowId w = FindWindowByTitle(e, title);
    if (w == 0 || !e.platform.windows->controllable(w)) return false;
    ActivateFound(e, w);
    // A window found by its title may not be shown yet (its program is still starting), or may
    // never be: nothing is typed until it can take the keys.
    WindowSystem& ws = *e.platform.windows;
    if (!ws.awaitInput(w)) return false;
    SendKeyText(e, ws, keys);
    // A desktop that offers no keyboard to type on (not even a Shift key) typed nothing.
    std::uint32_t shift = 0;
    return ws.namedKey(Key::kShift, shift);
}

}  // namespace brenvik::desktop
