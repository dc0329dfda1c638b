// KWin's window list as a module (see platform/linux/module_entries.h).
#include "platform/linux/module_entries.h"
#include "platform/wayland/kwin/kwin_window_system.h"

extern "C" __attribute__((visibility("default"))) brenvik::platform::WindowSystem*
BRENVIK_KWIN_MODULE_ENTRY(const char* scriptName,
                          const std::function<void(const std::string&)>* missing) {
    return new brenvik::platform::kwin::KwinWindowSystem(scriptName, *missing);
}

extern "C" __attribute__((visibility("default"))) void BRENVIK_KWIN_PROBE_ENTRY(std::string* out) {
    *out = brenvik::platform::kwin::ProbeKwinScripting();
}
