// Typing a key text: key codes 228..255 as keys, every other character as itself.
//
//   228..239  F1..F12
//   240..249  HOME END UP DOWN LEFT RIGHT PGUP PGDN INS DEL
//   250/251   Shift down / up, 252/253 Ctrl down / up, 254/255 Alt down / up
#include <array>

#include "desktop/windows/window_control.h"
#include "engine/engine.h"
#include "platform/event_pump.h"

namespace brenvik::desktop {
namespace {

using platform::Key;
using platform::WindowSystem;

constexpr char32_t kFirstKeyCode = 228;
constexpr char32_t kFirstCursorKey = 240;
constexpr char32_t kFirstModifier = 250;
constexpr char32_t kLastKeyCode = 255;

bool IsKeyCode(char32_t c) {
    return c >= kFirstKeyCode && c <= kLastKeyCode;
}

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
        if (!IsKeyCode(c)) chars.push_back(c);
    }
    ws.beginKeys(chars.view());
    std::array<bool, kModifiers.size()> held{};
    for (char32_t c : keys) {
        if (!IsKeyCode(c)) {
            TypeChar(ws, c, held[0] || held[1] || held[2]);
        } else if (c < kFirstCursorKey) {
            TapNamed(ws, static_cast<Key>(static_cast<int>(Key::kF1) + (c - kFirstKeyCode)));
        } else if (c < kFirstModifier) {
            TapNamed(ws, static_cast<Key>(static_cast<int>(Key::kHome) + (c - kFirstCursorKey)));
        } else {
            const int m = static_cast<int>(c - kFirstModifier) / 2;
            const bool down = (c - kFirstModifier) % 2 == 0;
            std::uint32_t code = 0;
            if (held[m] != down && ws.namedKey(kModifiers[m], code)) ws.sendKey(code, down);
            held[m] = down;
        }
        ws.flushKeys();
        if (e.platform.events != nullptr) e.platform.events->processPending();
        if (e.state.stopRequested) break;
    }
    for (std::size_t m = 0; m < kModifiers.size(); ++m) {
        std::uint32_t code = 0;
        if (held[m] && ws.namedKey(kModifiers[m], code)) ws.sendKey(code, false);
    }
    ws.endKeys();
}

bool SendKeys(Engine& e, const Text& title, const Text& keys) {
    if (!ActivateWindow(e, title)) return false;
    SendKeyText(e, *e.platform.windows, keys);
    return true;
}

}  // namespace brenvik::desktop
