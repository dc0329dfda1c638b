// A sound service for tests: records what was played and how, and plays or fails on demand.
#pragma once

#include <string>
#include <vector>

#include "platform/sound.h"

namespace brenvik::platform {

class FakeSound final : public Sound {
  public:
    struct Played {
        std::string name;
        bool wait;
    };

    bool play(const std::string& name, bool wait) override {
        played.push_back({name, wait});
        return available && !name.empty();
    }
    bool beep() override {
        ++beeps;
        return available;
    }

    // One line per sound: "wait NAME" or "async NAME".
    static std::string Describe(const Played& p) { return (p.wait ? "wait " : "async ") + p.name; }

    std::vector<Played> played;
    int beeps = 0;
    bool available = true;  // false: no sound device
};

}  // namespace brenvik::platform
