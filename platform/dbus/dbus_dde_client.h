// DDE conversations over the D-Bus session bus (QtDBus). Works in a program without a Qt event
// loop: every call blocks on the bus for at most a second, and the Qt application object that
// QtDBus needs is made on the first call when the program has none.
#pragma once

#include <memory>

#include "platform/dde_client.h"

namespace brenvik::platform {

class DbusDdeClient final : public DdeClient {
  public:
    DbusDdeClient();
    ~DbusDdeClient() override;
    DbusDdeClient(const DbusDdeClient&) = delete;
    DbusDdeClient& operator=(const DbusDdeClient&) = delete;

    bool connect(std::string_view service, std::string_view topic) override;
    bool request(std::string_view item, std::string& data) override;
    bool poke(std::string_view item, std::string_view data) override;
    bool execute(std::string_view command) override;
    void disconnect() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brenvik::platform
