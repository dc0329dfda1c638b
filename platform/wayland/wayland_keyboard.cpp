/*
 * Types text through a virtual keyboard whose keymap is made to fit that text. A run starts with
 * begin, which gives the characters keys and uploads the keymap; charKey and namedKey then look up
 * codes, send presses and releases them, and end lets go of what is still held. Codes are XKB's
 * throughout and become the kernel's only in send. A local xkb state follows the keys sent,
 * because the modifiers go to the compositor as a request of their own.
 */
#include "platform/wayland/wayland_keyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "platform/wayland/wayland_connection.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace brenvik::platform::wayland {
namespace {

// The fixed keys, in the order of Key from F1 on, then those of the control characters.
constexpr std::uint32_t kFirstNamedCode = 9;
// A key's place here is its code less 9, so entries can't be reordered without Key. The 26 names
// take codes 9 to 34, and the control characters follow on 35 to 38.
constexpr const char* kNamedSyms[] = {"F1",      "F2",
                                      "F3",      "F4",
                                      "F5",      "F6",
                                      "F7",      "F8",
                                      "F9",      "F10",
                                      "F11",     "F12",
                                      "Home",    "End",
                                      "Up",      "Down",
                                      "Left",    "Right",
                                      "Prior",   "Next",
                                      "Insert",  "Delete",
                                      "Shift_L", "Control_L",
                                      "Alt_L",   "ISO_Level3_Shift"};
constexpr std::uint32_t kNamedCount = sizeof kNamedSyms / sizeof kNamedSyms[0];
constexpr std::uint32_t kShiftCode = kFirstNamedCode + static_cast<int>(Key::kShift);
constexpr std::uint32_t kControlCode = kFirstNamedCode + static_cast<int>(Key::kControl);
constexpr std::uint32_t kAltCode = kFirstNamedCode + static_cast<int>(Key::kAlt);
constexpr std::uint32_t kAltGrCode = kFirstNamedCode + static_cast<int>(Key::kAltGr);
constexpr std::uint32_t kFirstControlCode = kFirstNamedCode + kNamedCount;
struct ControlKey {
    char32_t c;
    const char* sym;
};
constexpr ControlKey kControlKeys[] = {
    {8, "BackSpace"}, {9, "Tab"}, {13, "Return"}, {27, "Escape"}};
// A character code that overlapped the control keys would define the same key twice in the keymap
// text.
static_assert(kFirstControlCode + 4 <= KeymapLayout::kFirstCharCode);

// The kernel's key codes are XKB's less 8.
constexpr std::uint32_t kEvdevOffset = 8;

// The name a character's keysym has in keymap text, or an empty string when it has none.
std::string SymName(char32_t c) {
    const xkb_keysym_t sym = xkb_utf32_to_keysym(c);
    if (sym == XKB_KEY_NoSymbol) return {};
    char name[64];
    if (xkb_keysym_get_name(sym, name, sizeof name) <= 0) return {};
    return name;
}

// The cast keeps the low 32 bits, so the value wraps about every 49.7 days.
std::uint32_t NowMs() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace

// Surrogates, DEL and the control characters without a fixed key are refused. True does not
// promise a key: place still skips a character that has no keysym.
bool KeymapLayout::Typeable(char32_t c) {
    return (c >= 32 && c != 127 && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff)) || c == 8 ||
           c == 9 || c == 13 || c == 27;
}

