// A screen for tests: pixels the test paints, and a watch the test wakes.
#pragma once

#include <map>
#include <utility>

#include "platform/screen_pixels.h"

namespace brenvik::platform {

class FakeScreenPixels final : public ScreenPixels {
  public:
    int width = 1024;
    int height = 768;
    std::uint32_t background = 0x000000;
    std::map<std::pair<int, int>, std::uint32_t> painted;  // (left, top) -> 0xRRGGBB

    bool pixel(int left, int top, std::uint32_t& rgb) override {
        if (left < 0 || top < 0 || left >= width || top >= height) return false;
        const auto it = painted.find({left, top});
        rgb = it != painted.end() ? it->second : background;
        return true;
    }
    bool watch(std::function<void()> changed) override {
        changed_ = std::move(changed);
        return true;
    }
    void stopWatching() override { changed_ = nullptr; }

    bool watching() const { return static_cast<bool>(changed_); }
    // Paints a pixel and tells whoever watches.
    void paint(int left, int top, std::uint32_t rgb) {
        painted[{left, top}] = rgb;
        const std::function<void()> changed = changed_;
        if (changed) changed();
    }

  private:
    std::function<void()> changed_;
};

}  // namespace brenvik::platform
