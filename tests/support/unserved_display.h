// A display name that no X server serves while the object lives. X servers on Linux bind the
// abstract socket "/tmp/.X11-unix/XN" of their number N; this object binds that name itself and
// never listens on it, so no server can take N (a server that tries moves on to another number)
// and a client that connects is refused at once.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace brenvik::testing {

class UnservedDisplay {
  public:
    // Takes the first number from `from` on that no server holds.
    explicit UnservedDisplay(int from = 900) {
        for (int n = from; n < from + 1000; ++n) {
            char path[32];
            std::snprintf(path, sizeof path, "/tmp/.X11-unix/X%d", n);
            if (std::filesystem::exists(path)) continue;
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) break;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // An abstract name starts with a zero byte and has no terminating one.
            const std::size_t size = std::strlen(path);
            std::memcpy(address.sun_path + 1, path, size);
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
            if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
                char name[16];
                std::snprintf(name, sizeof name, ":%d", n);
                fd_ = fd;
                name_ = name;
                return;
            }
            close(fd);
        }
        throw std::runtime_error("no display number left to hold");
    }
    ~UnservedDisplay() { close(fd_); }
    UnservedDisplay(const UnservedDisplay&) = delete;
    UnservedDisplay& operator=(const UnservedDisplay&) = delete;

    // ":N"
    const std::string& name() const { return name_; }

  private:
    int fd_ = -1;
    std::string name_;
};

}  // namespace brenvik::testing
