// The colours of the screen's pixels.
#pragma once

#include <cstdint>
#include <functional>

namespace brenvik::platform {

class ScreenPixels {
  public:
    virtual ~ScreenPixels() = default;
    // The colour of the pixel left pixels from the screen's left edge and top from its top, in
    // the units of window positions, as 0xRRGGBB; false off the screen or without a display.
    virtual bool pixel(int left, int top, std::uint32_t& rgb) = 0;
    // From now until stopWatching(), calls changed on the interpreter's thread whenever the
    // screen's pixels may have changed; false when they cannot be watched.
    virtual bool watch(std::function<void()> changed) = 0;
    virtual void stopWatching() = 0;
};

}  // namespace brenvik::platform
