// The GNOME window system as a module (see platform/linux/module_entries.h).
#include "platform/gnome/gnome_window_system.h"
#include "platform/linux/module_entries.h"

extern "C" __attribute__((visibility("default"))) brenvik::platform::WindowSystem*
BRENVIK_GNOME_MODULE_ENTRY(const brenvik::platform::GnomeDriverSetup* setup) {
    return new brenvik::platform::gnome::GnomeWindowSystem(*setup);
}
