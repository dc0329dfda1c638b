// Sound through libcanberra as a module (see platform/linux/module_entries.h).
#include "platform/canberra/canberra_sound.h"
#include "platform/linux/module_entries.h"

extern "C" __attribute__((visibility("default"))) brenvik::platform::Sound*
BRENVIK_SOUND_MODULE_ENTRY() {
    return new brenvik::platform::CanberraSound;
}
