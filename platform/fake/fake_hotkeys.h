// Global hotkeys for tests: records what is held, answers grabs as told, presses on request.
#pragma once

#include <map>
#include <vector>

#include "platform/hotkeys.h"

namespace brenvik::platform {

class FakeHotkeys final : public Hotkeys {
  public:
    // Combinations other programs hold.
    std::vector<KeyCombination> taken;
    bool route = true;  // false: a desktop without global hotkeys
    std::map<int, KeyCombination> held;

    HotkeyGrab grab(int id, const KeyCombination& keys) override {
        held.erase(id);
        if (!route) return HotkeyGrab::kNoRoute;
        for (const KeyCombination& k : taken) {
            if (k == keys) return HotkeyGrab::kTaken;
        }
        held[id] = keys;
        return HotkeyGrab::kHeld;
    }
    void release(int id) override { held.erase(id); }
    void setPressedHandler(std::function<void(int id)> pressed) override {
        pressed_ = std::move(pressed);
    }

    // The user presses keys: the hotkey that holds them, if any, is told.
    bool press(const KeyCombination& keys) {
        for (const auto& [id, k] : held) {
            if (k == keys) {
                if (pressed_) pressed_(id);
                return true;
            }
        }
        return false;
    }

  private:
    std::function<void(int)> pressed_;
};

}  // namespace brenvik::platform