// Returns true when some character lacked a key, which tells the caller that the keymap has to be
// uploaded again. It may still leave characters without one when the keys run out;
// WaylandKeyboard::charKey places those later.
bool KeymapLayout::place(std::u32string_view chars) {
    // The characters that need a key of their own: the key types the lower case with its
    // upper case on Shift, as a keyboard does.
    std::vector<Slot> needed;
    for (char32_t c : chars) {
        // Control characters have fixed keys, and a character placed by an earlier text keeps the
        // key it has.
        if (c < 32 || !Typeable(c) || placed_.contains(c)) continue;
        const xkb_keysym_t sym = xkb_utf32_to_keysym(c);
        if (sym == XKB_KEY_NoSymbol) continue;
        Slot s{c, 0, 0};
        const char32_t lower = xkb_keysym_to_utf32(xkb_keysym_to_lower(sym));
        const char32_t upper = xkb_keysym_to_utf32(xkb_keysym_to_upper(sym));
        // Both "a" and "A" give the slot {a, A}, so a text with both takes one key. A digit has no
        // other case and stays alone with shifted at 0.
        if (lower != 0 && upper != 0 && lower != upper) s = {lower, upper, 0};
        const bool already = std::any_of(needed.begin(), needed.end(),
                                         [&](const Slot& n) { return n.plain == s.plain; });
        if (!already) needed.push_back(s);
    }
    if (needed.empty()) return false;
    const auto inText = [&](char32_t c) {
        return c != 0 && chars.find(c) != std::u32string_view::npos;
    };
    // A free key first, so that a character keeps its key for the run while there is room: an
    // X11 program under XWayland reads a key with the keymap it has at that moment, which may be
    // a later one than the key was sent with. Only when none is free, the key placed longest ago
    // whose characters this text does not use.
    std::uint32_t code = kFirstCharCode;
    for (Slot s : needed) {
        // The search goes on from the last code, since those before it are taken by now.
        while (code <= kLastCode && slots_.contains(code))
            ++code;
        std::uint32_t at = code;
        if (at > kLastCode) {
            std::uint64_t oldest = 0;
            for (const auto& [c, slot] : slots_) {
                // This also protects the slots filled earlier in this loop, as each holds at least
                // one character of the text.
                if (inText(slot.plain) || inText(slot.shifted)) continue;
                // While at is past the last code no candidate has been found, so the first one is
                // taken whatever its age.
                if (at > kLastCode || slot.placedAt < oldest) {
                    at = c;
                    oldest = slot.placedAt;
                }
            }
            // The text itself uses every key, so the remaining characters wait.
            if (at > kLastCode) break;
            const Slot& gone = slots_[at];
            // slots_ and placed_ must agree: a character left in placed_ would be typed with the
            // key's new symbol.
            placed_.erase(gone.plain);
            if (gone.shifted != 0) placed_.erase(gone.shifted);
        }
        s.placedAt = ++placings_;
        slots_[at] = s;
        placed_[s.plain] = {at, false, false};
        if (s.shifted != 0) placed_[s.shifted] = {at, true, false};
    }
    return true;
}

bool KeymapLayout::charKey(char32_t c, KeyStroke& out) const {
    // The position in the table gives the code: Return is third, so 35 + 2 = 37. These keys are in
    // every keymap and need no place call.
    for (const ControlKey& k : kControlKeys) {
        if (k.c == c) {
            out = {static_cast<std::uint32_t>(kFirstControlCode + (&k - kControlKeys)), false,
                   false};
            return true;
        }
    }
    const auto it = placed_.find(c);
    if (it == placed_.end()) return false;
    out = it->second;
    return true;
}

bool KeymapLayout::NamedKey(Key k, std::uint32_t& code) {
    const int i = static_cast<int>(k);
    if (i < 0 || i >= static_cast<int>(kNamedCount)) return false;
    code = kFirstNamedCode + static_cast<std::uint32_t>(i);
    return true;
}

