// The accessibility tree through libatspi as a module (see platform/linux/module_entries.h).
#include "platform/atspi/atspi_accessibility.h"
#include "platform/linux/module_entries.h"

extern "C" __attribute__((visibility("default"))) brenvik::platform::Accessibility*
BRENVIK_ACCESSIBILITY_MODULE_ENTRY() {
    return new brenvik::platform::AtspiAccessibility;
}
