// The kinds of control of AT-SPI in the words of platform::ControlRole.
#pragma once

#include <atspi/atspi.h>

#include "platform/accessibility.h"

namespace brenvik::platform {

ControlRole RoleOf(AtspiRole role);

}  // namespace brenvik::platform
