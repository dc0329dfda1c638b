// The DDE client as a module that a program loads when a script first talks DDE, so that a
// program that never does pays nothing for Qt's start-up.
#include "platform/dbus/dbus_dde_client.h"
#include "platform/linux/dde_plugin_entry.h"

extern "C" __attribute__((visibility("default"))) brenvik::platform::DdeClient*
BRENVIK_DDE_PLUGIN_ENTRY() {
    return new brenvik::platform::DbusDdeClient;
}
