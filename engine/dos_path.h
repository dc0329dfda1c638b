// File names as scripts and command lines write them, mapped to host paths. A backslash is a
// directory separator; a leading drive letter and colon stand for the directory that section
// "Drives" of VELTRA.INI maps that letter to ("C=/home/ann"); an existing file is found by its
// exact name and then by the one name that differs from it only in case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text.h"

namespace brenvik::platform {
class FileSystem;
}

namespace brenvik::engine {

// Whether c ends the directory part of a name: "\", "/", or the ":" after a drive letter.
constexpr bool EndsDirectoryPart(char32_t c) {
    return c == U'\\' || c == U'/' || c == U':';
}

// Where the file-name part of name begins: after its last "\", "/" or ":" (0 without one). The
// separators are single units in UTF-8 and UTF-16 as well.
template <typename Char>
constexpr std::size_t FileNameStart(std::basic_string_view<Char> name) {
    for (std::size_t i = name.size(); i > 0; --i) {
        if (EndsDirectoryPart(static_cast<char32_t>(name[i - 1]))) return i;
    }
    return 0;
}

// The file-name part of name ("C:\JOBS\A.VLT" gives "A.VLT").
inline Text FileNamePart(const Text& name) {
    const int start = static_cast<int>(FileNameStart(name.view()));
    return name.substr(start, name.size() - start);
}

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
