// The program's own files, found relative to its executable: the same layout serves the build
// tree and an installed tree (bin/vlt beside lib/brenvik/modules/), so a copied or installed
// program finds its modules wherever the tree was put. The modules are one folder further down
// than lib/brenvik: a shared object directly below /usr/lib/PACKAGE makes CPack add ldconfig
// calls to the Debian package, which lintian rejects.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::platform {

// Where the modules are, relative to the program's directory.
inline constexpr char kModuleDirectory[] = "../lib/brenvik/modules";

// The directory of the running program's executable (from /proc/self/exe), "." when it cannot
// be told.
std::string ProgramDirectory();

// relative joined to the program's directory: BesideProgram("../lib/brenvik/x.so").
std::string BesideProgram(std::string_view relative);

// The module named file in the program's module directory.
std::string ModulePath(std::string_view file);

}  // namespace brenvik::platform
