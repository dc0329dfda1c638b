// Waking the interpreter's event loop when a descriptor has something to read: how a service
// with a connection of its own (to the X server) hands what arrives on it to the interpreter's
// thread as it arrives, without looking at intervals.
#pragma once

#include <functional>

namespace brenvik::platform {

class ReadableWatch {
  public:
    virtual ~ReadableWatch() = default;
    // Calls ready on the interpreter's thread, from the event loop (between script lines too),
    // whenever fd has data to read, until unwatch(fd). ready must read what is there.
    virtual void watch(int fd, std::function<void()> ready) = 0;
    virtual void unwatch(int fd) = 0;
};

}  // namespace brenvik::platform
