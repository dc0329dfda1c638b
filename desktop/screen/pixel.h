// The colours of the screen: @PIXEL.
#pragma once

#include "engine/text.h"

namespace brenvik::engine {
class Engine;
}

namespace brenvik::desktop {

// @PIXEL(top, left).
engine::Text FnPixel(engine::Engine& e);

void InstallScreen(engine::Engine& e);

}  // namespace brenvik::desktop
