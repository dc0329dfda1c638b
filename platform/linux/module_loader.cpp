/*
 * Looks up a function by name in a shared module, returning null after a message when either step
 * fails.
 */
#include "platform/linux/module_loader.h"

#include <dlfcn.h>

#include <cstdio>

namespace brenvik::platform {

void* LoadModuleEntry(const std::string& path, const char* entry, const char* service) {
    // RTLD_NOW makes an unresolved function fail here, with a message, rather than at its first
    // call.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "brenvik: %s is not available: %s\n", service, ::dlerror());
        return nullptr;
    }
    void* symbol = ::dlsym(module, entry);
    if (symbol == nullptr) {
        std::fprintf(stderr, "brenvik: %s is not available: %s has no %s\n", service, path.c_str(),
                     entry);
    }
    return symbol;
}

}  // namespace brenvik::platform
