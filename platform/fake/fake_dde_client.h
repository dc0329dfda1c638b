// A DDE client for tests: servers are maps of topics to items, and every call is recorded.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dde_client.h"

namespace brenvik::platform {

// Each call is logged before its outcome is decided, so calls that fail appear in the log too.
// connect points server_ at an entry of servers, and request and poke then work on that entry's
// items: a poked value is what the next request for the item returns. The connected entry must
// stay in the map until disconnect, since server_ is a plain pointer into it.
class FakeDdeClient final : public DdeClient {
  public:
    struct Server {
        std::vector<std::string> topics;
        std::map<std::string, std::string> items;
        bool answers = true;  // false: every request and poke times out
    };

    bool connect(std::string_view service, std::string_view topic) override {
        // Ends an earlier conversation first, so "disconnect" is logged before the new "connect",
        // and a failed connect leaves nothing open.
        disconnect();
        calls.push_back("connect " + std::string(service) + " " + std::string(topic));
        auto it = servers.find(std::string(service));
        if (it == servers.end()) return false;
        for (const std::string& t : it->second.topics) {
            if (t == topic) {
                server_ = &it->second;
                return true;
            }
        }
        return false;
    }
    bool request(std::string_view item, std::string& data) override {
        calls.push_back("request " + std::string(item));
        // Cleared before the checks, so a failed request leaves data empty.
        data.clear();
        if (!server_ || !server_->answers) return false;
        auto it = server_->items.find(std::string(item));
        if (it == server_->items.end()) return false;
        data = it->second;
        return true;
    }
    bool poke(std::string_view item, std::string_view data) override {
        calls.push_back("poke " + std::string(item) + " " + std::string(data));
        if (!server_ || !server_->answers) return false;
        server_->items[std::string(item)] = std::string(data);
        return true;
    }
    bool execute(std::string_view command) override {
        calls.push_back("execute " + std::string(command));
        // Needs only a connection; the answers flag is not consulted here.
        return server_ != nullptr;
    }
    void disconnect() override {
        if (server_) calls.push_back("disconnect");
        server_ = nullptr;
    }

    bool open() const { return server_ != nullptr; }

    std::map<std::string, Server> servers;  // by service
    std::vector<std::string> calls;

  private:
    Server* server_ = nullptr;
};

}  // namespace brenvik::platform
