/*
 * Splits paths as text alone, and makes missing directories by recursion, parents before children.
 */
#include "platform/linux/directories.h"

#include <sys/stat.h>

#include <cerrno>

namespace brenvik::platform {

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool MakeDirectories(const std::string& dir, mode_t mode) {
    struct stat st {};
    // An empty dir skips the stat and leaves st zeroed, which gives false.
    if (dir.empty() || ::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::size_t slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0) MakeDirectories(dir.substr(0, slash), mode);
    // For "a/b/" the call above has already made "a/b", so EEXIST counts as success.
    return ::mkdir(dir.c_str(), mode) == 0 || errno == EEXIST;
}

}  // namespace brenvik::platform
