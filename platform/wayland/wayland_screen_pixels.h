// The screen's pixels on Wayland compositors built on wlroots, through
// zwlr_screencopy_manager_v1: one pixel is a copy of a one-by-one region of its output into a
// shared-memory buffer. The screen is watched through whole-output copies that the compositor
// makes only when the output was repainted (copy_with_damage), on a second connection whose socket
// the interpreter's event loop watches: no looking at intervals.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/readable_watch.h"
#include "platform/screen_pixels.h"

struct wl_output;
struct zwlr_screencopy_frame_v1;

namespace brenvik::platform::wayland {

class WaylandConnection;

// A copy of a region of an output in a buffer of shared memory, and how it ended.
struct ScreenCopy;

class WaylandScreenPixels final : public ScreenPixels {
  public:
    explicit WaylandScreenPixels(ReadableWatch& loop);
    ~WaylandScreenPixels() override;
    WaylandScreenPixels(const WaylandScreenPixels&) = delete;
    WaylandScreenPixels& operator=(const WaylandScreenPixels&) = delete;

    bool pixel(int left, int top, std::uint32_t& rgb) override;
    bool watch(std::function<void()> changed) override;
    void stopWatching() override;

    // Whether the compositor offers screen copies (connecting at the first call).
    bool available();

  private:
    WaylandConnection* connection();
    void readable();
    // Starts, for every output not watched yet or whose last copy ended, a copy that the
    // compositor makes at its next repaint.
    void armWatches();

    ReadableWatch& loop_;
    std::unique_ptr<WaylandConnection> c_;        // the single pixels' copies
    std::unique_ptr<WaylandConnection> watcher_;  // the repaints' copies, while watching
    bool tried_ = false;
    int fd_ = -1;
    std::function<void()> changed_;
    std::vector<std::unique_ptr<ScreenCopy>> watches_;  // one per output while watching
};

}  // namespace brenvik::platform::wayland
