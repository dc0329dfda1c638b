// The 35 variable slots: %1..%9 and %A..%Z (%a..%z name the same slots).
#pragma once

#include <array>
#include <bitset>

#include "engine/text.h"

namespace brenvik::engine {

inline constexpr int kVarCount = 35;

// Slot 1..35 named by the character after a "%", or 0 when it names no variable ("0" included).
constexpr int VarSlot(char32_t c) {
    if (c >= U'1' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A') + 10;
    if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a') + 10;
    return 0;
}

// The name of slot 1..35 as the user writes it after the "%": "1".."9", "A".."Z" (the watch
// window's rows).
constexpr char32_t VarName(int slot) {
    return slot <= 9 ? U'0' + static_cast<char32_t>(slot) : U'A' + static_cast<char32_t>(slot - 10);
}

// Each slot is unset or holds a text (possibly empty); both substitute as nothing, but only set
// slots are listed by the watch window.
class Vars {
  public:
    bool isSet(int slot) const { return set_[static_cast<std::size_t>(slot - 1)]; }
    const Text& get(int slot) const { return texts_[static_cast<std::size_t>(slot - 1)]; }
    void assign(int slot, const Text& value) {
        texts_[static_cast<std::size_t>(slot - 1)] = value;
        set_[static_cast<std::size_t>(slot - 1)] = true;
    }
    // Makes the slot set and returns its text for the caller to fill.
    Text& assignInPlace(int slot) {
        set_[static_cast<std::size_t>(slot - 1)] = true;
        return texts_[static_cast<std::size_t>(slot - 1)];
    }
    void unset(int slot) {
        texts_[static_cast<std::size_t>(slot - 1)].clear();
        set_[static_cast<std::size_t>(slot - 1)] = false;
    }
    void clearAll() {
        for (auto& t : texts_)
            t.clear();
        set_.reset();
    }

  private:
    std::array<Text, kVarCount> texts_;
    std::bitset<kVarCount> set_;
};

}  // namespace brenvik::engine
