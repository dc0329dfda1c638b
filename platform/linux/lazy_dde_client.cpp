/*
 * Forwards DDE calls to a client that the first connect, request, poke or execute loads from its
 * module. Without that client these four return false, and later calls do not try the load again.
 */
#include "platform/linux/lazy_dde_client.h"

#include "platform/linux/module_entries.h"

namespace brenvik::platform {

LazyDdeClient::LazyDdeClient(std::string modulePath)
    : client_(std::move(modulePath), BRENVIK_DDE_MODULE_ENTRY_NAME, "DDE") {}

bool LazyDdeClient::connect(std::string_view service, std::string_view topic) {
    DdeClient* c = client_.get();
    return c != nullptr && c->connect(service, topic);
}

bool LazyDdeClient::request(std::string_view item, std::string& data) {
    DdeClient* c = client_.get();
    // Without a client data keeps what it held, so only the result tells whether it was filled.
    return c != nullptr && c->request(item, data);
}

bool LazyDdeClient::poke(std::string_view item, std::string_view data) {
    DdeClient* c = client_.get();
    return c != nullptr && c->poke(item, data);
}

bool LazyDdeClient::execute(std::string_view command) {
    DdeClient* c = client_.get();
    return c != nullptr && c->execute(command);
}

void LazyDdeClient::disconnect() {
    if (DdeClient* c = client_.made()) c->disconnect();
}

}  // namespace brenvik::platform
