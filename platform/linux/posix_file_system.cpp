#include "platform/linux/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/linux/directories.h"
#include "platform/linux/fd_io.h"
#include "platform/linux/file_replacement.h"
#include "platform/linux/szdd_expansion.h"

namespace brenvik::platform {
namespace {

FileInfo InfoOf(const struct stat& st) {
    FileInfo info;
    if (S_ISREG(st.st_mode)) {
        info.kind = FileKind::kRegular;
    } else if (S_ISDIR(st.st_mode)) {
        info.kind = FileKind::kDirectory;
    } else {
        info.kind = FileKind::kOther;
    }
    info.ownerMayWrite = (st.st_mode & S_IWUSR) != 0;
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.modifiedUnixSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    return info;
}

// How many bytes a copy moves between two questions whether it should stop.
constexpr std::uint64_t kStopCheckBytes = 1 << 20;

// How long an update waits for another updater of the same directory's files to finish.
constexpr int kLockWaitMs = 10000;
constexpr int kLockPollMs = 5;

// A regular file opened for reading; -1 for anything else. Opened without waiting, so that a
// FIFO without a writer does not hold the caller, and checked on the descriptor itself.
int OpenRegular(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Copies the rest of in to out, asking stopped every kStopCheckBytes (a signal that interrupts
// a read asks at once).
bool CopyPlain(int in, FileReplacement& out, const std::function<bool()>& stopped) {
    std::uint64_t copied = 0;
    std::uint64_t nextCheck = kStopCheckBytes;
    const auto stop = [&] { return stopped && stopped(); };
    char buffer[1 << 16];
    for (;;) {
        if (copied >= nextCheck) {
            nextCheck = copied + kStopCheckBytes;
            if (stop()) return false;
        }
        const ssize_t n = ReadSome(in, buffer, sizeof buffer, stop);
        if (n < 0) return false;
        if (n == 0) return true;
        if (!out.write(buffer, static_cast<std::size_t>(n))) return false;
        copied += static_cast<std::uint64_t>(n);
    }
}

// An exclusive lock on a directory, held while an update reads, changes and writes one of its
// files; the files themselves are replaced, so a lock on one would be lost with it. Waits a
// bounded time for another holder; without the lock the update goes on unguarded (a directory
// this process may not open, or a holder that never lets go).
class DirectoryLock {
  public:
    explicit DirectoryLock(const std::string& dir)
        : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        for (int waited = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; waited += kLockPollMs) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kLockWaitMs) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            ::usleep(kLockPollMs * 1000);
        }
    }
    ~DirectoryLock() {
        if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

  private:
    int fd_;
};

}  // namespace

std::string PosixFileSystem::currentDirectory() {
    std::string buffer(PATH_MAX, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return ".";
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

bool PosixFileSystem::setCurrentDirectory(const std::string& path) {
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

bool PosixFileSystem::makeDirectory(const std::string& path) {
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool PosixFileSystem::removeFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return false;  // read-only
    return ::unlink(path.c_str()) == 0;
}

bool PosixFileSystem::stat(const std::string& path, FileInfo& info) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    info = InfoOf(st);
    return true;
}

bool PosixFileSystem::listDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
    if (dir == nullptr) return false;
    const int dirFd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        DirectoryEntry entry;
        entry.name = d->d_name;
        struct stat st {};
        if (::fstatat(dirFd, d->d_name, &st, 0) == 0 ||
            ::fstatat(dirFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.info = InfoOf(st);
        } else {
            entry.info.kind = FileKind::kOther;
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return true;
}

bool PosixFileSystem::readFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = OpenRegular(path);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    const bool ok = ReadBlocks(fd, [&](std::string_view block) {
        bytes.append(block);
        return true;
    });
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

bool PosixFileSystem::readInBlocks(const std::string& path,
                                   const std::function<bool(std::string_view)>& block) {
    const int fd = OpenRegular(path);
    if (fd < 0) return false;
    const bool ok = ReadBlocks(fd, block);
    ::close(fd);
    return ok;
}

bool PosixFileSystem::noteWrite(const FileReplacement& out, bool ok) {
    const int error = out.error();
    lastWriteFailure_ = ok                                   ? WriteFailure::kNone
                        : error == ENOSPC || error == EDQUOT ? WriteFailure::kDiskFull
                                                             : WriteFailure::kOther;
    return ok;
}

bool PosixFileSystem::writeFile(const std::string& path, std::string_view bytes) {
    lastWriteFailure_ = WriteFailure::kOther;
    if (path.empty()) return false;
    FileReplacement out(path, unnamedTemporaries_);
    return noteWrite(out, out.ok() && out.write(bytes.data(), bytes.size()) && out.commit());
}

bool PosixFileSystem::updateFile(const std::string& path,
                                 const std::function<bool(std::string&)>& edit) {
    lastWriteFailure_ = WriteFailure::kOther;
    if (path.empty()) return false;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // The lock is on the directory of the file itself, which a symbolic link may point into.
    char resolved[PATH_MAX];
    const std::string target =
        exists && ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
    DirectoryLock lock(DirectoryOf(target));
    std::string bytes;
    // A file that is there but cannot be read is left alone rather than replaced.
    if (::stat(target.c_str(), &st) == 0 && !readFile(target, bytes)) return false;
    if (!edit(bytes)) return false;
    return writeFile(target, bytes);
}

bool PosixFileSystem::copyExpanding(const std::string& from, const std::string& to,
                                    const std::function<bool()>& stopped) {
    lastWriteFailure_ = WriteFailure::kOther;
    if (from.empty() || to.empty()) return false;
    const int in = OpenRegular(from);
    if (in < 0) return false;
    struct stat source {};
    FileReplacement out(to, unnamedTemporaries_);
    bool ok = out.ok() && ::fstat(in, &source) == 0 &&
              // Written in place onto itself, the file would be lost before it was read.
              !(out.inPlace() && out.isFile(source.st_dev, source.st_ino));
    if (ok) {
        // Probed through the descriptor that is then copied, so that the source is read once.
        // A copy stopped midway leaves the destination as it was, also one written in place
        // (its new bytes wait elsewhere until the commit).
        char probe[kSzddProbeBytes];
        const ssize_t n = ::pread(in, probe, sizeof probe, 0);
        ok = n >= 0 &&
             (IsSzddHeader(probe, static_cast<std::size_t>(n)) ? ExpandSzdd(in, out, stopped)
                                                               : CopyPlain(in, out, stopped));
    }
    ::close(in);
    return noteWrite(out, ok && out.commit());
}

std::string PosixFileSystem::settingsDirectory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/brenvik";
    const char* home = std::getenv("HOME");
    std::string base;
    if (home != nullptr && home[0] == '/') {
        base = home;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        base = pw->pw_dir;
    } else {
        base = "/tmp";
    }
    return base + "/.config/brenvik";
}

bool PosixFileSystem::makeSettingsDirectory() {
    return MakeDirectories(settingsDirectory(), 0700);
}

bool PosixFileSystem::freeSpace(const std::string& path, std::uint64_t& bytes) {
    struct statvfs vfs {};
    if (::statvfs(path.empty() ? "." : path.c_str(), &vfs) != 0) return false;
    bytes = static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
    return true;
}

}  // namespace brenvik::platform
