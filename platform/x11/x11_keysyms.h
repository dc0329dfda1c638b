// Which character an X keysym types, and which keysym types a character.
#pragma once

namespace brenvik::platform::x11 {

// The character of a keysym from before Unicode keysyms (Latin-2 and on, the Euro sign, ...),
// or 0 when it has none.
char32_t LegacyKeysymChar(unsigned long keysym);

// The character that a key with this keysym types, or 0 for a key that types none by itself
// (dead keys, modifiers, function and cursor keys). Return, Tab, BackSpace, Escape and Delete
// type their control characters; keypad keys count as typing none, since what they type depends
// on Num Lock.
inline char32_t KeysymChar(unsigned long keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
        return static_cast<char32_t>(keysym);
    }
    if (keysym >= 0x1000100 && keysym <= 0x110ffff)
        return static_cast<char32_t>(keysym - 0x1000000);
    switch (keysym) {
        case 0xff08:
            return 8;  // BackSpace
        case 0xff09:
            return 9;  // Tab
        case 0xff0d:
            return 13;  // Return
        case 0xff1b:
            return 27;  // Escape
        case 0xffff:
            return 127;  // Delete
        default:
            break;
    }
    if (keysym >= 0xff00) return 0;  // function, cursor, keypad and modifier keys
    return LegacyKeysymChar(keysym);
}

// The keysym that types c on a key of its own.
inline unsigned long CharKeysym(char32_t c) {
    if ((c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff)) return c;
    switch (c) {
        case 8:
            return 0xff08;
        case 9:
            return 0xff09;
        case 10:
        case 13:
            return 0xff0d;
        case 27:
            return 0xff1b;
        case 127:
            return 0xffff;
        default:
            break;
    }
    return 0x1000000 + static_cast<unsigned long>(c);
}

}  // namespace brenvik::platform::x11
