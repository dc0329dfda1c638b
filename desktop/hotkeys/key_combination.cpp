// Key combinations as users write them: "Ctrl+Alt+T", "Shift+F5", "Ctrl++".
#include <array>
#include <string_view>

#include "desktop/hotkeys/hotkeys.h"
#include "engine/text.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {
namespace {

using platform::Key;
using platform::KeyCombination;

struct NamedKey {
    std::u32string_view name;
    Key key;
};

// The names of @KEY for the keys that are not characters, and F1..F12.
constexpr std::array<NamedKey, 10> kNamedKeys = {{
    {U"HOME", Key::kHome},
    {U"END", Key::kEnd},
    {U"UP", Key::kUp},
    {U"DOWN", Key::kDown},
    {U"LEFT", Key::kLeft},
    {U"RIGHT", Key::kRight},
    {U"PGUP", Key::kPageUp},
    {U"PGDN", Key::kPageDown},
    {U"INS", Key::kInsert},
    {U"DEL", Key::kDelete},
}};

std::u32string Upper(std::u32string_view s) {
    std::u32string u(s);
    for (char32_t& c : u)
        c = engine::UpperChar(c);
    return u;
}

std::u32string_view Trimmed(std::u32string_view s) {
    while (!s.empty() && s.front() == engine::kBlank)
        s.remove_prefix(1);
    while (!s.empty() && s.back() == engine::kBlank)
        s.remove_suffix(1);
    return s;
}

// The modifier a part names; false when it names none.
bool Modifier(std::u32string_view part, KeyCombination& k) {
    const std::u32string u = Upper(part);
    if (u == U"CTRL" || u == U"CONTROL") return k.ctrl = true;
    if (u == U"ALT") return k.alt = true;
    if (u == U"SHIFT") return k.shift = true;
    if (u == U"WIN" || u == U"SUPER") return k.super = true;
    return false;
}

// The key a part names: a character, or a key name.
bool KeyOf(std::u32string_view part, KeyCombination& k) {
    if (part.size() == 1) {
        const char32_t c = part[0];
        if (c <= U' ' || (c >= 0x7F && c < 0xA0)) return false;
        // Letters are keys, whatever their case: the key of T types t.
        k.character = (c >= U'A' && c <= U'Z') ? c + 32 : c;
        return true;
    }
    const std::u32string u = Upper(part);
    if (u.size() >= 2 && u.size() <= 3 && u[0] == U'F') {
        int n = 0;
        for (std::size_t i = 1; i < u.size(); ++i) {
            if (u[i] < U'0' || u[i] > U'9') return false;
            n = n * 10 + static_cast<int>(u[i] - U'0');
        }
        if (n < 1 || n > 12 || u[1] == U'0') return false;
        k.named = true;
        k.key = static_cast<Key>(static_cast<int>(Key::kF1) + n - 1);
        return true;
    }
    for (const NamedKey& n : kNamedKeys) {
        if (u == n.name) {
            k.named = true;
            k.key = n.key;
            return true;
        }
    }
    return false;
}

}  // namespace

bool ParseKeyCombination(std::u32string_view text, KeyCombination& out) {
    KeyCombination k;
    text = Trimmed(text);
    if (text.empty()) return false;
    // The key is what follows the last "+", or "+" itself when the text ends in "++".
    std::u32string_view key;
    std::u32string_view modifiers;
    if (text.size() >= 2 && text.substr(text.size() - 2) == U"++") {
        key = U"+";
        modifiers = text.substr(0, text.size() - 2);
    } else if (const std::size_t plus = text.rfind(U'+'); plus != std::u32string_view::npos) {
        key = Trimmed(text.substr(plus + 1));
        modifiers = text.substr(0, plus);
    } else {
        key = text;
    }
    if (!modifiers.empty() || key.size() != text.size()) {
        while (true) {
            const std::size_t plus = modifiers.find(U'+');
            if (!Modifier(Trimmed(modifiers.substr(0, plus)), k)) return false;
            if (plus == std::u32string_view::npos) break;
            modifiers.remove_prefix(plus + 1);
        }
    }
    if (!KeyOf(key, k)) return false;
    out = k;
    return true;
}

std::string CombinationText(const KeyCombination& keys) {
    std::string t;
    if (keys.ctrl) t += "Ctrl+";
    if (keys.alt) t += "Alt+";
    if (keys.shift) t += "Shift+";
    if (keys.super) t += "Win+";
    if (keys.named) {
        const int k = static_cast<int>(keys.key);
        if (k <= static_cast<int>(Key::kF12)) {
            t += 'F';
            t += std::to_string(k - static_cast<int>(Key::kF1) + 1);
        } else {
            for (const NamedKey& n : kNamedKeys) {
                if (n.key == keys.key) t += engine::EncodeUtf8(n.name);
            }
        }
    } else {
        const char32_t c =
            keys.character >= U'a' && keys.character <= U'z' ? keys.character - 32 : keys.character;
        t += engine::EncodeUtf8(std::u32string_view(&c, 1));
    }
    return t;
}

bool ReservedCombination(const KeyCombination& keys) {
    return keys.ctrl && keys.alt && keys.named &&
           static_cast<int>(keys.key) <= static_cast<int>(Key::kF12);
}

}  // namespace brenvik::desktop
