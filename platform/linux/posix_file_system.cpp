#include "platform/linux/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <mspack.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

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

// The file a write replaces: the target of a symbolic link, so that the link stays a link.
std::string WriteTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
    }
    return path;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A new file beside target, under a name of its own, that becomes target on commit(); removed
// unless committed.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& target) : target_(WriteTarget(target)) {
        const std::string dir = DirectoryOf(target_);
        const std::size_t slash = target_.rfind('/');
        const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
        path_ = (dir == "/" ? "" : dir) + "/." + name + ".XXXXXX";
        fd_ = ::mkstemp(path_.data());
        if (fd_ < 0) path_.clear();
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Closes the descriptor (for writers that open the file by its name themselves).
    void closeDescriptor() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // Gives the file the mode the replaced file had (or the usual mode of a new file), makes it
    // durable and renames it over the target.
    bool commit() {
        if (path_.empty()) return false;
        const int fd = fd_ >= 0 ? fd_ : ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat old {};
        mode_t mode;
        if (::stat(target_.c_str(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        bool ok = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
        if (fd != fd_) ::close(fd);
        if (!ok) return false;
        if (::rename(path_.c_str(), target_.c_str()) != 0) return false;
        path_.clear();
        const int dirFd = ::open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        return true;
    }

  private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
};

bool CopyPlain(const std::string& from, TemporaryFile& out) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!WriteAll(out.fd(), buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    return ok;
}

struct SzddDecompressorDeleter {
    void operator()(msszdd_decompressor* d) const { mspack_destroy_szdd_decompressor(d); }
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

bool PosixFileSystem::writeFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    TemporaryFile out(path);
    if (!out.ok() || !WriteAll(out.fd(), bytes.data(), bytes.size())) return false;
    return out.commit();
}

bool PosixFileSystem::copyExpanding(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return false;
    FileInfo source;
    if (!stat(from, source) || source.kind == FileKind::kDirectory) return false;
    FileInfo target;
    if (stat(to, target) && target.kind == FileKind::kDirectory) return false;

    std::unique_ptr<msszdd_decompressor, SzddDecompressorDeleter> szdd(
        mspack_create_szdd_decompressor(nullptr));
    if (!szdd) return false;
    TemporaryFile out(to);
    if (!out.ok()) return false;

    msszddd_header* header = szdd->open(szdd.get(), const_cast<char*>(from.c_str()));
    if (header != nullptr) {
        // libmspack opens the output by name; the temporary file is ours already.
        out.closeDescriptor();
        const int result = szdd->extract(szdd.get(), header, const_cast<char*>(out.path().c_str()));
        szdd->close(szdd.get(), header);
        if (result != MSPACK_ERR_OK) return false;
        return out.commit();
    }
    if (szdd->last_error(szdd.get()) != MSPACK_ERR_SIGNATURE) return false;
    if (!CopyPlain(from, out)) return false;
    return out.commit();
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

bool PosixFileSystem::freeSpace(const std::string& path, std::uint64_t& bytes) {
    struct statvfs vfs {};
    if (::statvfs(path.empty() ? "." : path.c_str(), &vfs) != 0) return false;
    bytes = static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
    return true;
}

}  // namespace brenvik::platform
