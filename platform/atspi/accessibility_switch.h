// The session's accessibility switch: org.a11y.Status.IsEnabled of org.a11y.Bus on the session
// bus. Qt programs publish their controls only while it is on (or when started with
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1); GTK programs always do.
#pragma once

#include <string>

namespace brenvik::platform {

enum class SwitchOutcome {
    kWasOn,
    kTurnedOn,
    kUnavailable,  // no session bus, or nothing there answers for org.a11y.Bus
};

// Reads the switch and turns it on when it is off, each call bounded by timeoutMs.
SwitchOutcome TurnAccessibilityOn(int timeoutMs);

// The address of the session's accessibility bus (org.a11y.Bus GetAddress); false when none
// answers within timeoutMs.
bool AccessibilityBusAddress(int timeoutMs, std::string& address);

}  // namespace brenvik::platform
