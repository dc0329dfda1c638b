// The screen's figures as Qt reports them, for the program with a toolkit (veltra).
#pragma once

#include "platform/system_info.h"

namespace brenvik::platform {

class QtDisplayMetrics final : public DisplayMetrics {
  public:
    // The primary screen's size in pixels and its logical pixels per inch; zero without one.
    ScreenFigures screen() override;
    // On X11 the protocol's version, 11.0 (every X server speaks it); 0.0 on any other
    // platform of Qt's.
    Version windowSystemVersion() override;
};

}  // namespace brenvik::platform
