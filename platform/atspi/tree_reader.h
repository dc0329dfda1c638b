// Reads the whole tree below a top-level window with many calls on the bus at once, instead of
// one call after another: a tree of thousands of controls then costs about as long as its
// program takes to answer them, not thousands of round trips.
#pragma once

#include <atspi/atspi.h>

#include <vector>

#include "platform/accessibility.h"
#include "platform/atspi/deadline.h"

namespace brenvik::platform {

// The controls below frame in tree order, and for each the indices that lead to it from the
// frame (its index among the frame's children, then among its parent's, ...). False when the
// program did not answer before the deadline, or answered with an error.
bool ReadTree(AtspiAccessible* frame, const Deadline& deadline, std::vector<ControlNode>& nodes,
              std::vector<std::vector<int>>& paths);

}  // namespace brenvik::platform
