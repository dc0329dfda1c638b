#include "platform/linux/lazy_dde_client.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/linux/dde_plugin_entry.h"

namespace brenvik::platform {

DdeClient* LazyDdeClient::client() {
    if (tried_) return client_.get();
    tried_ = true;
    // The module stays loaded for the life of the program: Qt does not unload cleanly.
    void* module = ::dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "brenvik: DDE is not available: %s\n", ::dlerror());
        return nullptr;
    }
    using Entry = DdeClient* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(module, BRENVIK_DDE_PLUGIN_ENTRY_NAME));
    if (entry == nullptr) {
        std::fprintf(stderr, "brenvik: DDE is not available: %s has no %s\n", modulePath_.c_str(),
                     BRENVIK_DDE_PLUGIN_ENTRY_NAME);
        return nullptr;
    }
    client_.reset(entry());
    return client_.get();
}

bool LazyDdeClient::connect(std::string_view service, std::string_view topic) {
    DdeClient* c = client();
    return c != nullptr && c->connect(service, topic);
}

bool LazyDdeClient::request(std::string_view item, std::string& data) {
    DdeClient* c = client();
    return c != nullptr && c->request(item, data);
}

bool LazyDdeClient::poke(std::string_view item, std::string_view data) {
    DdeClient* c = client();
    return c != nullptr && c->poke(item, data);
}

bool LazyDdeClient::execute(std::string_view command) {
    DdeClient* c = client();
    return c != nullptr && c->execute(command);
}

void LazyDdeClient::disconnect() {
    if (client_) client_->disconnect();
}

}  // namespace brenvik::platform
