// The screen's figures as the Wayland compositor reports its outputs, for programs without a
// toolkit (vlt).
//
// The compositor is contacted at the first question, on a connection of its own; without one
// every figure is zero and nothing is said.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/system_info.h"

namespace brenvik::platform::wayland {

class WaylandConnection;

// One output's place and size in logical pixels.
struct OutputRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The desktop's size: the rectangle that holds every output, in logical pixels; zero without one.
ScreenFigures DesktopFigures(const std::vector<OutputRect>& outputs);

class WaylandDisplayMetrics final : public DisplayMetrics {
  public:
    WaylandDisplayMetrics();
    ~WaylandDisplayMetrics() override;
    WaylandDisplayMetrics(const WaylandDisplayMetrics&) = delete;
    WaylandDisplayMetrics& operator=(const WaylandDisplayMetrics&) = delete;

    // The desktop's size over all outputs in logical pixels (as xdg_output lays them out, else
    // the modes divided by their scales), at 96 logical pixels per inch.
    ScreenFigures screen() override;
    // The version of the Wayland library the program runs with.
    Version windowSystemVersion() override;

  private:
    WaylandConnection* connection();

    std::mutex mutex_;
    bool tried_ = false;
    std::unique_ptr<WaylandConnection> c_;
};

}  // namespace brenvik::platform::wayland
