// The keymap of the Wayland keyboard: every character of a text on a key of its own, and the
// keymap xkbcommon writes types each of them, read back through xkbcommon's own state.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/wayland/wayland_keyboard.h"

namespace brenvik::platform::wayland {
namespace {

struct Keymap {
    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context{
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), xkb_context_unref};
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap{nullptr, xkb_keymap_unref};

    explicit Keymap(const std::string& text) {
        keymap.reset(xkb_keymap_new_from_string(
            context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }

    // The character that the keystroke types in this keymap.
    char32_t typed(const KeyStroke& k) const {
        std::unique_ptr<xkb_state, void (*)(xkb_state*)> state(xkb_state_new(keymap.get()),
                                                               xkb_state_unref);
        std::uint32_t shift = 0;
        KeymapLayout::NamedKey(Key::kShift, shift);
        if (k.shift) xkb_state_update_key(state.get(), shift, XKB_KEY_DOWN);
        return xkb_state_key_get_utf32(state.get(), k.code);
    }
};

TEST(WaylandKeymap, EveryCharacterOfTheTextIsTyped) {
    const std::u32string text = U"Grüße Ça déjà € Ελληνικά Привет 日本語 😀👍 ~{}|#$\t\r";
    KeymapLayout layout;
    EXPECT_TRUE(layout.place(text));
    const std::string written = layout.keymapText();
    ASSERT_FALSE(written.empty());
    const Keymap keymap(written);
    ASSERT_NE(keymap.keymap, nullptr);
    for (char32_t c : text) {
        KeyStroke k;
        ASSERT_TRUE(layout.charKey(c, k)) << static_cast<std::uint32_t>(c);
        EXPECT_FALSE(k.altGr);
        EXPECT_EQ(keymap.typed(k), c) << static_cast<std::uint32_t>(c);
    }
    // Upper and lower case share a key, the upper one with Shift.
    KeyStroke lower, upper;
    ASSERT_TRUE(layout.charKey(U'ß', lower));
    ASSERT_TRUE(layout.charKey(U'Ç', upper));
    EXPECT_TRUE(upper.shift);
    EXPECT_FALSE(lower.shift);
    KeyStroke c;
    EXPECT_TRUE(layout.charKey(U'ç', c));
    EXPECT_EQ(c.code, upper.code);
    // Nothing new: the keymap stays as it is.
    EXPECT_FALSE(layout.place(U"Grüße"));
}

TEST(WaylandKeymap, NamedKeysAndModifiers) {
    const KeymapLayout layout;
    const Keymap keymap(layout.keymapText());
    ASSERT_NE(keymap.keymap, nullptr);
    const struct {
        Key key;
        xkb_keysym_t sym;
    } cases[] = {{Key::kF1, XKB_KEY_F1},
                 {Key::kF12, XKB_KEY_F12},
                 {Key::kHome, XKB_KEY_Home},
                 {Key::kPageDown, XKB_KEY_Next},
                 {Key::kDelete, XKB_KEY_Delete},
                 {Key::kShift, XKB_KEY_Shift_L},
                 {Key::kControl, XKB_KEY_Control_L},
                 {Key::kAlt, XKB_KEY_Alt_L},
                 {Key::kAltGr, XKB_KEY_ISO_Level3_Shift}};
    std::unique_ptr<xkb_state, void (*)(xkb_state*)> state(xkb_state_new(keymap.keymap.get()),
                                                           xkb_state_unref);
    for (const auto& c : cases) {
        std::uint32_t code = 0;
        ASSERT_TRUE(KeymapLayout::NamedKey(c.key, code));
        EXPECT_EQ(xkb_state_key_get_one_sym(state.get(), code), c.sym);
    }
    // The modifier keys set their modifiers.
    const struct {
        Key key;
        const char* modifier;
    } modifiers[] = {{Key::kShift, XKB_MOD_NAME_SHIFT},
                     {Key::kControl, XKB_MOD_NAME_CTRL},
                     {Key::kAlt, XKB_MOD_NAME_ALT}};
    for (const auto& m : modifiers) {
        std::uint32_t code = 0;
        KeymapLayout::NamedKey(m.key, code);
        xkb_state_update_key(state.get(), code, XKB_KEY_DOWN);
        EXPECT_EQ(xkb_state_mod_name_is_active(state.get(), m.modifier, XKB_STATE_MODS_DEPRESSED),
                  1)
            << m.modifier;
        xkb_state_update_key(state.get(), code, XKB_KEY_UP);
    }
}

TEST(WaylandKeymap, KeysRunOutAndMakeRoom) {
    // More characters than keys: the first get one, the rest none until a text needs them.
    std::u32string many;
    for (char32_t c = 0x4e00; c < 0x4e00 + 300; ++c)
        many.push_back(c);
    KeymapLayout layout;
    layout.place(many);
    const std::size_t room = KeymapLayout::kLastCode - KeymapLayout::kFirstCharCode + 1;
    KeyStroke k;
    EXPECT_TRUE(layout.charKey(many[room - 1], k));
    EXPECT_FALSE(layout.charKey(many[room], k));
    // A later text gets its characters, those of the earlier keys it uses keeping their keys.
    KeyStroke kept;
    ASSERT_TRUE(layout.charKey(many[5], kept));
    const std::u32string later = many.substr(room, 20) + many[5];
    EXPECT_TRUE(layout.place(later));
    for (char32_t c : later)
        EXPECT_TRUE(layout.charKey(c, k)) << static_cast<std::uint32_t>(c);
    layout.charKey(many[5], k);
    EXPECT_EQ(k.code, kept.code);
    const Keymap keymap(layout.keymapText());
    ASSERT_NE(keymap.keymap, nullptr);
    for (char32_t c : later) {
        layout.charKey(c, k);
        EXPECT_EQ(keymap.typed(k), c);
    }
}

TEST(WaylandKeymap, CharactersKeepTheirKeysWhileThereIsRoom) {
    // Texts one after the other, each of characters of its own: while keys are free no key
    // changes its character, and when they run out the ones placed longest ago are given anew.
    KeymapLayout layout;
    std::unordered_map<std::uint32_t, char32_t> typedBy;
    const std::size_t room = KeymapLayout::kLastCode - KeymapLayout::kFirstCharCode + 1;
    for (char32_t c = 0x4e00; c < 0x4e00 + room; ++c) {
        ASSERT_TRUE(layout.place(std::u32string(1, c)));
        KeyStroke k;
        ASSERT_TRUE(layout.charKey(c, k));
        EXPECT_FALSE(typedBy.contains(k.code)) << "key " << k.code << " given again";
        typedBy[k.code] = c;
    }
    KeyStroke first;
    ASSERT_TRUE(layout.charKey(0x4e00, first));
    ASSERT_TRUE(layout.place(U"\u5000"));
    KeyStroke k;
    ASSERT_TRUE(layout.charKey(0x5000, k));
    EXPECT_EQ(k.code, first.code);
    EXPECT_FALSE(layout.charKey(0x4e00, k));
    EXPECT_TRUE(layout.charKey(0x4e01, k));
}

TEST(WaylandKeymap, WhatNoKeyTypes) {
    KeymapLayout layout;
    layout.place(U"a\x01\x7f\n");
    KeyStroke k;
    for (char32_t c : {U'\x01', U'\x7f', U'\n', char32_t{0xd800}, char32_t{0x110000}})
        EXPECT_FALSE(layout.charKey(c, k)) << static_cast<std::uint32_t>(c);
    EXPECT_TRUE(layout.charKey(U'a', k));
}

}  // namespace
}  // namespace brenvik::platform::wayland
