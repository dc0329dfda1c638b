// A small file system of its own (tmpfs) for tests of a full disk, mounted in a mount namespace
// of the test process, so that nothing stays mounted when the process ends. Needs root (or
// CAP_SYS_ADMIN); mounted() tells whether it worked.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace brenvik::testing {

class SmallDisk {
  public:
    explicit SmallDisk(int kibibytes) {
        static const bool privateMounts =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const std::string size = "size=" + std::to_string(kibibytes) + "k";
        mounted_ = privateMounts &&
                   ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID, size.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    std::string file(std::string_view name) const { return dir_.file(name); }
    const std::string& path() const { return dir_.path(); }

    // Fills the file system to the last byte with a file of its own.
    void fill() {
        const int fd = ::open(file(".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const std::vector<char> block(4096, 'f');
        for (std::size_t size = block.size(); fd >= 0 && size > 0; size /= 2) {
            while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        }
        if (fd >= 0) ::close(fd);
    }
    // Gives the room that fill() took back.
    void empty() { ::unlink(file(".filler").c_str()); }

  private:
    TempDir dir_{"brenvik-disk"};
    bool mounted_ = false;
};

}  // namespace brenvik::testing
