#include "platform/linux/file_replacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/linux/directories.h"
#include "platform/linux/fd_io.h"

namespace brenvik::platform {

std::string WriteFailureText(int error) {
    if (error == ENOSPC || error == EDQUOT) return "the disk is full";
    return std::strerror(error);
}
namespace {

// The file a write replaces: the target of a symbolic link, so that the link stays a link.
std::string WriteTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
    }
    return path;
}

// dir's part of a name in it: "" for "/", so that "/" + name stays one slash.
std::string Prefix(const std::string& dir) {
    return dir == "/" ? std::string() : dir;
}

// A short hidden name in dir that nothing has yet: ".vlt" and six random letters or digits, so
// that a destination name of up to 255 bytes still has room beside it.
std::string TemporaryName(const std::string& dir) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::minstd_rand random(std::random_device{}());
    std::string name = Prefix(dir) + "/.vlt";
    for (int i = 0; i < 6; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

bool SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Whether a failure to make a file in a directory means that the directory does not let this
// process make one (rather than, say, a full disk), so that writing in place is the way left.
bool CannotMakeFilesThere(int error) {
    return error == EACCES || error == EPERM;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path, Options options)
    : target_(WriteTarget(path)), backup_(std::move(options.backupPath)) {
    if (target_.empty()) {
        error_ = ENOENT;
        return;
    }
    struct stat old {};
    mode_t mode;
    if (::stat(target_.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            error_ = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
            return;
        }
        // The R attribute: its owner may not write it. Root may, but is refused as well.
        if (options.refuseReadOnly &&
            ((old.st_mode & S_IWUSR) == 0 ||
             ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)) {
            error_ = EACCES;
            return;
        }
        existed_ = true;
        device_ = old.st_dev;
        inode_ = old.st_ino;
        mode = old.st_mode & 07777;
        // A backup keeps the old file itself, so the new version is always a new file.
        inPlace_ = old.st_nlink > 1 && backup_.empty();
    } else if (errno == ENOENT) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    } else {
        fail();
        return;
    }
    if (options.mode) mode = *options.mode;

    if (!inPlace_ && !openTemporary(DirectoryOf(target_), options.unnamedTemporary)) {
        if (!existed_ || !backup_.empty() || !CannotMakeFilesThere(errno)) {
            fail();
            return;
        }
        inPlace_ = true;
    }
    if (inPlace_) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            fail();
            return;
        }
        struct stat now {};
        if (::fstat(fd_, &now) != 0 || !S_ISREG(now.st_mode) || now.st_ino != inode_ ||
            now.st_dev != device_ || (options.mode && ::fchmod(fd_, mode) != 0)) {
            fail();
            ::close(fd_);
            fd_ = -1;
        } else if (!openStaging(DirectoryOf(target_))) {
            std::error_code ec;
            const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
            if (!ec) openStaging(tmp.string());
        }
        return;
    }
    // The old file's owner and group where the process may give them (root may; others may
    // keep a group they belong to), then its mode, which a change of owner may have cut.
    if (existed_ && ::fchown(fd_, old.st_uid, old.st_gid) != 0) {
        const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
        (void)ignored;
    }
    if (::fchmod(fd_, mode) != 0) {
        fail();
        ::close(fd_);
        fd_ = -1;
        if (!named_.empty()) ::unlink(named_.c_str());
        named_.clear();
    }
}

bool FileReplacement::failed(int error) {
    if (error_ == 0) error_ = error;
    return false;
}

bool FileReplacement::fail() {
    return failed(errno != 0 ? errno : EIO);
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) ::close(fd_);
    if (staging_ >= 0) ::close(staging_);
    if (!named_.empty()) ::unlink(named_.c_str());
}

// An unnamed file in dir for the bytes of a write in place; none (memory then) where dir has
// no room or no unnamed files.
bool FileReplacement::openStaging(const std::string& dir) {
    staging_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    return staging_ >= 0;
}

