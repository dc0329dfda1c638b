// The client side of a DDE conversation: one conversation at a time with a server program, on one
// topic. Service, topic, item, data and command texts are UTF-8 without a character 0.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::platform {

class DdeClient {
  public:
    virtual ~DdeClient() = default;

    // Opens a conversation with service on topic, ending the open one first. When no server is
    // there for the service, the program the service names is started with the topic as its
    // argument and asked once more. False when no conversation results.
    virtual bool connect(std::string_view service, std::string_view topic) = 0;
    // The server's data for item; false when no conversation is open, the server refuses, or it
    // does not answer within a second.
    virtual bool request(std::string_view item, std::string& data) = 0;
    // Sets item to data; false as for request.
    virtual bool poke(std::string_view item, std::string_view data) = 0;
    // Sends a command without waiting for the server to carry it out; false when it could not be
    // sent.
    virtual bool execute(std::string_view command) = 0;
    // Ends the open conversation, if any.
    virtual void disconnect() = 0;
};

}  // namespace brenvik::platform
