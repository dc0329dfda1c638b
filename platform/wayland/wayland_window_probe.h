// What the Window Spy learns on Wayland compositors built on wlroots: titles, application ids and
// the active window from the window list (zwlr_foreign_toplevel_manager_v1), processes and frames
// from sway's IPC where it runs. No Wayland client may know where the mouse is: the window "under
// the mouse" is the front-most window of another program, the one that was active last.
#pragma once

#include <memory>

#include "platform/window_probe.h"

namespace brenvik::platform::wayland {

class WaylandConnection;
class SwayIpc;

class WaylandWindowProbe final : public WindowProbe {
  public:
    WaylandWindowProbe();
    ~WaylandWindowProbe() override;
    WaylandWindowProbe(const WaylandWindowProbe&) = delete;
    WaylandWindowProbe& operator=(const WaylandWindowProbe&) = delete;

    bool pointer(int& left, int& top) override;
    WindowId underPointer() override;
    WindowId active() override;
    bool facts(WindowId w, WindowFacts& out) override;

  private:
    WaylandConnection* connection();

    std::unique_ptr<WaylandConnection> c_;
    std::unique_ptr<SwayIpc> sway_;
    bool tried_ = false;
};

}  // namespace brenvik::platform::wayland
