#include "engine/profile.h"

#include "engine/dos_path.h"
#include "engine/ini_file.h"
#include "engine/text_codec.h"
#include "platform/file_system.h"

namespace brenvik::engine {
namespace {

bool NamesDirectory(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return true;
    if (name.find('\\') != std::string_view::npos) return true;
    const bool letter =
        !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return letter && name.size() >= 2 && name[1] == ':';
}

// The first max code points of a UTF-8 text.
std::string CutCodePoints(std::string_view s, std::size_t max) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == max) return std::string(s.substr(0, i));
            ++count;
        }
    }
    return std::string(s);
}

// Makes dir and its missing parents.
void MakeDirectories(platform::FileSystem& fs, const std::string& dir) {
    platform::FileInfo info;
    if (dir.empty() || fs.stat(dir, info)) return;
    const std::size_t slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0) MakeDirectories(fs, dir.substr(0, slash));
    fs.makeDirectory(dir);
}

}  // namespace

std::string ProfilePath(platform::FileSystem& fs, std::string_view fileName) {
    if (fileName.empty()) return {};
    if (!NamesDirectory(fileName)) {
        const std::string path = fs.settingsDirectory() + "/" + std::string(fileName);
        std::string found;
        return FindExisting(fs, path, found) ? found : path;
    }
    std::string path;
    return ExistingOrHostPath(fs, fileName, path) ? path : std::string();
}

std::string GetPrivateProfileString(platform::FileSystem& fs, std::string_view section,
                                    std::string_view key, std::string_view def,
                                    std::size_t bufferSize, std::string_view fileName) {
    const std::size_t max = bufferSize == 0 ? 0 : bufferSize - 1;
    const std::string path = ProfilePath(fs, fileName);
    std::string bytes;
    std::string value;
    if (!path.empty() && fs.readFile(path, bytes) && IniRead(AsUtf8(bytes), section, key, value)) {
        return CutCodePoints(value, max);
    }
    return CutCodePoints(def, max);
}

bool WritePrivateProfileString(platform::FileSystem& fs, std::string_view section,
                               std::string_view key, std::string_view value,
                               std::string_view fileName) {
    const std::string path = ProfilePath(fs, fileName);
    if (path.empty()) return false;
    std::string bytes;
    platform::FileInfo info;
    if (fs.stat(path, info)) {
        // A file that is there but cannot be read is left alone rather than replaced.
        if (info.kind != platform::FileKind::kRegular || !fs.readFile(path, bytes)) return false;
    } else if (!NamesDirectory(fileName)) {
        MakeDirectories(fs, fs.settingsDirectory());
    }
    return fs.writeFile(path, IniWrite(AsUtf8(std::move(bytes)), section, key, value));
}

}  // namespace brenvik::engine
