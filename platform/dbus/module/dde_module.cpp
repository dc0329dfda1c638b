// The DDE client as a module (see platform/linux/module_entries.h).
#include "platform/dbus/dbus_dde_client.h"
#include "platform/linux/module_entries.h"

extern "C" __attribute__((visibility("default"))) brenvik::platform::DdeClient*
BRENVIK_DDE_MODULE_ENTRY() {
    return new brenvik::platform::DbusDdeClient;
}
