// File names as scripts and command lines write them, mapped to host paths. A backslash is a
// directory separator; a leading drive letter and colon stand for the directory that section
// "Drives" of VELTRA.INI maps that letter to ("C=/home/ann"); an existing file is found by its
// exact name and then by the one name that differs from it only in case.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brenvik::platform {
class FileSystem;
}

namespace brenvik::engine {

// The drive letters (upper case) and their directories, as section "Drives" of VELTRA.INI maps
// them, in letter order.
std::vector<std::pair<char, std::string>> ReadDriveMap(platform::FileSystem& fs);

// The host path that name (UTF-8) stands for, nothing looked up on disk beyond the drive map.
// False when name begins with a drive letter that is not mapped (a drive that does not exist).
bool HostPath(platform::FileSystem& fs, std::string_view name, std::string& path);

// The path of the existing entry that path names: path itself when it exists, else the unique
// path that differs from it only in the case of its letters (each component looked up in its
// directory). False when there is none or more than one.
bool FindExisting(platform::FileSystem& fs, const std::string& path, std::string& found);

// The host path to open for a name: HostPath, then FindExisting when that finds the entry; a name
// on an unmapped drive gives false. For files that are created as well, the path that HostPath
// gives when nothing exists.
bool ExistingOrHostPath(platform::FileSystem& fs, std::string_view name, std::string& path);

}  // namespace brenvik::engine
