#include "platform/linux/script_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brenvik::platform {
namespace {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string TooLarge(std::size_t limit) {
    return "larger than " + std::to_string(limit >> 20) + " MiB, the most a script may have";
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::size_t limit, std::string& bytes,
                    std::string& why) {
    // O_NONBLOCK: opening a FIFO that nobody writes would wait for a writer. The kind is then
    // taken from what was opened, so nothing can be swapped in between.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        why = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) > limit) {
        why = TooLarge(limit);
        return false;
    }
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        // A file that grows while it is read is held to the limit all the same.
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            why = TooLarge(limit);
            return false;
        }
        bytes.append(block, static_cast<std::size_t>(n));
    }
}

}  // namespace brenvik::platform