bool FileReplacement::openTemporary(const std::string& dir, bool unnamed) {
    if (unnamed) {
        fd_ = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            unnamed_ = true;
            return true;
        }
        // Only a file system without unnamed files sends us on to a named one.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(dir);
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            named_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Bytes of a write in place, to the staging file; when that has no room (the disk the file is
// on may well be full), what it holds moves to memory and the rest follows there.
bool FileReplacement::stage(const char* data, std::size_t size) {
    const std::size_t wanted = size;
    while (size > 0) {
        const ssize_t n = ::write(staging_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    if (size > 0) {
        const std::uint64_t staged = written_ + (wanted - size);
        pending_.resize(static_cast<std::size_t>(staged));
        for (std::size_t at = 0; at < pending_.size();) {
            const ssize_t n = ::pread(staging_, pending_.data() + at, pending_.size() - at,
                                      static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return failed(n < 0 ? errno : EIO);
            at += static_cast<std::size_t>(n);
        }
        ::close(staging_);
        staging_ = -1;
        pending_.append(data, size);
    }
    written_ += wanted;
    return true;
}

bool FileReplacement::write(const char* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0) return false;
    if (inPlace_) {
        if (staging_ >= 0) return stage(data, size);
        pending_.append(data, size);
        written_ += size;
        return true;
    }
    if (!WriteAll(fd_, data, size)) return fail();
    written_ += size;
    return true;
}

bool FileReplacement::commit() {
    if (fd_ < 0 || error_ != 0) return false;
    if (inPlace_) {
        const bool ok = commitInPlace();
        ::close(fd_);
        fd_ = -1;
        return ok;
    }
    if (::fsync(fd_) != 0) return fail();
    if (unnamed_ && !linkIntoPlace()) return fail();
    // The old file moves to the backup name; a failure there leaves it where it is, and the new
    // version replaces it below.
    const bool backedUp =
        existed_ && !backup_.empty() && ::rename(target_.c_str(), backup_.c_str()) == 0;
    if (!named_.empty()) {
        if (::rename(named_.c_str(), target_.c_str()) != 0) {
            fail();
            if (backedUp) ::rename(backup_.c_str(), target_.c_str());
            return false;
        }
        named_.clear();
    }
    ::close(fd_);
    fd_ = -1;
    SyncDirectory(DirectoryOf(target_));
    return true;
}

// Puts the waiting bytes into the file itself: room for all of them first, so that a full disk
// stops the write while the old bytes are still whole; then the copy, the cut to the new length
// and fsync.
bool FileReplacement::commitInPlace() {
    const auto size = static_cast<off_t>(written_);
    if (size > 0 && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
        if (errno != EOPNOTSUPP && errno != ENOSYS) return failed(errno);
        // Without fallocate: the free room of the file system against what the file grows by.
        struct stat st {};
        struct statvfs fs {};
        if (::fstat(fd_, &st) != 0 || ::fstatvfs(fd_, &fs) != 0) return failed(errno);
        const std::uint64_t have = static_cast<std::uint64_t>(st.st_blocks) * 512;
        const std::uint64_t free = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
        if (written_ > have && written_ - have > free) return failed(ENOSPC);
    }
    const auto put = [this](const char* data, std::size_t n, off_t at) {
        while (n > 0) {
            const ssize_t done = ::pwrite(fd_, data, n, at);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) return failed(done < 0 ? errno : EIO);
            data += done;
            n -= static_cast<std::size_t>(done);
            at += done;
        }
        return true;
    };
    if (staging_ < 0) {
        if (!put(pending_.data(), pending_.size(), 0)) return false;
    } else {
        char block[65536];
        for (off_t at = 0; at < size;) {
            const ssize_t n = ::pread(staging_, block, sizeof block, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return failed(n < 0 ? errno : EIO);
            if (!put(block, static_cast<std::size_t>(n), at)) return false;
            at += n;
        }
    }
    if (::ftruncate(fd_, size) != 0 || ::fsync(fd_) != 0) return failed(errno);
    return true;
}

// Gives the unnamed temporary a name: the destination's own when it is new, otherwise a short
// temporary one that the rename then puts in the old file's place (a name cannot be linked over
// an existing one).
bool FileReplacement::linkIntoPlace() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    const auto link = [&](const std::string& name) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        // Without /proc, a process with the right to do so can link the descriptor itself.
        return errno == ENOENT && ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
    };
    if (!existed_) {
        if (link(target_)) return true;
        if (errno != EEXIST) return false;
    }
    const std::string dir = DirectoryOf(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(dir);
        if (link(name)) {
            named_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace brenvik::platform
