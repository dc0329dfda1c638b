// The ICU collation as a module (see platform/linux/module_entries.h).
#include "platform/icu/icu_collation.h"
#include "platform/linux/module_entries.h"

extern "C" __attribute__((visibility("default"))) brenvik::platform::Collation*
BRENVIK_COLLATION_MODULE_ENTRY() {
    return new brenvik::platform::IcuCollation;
}
