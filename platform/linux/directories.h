// Directory paths and the making of directories, for the POSIX services.
#pragma once

#include <sys/types.h>

#include <string>

namespace brenvik::platform {

// The directory part of path: "." for a bare name, "/" for a name in the root.
std::string DirectoryOf(const std::string& path);

// Makes dir and its missing parents, each with mode (less the umask); true when dir is a
// directory afterwards.
bool MakeDirectories(const std::string& dir, mode_t mode);

}  // namespace brenvik::platform