// Writes the layout as keymap source, then has libxkbcommon compile it and write it out again. An
// empty result means that a step failed.
std::string KeymapLayout::keymapText() const {
    std::string keycodes = "xkb_keycodes \"brenvik\" {\n  minimum = 8;\n  maximum = 255;\n";
    std::string symbols = "xkb_symbols \"brenvik\" {\n";
    const auto key = [&](std::uint32_t code, const std::string& syms) {
        const std::string name = "<I" + std::to_string(code) + ">";
        keycodes += "  " + name + " = " + std::to_string(code) + ";\n";
        symbols += "  key " + name + " { [ " + syms + " ] };\n";
    };
    // The fixed keys have the same codes in every keymap, so a modifier held across an upload is
    // still the same key afterwards.
    for (std::uint32_t i = 0; i < kNamedCount; ++i)
        key(kFirstNamedCode + i, kNamedSyms[i]);
    for (std::uint32_t i = 0; i < 4; ++i)
        key(kFirstControlCode + i, kControlKeys[i].sym);
    std::vector<std::uint32_t> codes;
    for (const auto& [code, slot] : slots_)
        codes.push_back(code);
    // With the codes sorted, the text does not depend on the order in which slots_ yields them.
    std::sort(codes.begin(), codes.end());
    for (std::uint32_t code : codes) {
        const Slot& s = slots_.at(code);
        // A slot {a, A} on code 50 becomes "key <I50> { [ a, A ] };", with the second symbol
        // reached by Shift.
        std::string syms = SymName(s.plain);
        if (s.shifted != 0) syms += ", " + SymName(s.shifted);
        key(code, syms);
    }
    // Ties the modifier keys to real modifiers, so that a pressed key shows up in the masks
    // sendModifiers reads.
    const auto modifier = [&](const char* mod, std::uint32_t code) {
        symbols += std::string("  modifier_map ") + mod + " { <I" + std::to_string(code) + "> };\n";
    };
    modifier("Shift", kShiftCode);
    modifier("Control", kControlCode);
    modifier("Mod1", kAltCode);
    modifier("Mod5", kAltGrCode);
    keycodes += "};\n";
    symbols += "};\n";
    const std::string text = "xkb_keymap {\n" + keycodes +
                             "xkb_types \"brenvik\" { include \"complete\" };\n"
                             "xkb_compat \"brenvik\" { include \"complete\" };\n" +
                             symbols + "};\n";

    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), xkb_context_unref);
    if (!context) return {};
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap(
        xkb_keymap_new_from_string(context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    if (!keymap) return {};
    // The compiled form has its includes resolved, so the receiver doesn't need the "complete"
    // files. The string is the caller's to free.
    char* written = xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
    if (written == nullptr) return {};
    std::string result(written);
    std::free(written);
    return result;
}

WaylandKeyboard::WaylandKeyboard(WaylandConnection& c) : c_(c) {
    // Without a manager or a seat no keyboard is created, and begin, flush and end return at once.
    if (c.keyboardManager() == nullptr || c.seat() == nullptr) return;
    keyboard_ =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(c.keyboardManager(), c.seat());
    ready_ = upload();
}

WaylandKeyboard::~WaylandKeyboard() {
    if (keyboard_ != nullptr) {
        // Held keys are released while the keyboard still exists, and the roundtrip waits until
        // the compositor has handled both the releases and the destruction.
        releasePressed();
        zwp_virtual_keyboard_v1_destroy(keyboard_);
        c_.roundtrip();
    }
    if (state_ != nullptr) xkb_state_unref(state_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    if (context_ != nullptr) xkb_context_unref(context_);
}

// Sends the three modifier masks and the layout when they differ from those last sent, or
// regardless when always is set. Pressing a letter leaves all four alone and sends nothing more;
// pressing Shift changes the depressed mask.
void WaylandKeyboard::sendModifiers(bool always) {
    if (state_ == nullptr) return;
    const std::uint32_t now[4] = {xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                                  xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                                  xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                                  xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE)};
    if (!always && std::equal(now, now + 4, modifiers_)) return;
    std::copy(now, now + 4, modifiers_);
    zwp_virtual_keyboard_v1_modifiers(keyboard_, now[0], now[1], now[2], now[3]);
}

bool WaylandKeyboard::upload() {
    const std::string text = layout_.keymapText();
    if (text.empty()) return false;
    const int fd = memfd_create("brenvik-keymap", MFD_CLOEXEC);
    if (fd < 0) return false;
    // The terminating zero is part of the size: 1000 characters make 1001 bytes.
    const std::size_t size = text.size() + 1;
    bool written = ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (written) {
        void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        written = map != MAP_FAILED;
        if (written) {
            std::memcpy(map, text.c_str(), size);
            munmap(map, size);
        }
    }
    if (written) {
        zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(size));
    }
    // The descriptor can go now because libwayland duplicates it when the request is queued.
    close(fd);
    if (!written) return false;
    // The state the modifiers are worked out in, with the keys held down now (the modifiers keep
    // their keys in every keymap).
    if (context_ == nullptr) context_ = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (context_ == nullptr) return false;
    xkb_keymap* keymap = xkb_keymap_new_from_string(
        context_, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) return false;
    // The old state and keymap are dropped only once the new keymap has compiled.
    if (state_ != nullptr) xkb_state_unref(state_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = xkb_state_new(keymap_);
    for (std::uint32_t code : pressed_)
        xkb_state_update_key(state_, code, XKB_KEY_DOWN);
    // The compositor makes a keyboard the seat's own at its first event: the modifiers, sent
    // now, do so before any key, and the roundtrip waits until it has been handled, so that the
    // focused client has the keymap before the first key arrives.
    sendModifiers(true);
    uploaded_ = true;
    return c_.roundtrip();
}

void WaylandKeyboard::begin(std::u32string_view chars) {
    if (keyboard_ == nullptr) return;
    // The text is kept so that charKey can place what is left of it if the keys run out.
    text_ = chars;
    cursor_ = 0;
    if (layout_.place(chars) || !uploaded_) ready_ = upload();
}

bool WaylandKeyboard::charKey(char32_t c, KeyStroke& out) {
    if (!usable()) return false;
    // The cursor stops on the character, not after it, so the text from there on still includes
    // it. With "abc", asking for "c" moves it to 2 and the rest is "c". A character not found
    // ahead leaves the cursor alone and is placed by itself.
    const std::size_t at = text_.find(c, cursor_);
    if (at != std::u32string::npos) cursor_ = at;
    if (layout_.charKey(c, out)) return true;
    if (!KeymapLayout::Typeable(c)) return false;
    // The keymap had no room for all of the text: the keys of the rest of it now. The keys
    // sent so far arrive with the keymap they were sent for: the compositor handles the
    // requests in order.
    flush();
    std::u32string rest = at != std::u32string::npos ? text_.substr(at) : std::u32string(1, c);
    layout_.place(rest);
    ready_ = upload();
    // False when the upload failed or c still got no key, for example because it has no keysym.
    return ready_ && layout_.charKey(c, out);
}

bool WaylandKeyboard::namedKey(Key k, std::uint32_t& code) const {
    return usable() && KeymapLayout::NamedKey(k, code);
}

void WaylandKeyboard::send(std::uint32_t code, bool down) {
    // A code below 8 would wrap around in the subtraction below.
    if (!usable() || code < kEvdevOffset) return;
    if (!uploaded_ && !(ready_ = upload())) return;
    // Return, code 37 in the keymap, goes out as 29.
    zwp_virtual_keyboard_v1_key(
        keyboard_, NowMs(), code - kEvdevOffset,
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    const auto it = std::find(pressed_.begin(), pressed_.end(), code);
    // A code is listed once however often it is pressed, so one release clears it.
    if (down && it == pressed_.end()) pressed_.push_back(code);
    if (!down && it != pressed_.end()) pressed_.erase(it);
    // The state takes in the key first, so that the modifiers sent next include its effect.
    if (state_ != nullptr) xkb_state_update_key(state_, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    sendModifiers(false);
}

void WaylandKeyboard::flush() {
    if (keyboard_ != nullptr) c_.flush();
}

void WaylandKeyboard::releasePressed() {
    // An unusable keyboard makes send return without removing the code, and the loop below would
    // not end.
    if (!usable()) pressed_.clear();
    // The last key pressed goes up first, so a modifier pressed before a character outlasts it.
    while (!pressed_.empty())
        send(pressed_.back(), false);
}

// Layout and keymap stay in place: a next begin whose characters all have keys needs no upload.
void WaylandKeyboard::end() {
    if (keyboard_ == nullptr) return;
    releasePressed();
    // The keys are in the compositor's hands before the script goes on.
    c_.roundtrip();
}

}  // namespace brenvik::platform::wayland
