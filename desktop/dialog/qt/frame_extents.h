// The frame the window manager puts around a top-level window, learnt before the window is
// shown (_NET_REQUEST_FRAME_EXTENTS), so that a window can be given an outer size.
#pragma once

#include <cstdint>

namespace brenvik::desktop::qt {

struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Asks the window manager of $DISPLAY for the frame it will give the X window (one not mapped
// yet), or, for window 0, an ordinary window with a caption bar. Waits for the answer within a
// bound of a few seconds; false when there is no display, no manager that answers such requests,
// or no answer.
bool AskFrameExtents(std::uint32_t window, FrameExtents& out);

}  // namespace brenvik::desktop::qt
