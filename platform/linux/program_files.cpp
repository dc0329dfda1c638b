/*
 * Locates files by the running executable's resolved path, not by the current directory or
 * argv[0].
 */
#include "platform/linux/program_files.h"

#include <unistd.h>

#include <climits>

namespace brenvik::platform {

std::string ProgramDirectory() {
    char path[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    const std::string exe(path, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string BesideProgram(std::string_view relative) {
    std::string dir = ProgramDirectory();
    // dir is never empty here, and "/" already ends in a slash.
    if (dir.back() != '/') dir += '/';
    return dir + std::string(relative);
}

std::string ModulePath(std::string_view file) {
    return BesideProgram(std::string(kModuleDirectory) + "/" + std::string(file));
}

}  // namespace brenvik::platform
