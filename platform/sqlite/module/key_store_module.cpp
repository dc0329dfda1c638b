// The key store through SQLite as a module (see platform/linux/module_entries.h).
#include "platform/linux/module_entries.h"
#include "platform/sqlite/sqlite_key_store.h"

extern "C" __attribute__((visibility("default"))) brenvik::platform::KeyStore*
BRENVIK_KEY_STORE_MODULE_ENTRY(const char* directory) {
    return new brenvik::platform::SqliteKeyStore(directory);
}
