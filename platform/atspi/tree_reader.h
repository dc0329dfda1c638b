// Reads the whole tree below a top-level window with many calls on the bus at once, instead of
// one call after another: a tree of thousands of controls then costs about as long as its
// program takes to answer them, not thousands of round trips.
#pragma once

#include <atspi/atspi.h>

#include <dbus/dbus.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessibility.h"
#include "platform/atspi/deadline.h"

namespace brenvik::platform {

// A connection of its own to the accessibility bus at address, for ReadTree: the signals the
// programs send to libatspi's connection while a tree is read (thousands, for a program that has
// just made its controls) would otherwise queue up unread in front of every answer. Null when it
// cannot be opened.
DBusConnection* OpenReaderBus(const std::string& address);

// The controls below frame in tree order, and for each the indices that lead to it from the
// frame (its index among the frame's children, then among its parent's, ...), asked for on bus
// (libatspi's own connection to the frame's program when bus is null). False when the program
// did not answer before the deadline, or answered with an error.
// Only the controls whose names rolesOf accepts have their role asked for, when it is set.
bool ReadTree(DBusConnection* bus, AtspiAccessible* frame, const Deadline& deadline,
              const std::function<bool(std::string_view)>& rolesOf, std::vector<ControlNode>& nodes,
              std::vector<std::vector<int>>& paths);

}  // namespace brenvik::platform
