// The characters that stand for keys in a key text (what @KEY, @SHIFT, @CTRL and @ALT build
// and WINDOW SEND types).
//
// Each key has a code 228..255:
//
//   228..239  F1..F12
//   240..249  HOME END UP DOWN LEFT RIGHT PGUP PGDN INS DEL
//   250/251   Shift down / up, 252/253 Ctrl down / up, 254/255 Alt down / up
//
// and its character is U+F000 plus the code (U+F0E4..U+F0FF), in Unicode's Private Use Area:
// no text a person types holds them, so the letters 228..255 (ä å æ ... ü ý þ ÿ) stay letters
// wherever they are typed.
#pragma once

namespace brenvik::engine {

inline constexpr int kFirstKeyCode = 228;
inline constexpr int kFirstCursorKeyCode = 240;
inline constexpr int kFirstModifierCode = 250;
inline constexpr int kLastKeyCode = 255;

inline constexpr char32_t kKeyCharBase = 0xF000;

// The character of key code 228..255.
constexpr char32_t KeyChar(int code) {
    return kKeyCharBase + static_cast<char32_t>(code);
}

constexpr bool IsKeyChar(char32_t c) {
    return c >= KeyChar(kFirstKeyCode) && c <= KeyChar(kLastKeyCode);
}

// The code 228..255 of a key character.
constexpr int KeyCodeOf(char32_t c) {
    return static_cast<int>(c - kKeyCharBase);
}

}  // namespace brenvik::engine
