// INI files on disk, read and written as the profile functions of the language do it. A file name
// without a directory lives in the settings directory; other names follow the path rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brenvik::platform {
class FileSystem;
}

namespace brenvik::engine {

// The host path of the INI file fileName (UTF-8, as a script or the program names it).
std::string ProfilePath(platform::FileSystem& fs, std::string_view fileName);

// The value of key in section of fileName, or def when the file, the section or the key is
// missing; cut to bufferSize - 1 characters (code points). UTF-8 in and out.
std::string GetPrivateProfileString(platform::FileSystem& fs, std::string_view section,
                                    std::string_view key, std::string_view def,
                                    std::size_t bufferSize, std::string_view fileName);

// Sets key in section of fileName to value, creating the file (and the settings directory),
// the section and the key as needed, and replacing the file atomically; other writers of the
// file wait meanwhile, so that concurrent writes all count. False when the file could not be
// written, or when the texts would change the file's structure (IniWriteRefusal); the old file
// is then unchanged, and why (when given) says what went wrong.
bool WritePrivateProfileString(platform::FileSystem& fs, std::string_view section,
                               std::string_view key, std::string_view value,
                               std::string_view fileName, std::string* why = nullptr);

}  // namespace brenvik::engine
