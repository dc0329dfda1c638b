#include "platform/linux/lazy_key_store.h"

#include "platform/linux/module_entries.h"
#include "platform/linux/module_loader.h"

namespace brenvik::platform {

LazyKeyStore::LazyKeyStore(std::string modulePath, std::string directory)
    : path_(std::move(modulePath)), directory_(std::move(directory)) {}

LazyKeyStore::~LazyKeyStore() = default;

KeyStore* LazyKeyStore::store() {
    if (!tried_) {
        tried_ = true;
        using Make = KeyStore* (*)(const char*);
        if (void* make =
                LoadModuleEntry(path_, BRENVIK_KEY_STORE_MODULE_ENTRY_NAME, "the registry")) {
            store_.reset(reinterpret_cast<Make>(make)(directory_.c_str()));
        }
    }
    return store_.get();
}

bool LazyKeyStore::writeValue(KeyRoot root, std::string_view path, std::string_view value) {
    KeyStore* s = store();
    return s != nullptr && s->writeValue(root, path, value);
}

bool LazyKeyStore::readValue(KeyRoot root, std::string_view path, std::string& value) {
    KeyStore* s = store();
    return s != nullptr && s->readValue(root, path, value);
}

bool LazyKeyStore::subKeys(KeyRoot root, std::string_view path, std::vector<std::string>& names) {
    KeyStore* s = store();
    return s != nullptr && s->subKeys(root, path, names);
}

bool LazyKeyStore::deleteKey(KeyRoot root, std::string_view path) {
    KeyStore* s = store();
    return s != nullptr && s->deleteKey(root, path);
}

}  // namespace brenvik::platform
