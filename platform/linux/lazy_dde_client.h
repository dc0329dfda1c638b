// A DDE client that loads the real one from its module on the first call: the module brings
// Qt and D-Bus, which cost a program that never talks DDE several milliseconds of start-up.
#pragma once

#include <string>

#include "platform/dde_client.h"
#include "platform/linux/module_loader.h"

namespace brenvik::platform {

class LazyDdeClient final : public DdeClient {
  public:
    // modulePath: the module's file. When it cannot be loaded, every call fails (and says so
    // once on standard error).
    explicit LazyDdeClient(std::string modulePath);

    bool connect(std::string_view service, std::string_view topic) override;
    bool request(std::string_view item, std::string& data) override;
    bool poke(std::string_view item, std::string_view data) override;
    bool execute(std::string_view command) override;
    // Before the first call there is no conversation to end: the module is not loaded for it.
    void disconnect() override;

  private:
    ModuleService<DdeClient> client_;
};

}  // namespace brenvik::platform
