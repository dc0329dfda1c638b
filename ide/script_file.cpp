#include "ide/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace brenvik::ide {
namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

std::string Native(const QString& path) {
    const QByteArray bytes = path.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void SyncDirectory(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

QString BackupName(const QString& name) {
    qsizetype fileStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'/' || name[i] == u'\\' || name[i] == u':') fileStart = i + 1;
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot >= fileStart ? name.left(dot) : name;
    return stem + QString::fromUtf16(kBackupExtension);
}

bool ReadScriptFile(const QString& path, std::string& bytes, QString& reason) {
    const std::string native = Native(path);
    const int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = Reason(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        reason = Reason(EISDIR);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = Reason(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

bool SaveWithBackup(const QString& path, std::string_view bytes, QString& reason) {
    // A script reached through a symbolic link is saved where the link points, and the link
    // stays; the backup goes beside the file itself.
    const QFileInfo info(path);
    const QString file = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    const std::string target = Native(file);
    const std::string backup = Native(BackupName(file));
    const std::string dir = DirectoryOf(target);
    std::string temp = dir + "/.brenvik-save-XXXXXX";

    struct stat old {};
    const bool hadFile = stat(target.c_str(), &old) == 0;
    if (hadFile && S_ISDIR(old.st_mode)) {
        reason = Reason(EISDIR);
        return false;
    }

    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = Reason(errno);
        return false;
    }
    const mode_t mode = hadFile ? (old.st_mode & 07777) : NewFileMode();
    // The new text keeps the old file's owner and group as far as this process may give them
    // (before the mode, which a change of owner may clear).
    if (hadFile && fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not allowed to give it the owner: the group at least, where the saver is one of it.
        const int groupKept = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        static_cast<void>(groupKept);
    }
    const bool written = WriteAll(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    const int writeError = errno;
    if (close(fd) != 0 && written) {
        reason = Reason(errno);
        unlink(temp.c_str());
        return false;
    }
    if (!written) {
        reason = Reason(writeError);
        unlink(temp.c_str());
        return false;
    }

    // The old text moves to the backup name; a failure there leaves it where it is, and the new
    // text replaces it below.
    const bool backedUp = hadFile && rename(target.c_str(), backup.c_str()) == 0;
    if (rename(temp.c_str(), target.c_str()) != 0) {
        reason = Reason(errno);
        if (backedUp) rename(backup.c_str(), target.c_str());
        unlink(temp.c_str());
        return false;
    }
    SyncDirectory(dir);
    return true;
}

}  // namespace brenvik::ide
