// Which key of KWin's layout types a character, for KWin's fake input: the key (in the kernel's
// numbering) and the Shift and AltGr it needs, read from keymaps xkbcommon compiles from layout
// names, and read back through xkbcommon's own state of the same keymap, pressing Shift (the
// left one, 42) and AltGr (the right Alt, 100) as KWin would.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

#include "platform/wayland/fake_input_keys.h"

namespace brenvik::platform::wayland {
namespace {

constexpr std::uint32_t kEvdevOffset = 8;

struct Layout {
    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context{
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), xkb_context_unref};
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap{nullptr, xkb_keymap_unref};
    std::unordered_map<char32_t, KeyStroke> keys;

    explicit Layout(const char* name) {
        const xkb_rule_names names{"evdev", "pc105", name, "", ""};
        keymap.reset(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (keymap) keys = CharKeys(keymap.get());
    }

    char32_t typed(const KeyStroke& k) const {
        std::unique_ptr<xkb_state, void (*)(xkb_state*)> state(xkb_state_new(keymap.get()),
                                                               xkb_state_unref);
        if (k.shift) xkb_state_update_key(state.get(), 42 + kEvdevOffset, XKB_KEY_DOWN);
        if (k.altGr) xkb_state_update_key(state.get(), 100 + kEvdevOffset, XKB_KEY_DOWN);
        return xkb_state_key_get_utf32(state.get(), k.code + kEvdevOffset);
    }
};

TEST(FakeInputKeys, EveryCharacterOnTheKeyOfItsLayout) {
    const struct {
        const char* layout;
        char32_t c;
        bool shift;
        bool altGr;
    } cases[] = {
        {"us", U'a', false, false},  {"us", U'A', true, false},  {"us", U'1', false, false},
        {"us", U'!', true, false},   {"us", U' ', false, false}, {"us", U'\r', false, false},
        {"us", U'\t', false, false}, {"us", U'~', true, false},  {"us", U'5', false, false},
        {"de", U'z', false, false},  {"de", U'y', false, false}, {"de", U'ü', false, false},
        {"de", U'Ü', true, false},   {"de", U'@', false, true},  {"de", U'{', false, true},
        {"de", U'µ', false, true},   {"fr", U'é', false, false}, {"fr", U'1', true, false},
    };
    for (const auto& c : cases) {
        const Layout layout(c.layout);
        ASSERT_NE(layout.keymap, nullptr) << c.layout;
        const auto it = layout.keys.find(c.c);
        ASSERT_NE(it, layout.keys.end()) << c.layout << " U+" << std::hex << std::uint32_t(c.c);
        EXPECT_EQ(layout.typed(it->second), c.c)
            << c.layout << " U+" << std::hex << std::uint32_t(c.c);
        EXPECT_EQ(it->second.shift, c.shift) << c.layout << " U+" << std::hex << std::uint32_t(c.c);
        EXPECT_EQ(it->second.altGr, c.altGr) << c.layout << " U+" << std::hex << std::uint32_t(c.c);
    }
}

TEST(FakeInputKeys, EveryKeyFoundTypesItsCharacter) {
    for (const char* name : {"us", "de", "fr", "ru"}) {
        const Layout layout(name);
        ASSERT_GT(layout.keys.size(), 90u) << name;
        for (const auto& [c, k] : layout.keys)
            EXPECT_EQ(layout.typed(k), c) << name << " U+" << std::hex << std::uint32_t(c);
    }
}

TEST(FakeInputKeys, ACharacterNoKeyTypesHasNone) {
    const Layout us("us");
    for (char32_t c : {U'ü', U'日', U'😀', U'Ω'})
        EXPECT_FALSE(us.keys.contains(c)) << std::uint32_t(c);
}

}  // namespace
}  // namespace brenvik::platform::wayland
