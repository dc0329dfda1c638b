// Reading and writing a file descriptor through signals: a call that a signal interrupts
// (EINTR) is made again, and a short write goes on with the rest. Header-only, so that the
// loadable modules use it as well.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string_view>

namespace brenvik::platform {

// read(2) of up to size bytes, made again after an interruption unless giveUp (when given)
// says to stop: the byte count, 0 at the end, or -1 on an error or when given up.
inline ssize_t ReadSome(int fd, void* to, std::size_t size,
                        const std::function<bool()>& giveUp = {}) {
    for (;;) {
        const ssize_t n = ::read(fd, to, size);
        if (n >= 0 || errno != EINTR || (giveUp && giveUp())) return n;
    }
}

// Reads exactly size bytes; false at the end of the input or on an error.
inline bool ReadExactly(int fd, void* to, std::size_t size) {
    auto* p = static_cast<char*>(to);
    while (size > 0) {
        const ssize_t n = ReadSome(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads fd to its end in blocks handed to block; false on a read error or when block returns
// false.
inline bool ReadBlocks(int fd, const std::function<bool(std::string_view)>& block) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ReadSome(fd, buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) return true;
        if (!block(std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
    }
}

// Writes all size bytes; false (errno telling why) on an error.
inline bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace brenvik::platform
