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
    // A drive prefix alone counts as a directory, so "C:a.ini" is not placed in the settings
    // directory.
    return letter && name.size() >= 2 && name[1] == ':';
}

// The first max code points of a UTF-8 text.
std::string CutCodePoints(std::string_view s, std::size_t max) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Continuation bytes (10xxxxxx) are not counted, so a cut never splits a character: "aéb"
        // with max 2 keeps three bytes, "aé".
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == max) return std::string(s.substr(0, i));
            ++count;
        }
    }
    return std::string(s);
}

}  // namespace

std::string ProfilePath(platform::FileSystem& fs, std::string_view fileName) {
    if (fileName.empty()) return {};
    if (!NamesDirectory(fileName)) {
        const std::string path = fs.settingsDirectory() + "/" + std::string(fileName);
        std::string found;
        // When nothing is found the plain path is still returned, so that a write can create the
        // file there.
        return FindExisting(fs, path, found) ? found : path;
    }
    std::string path;
    return ExistingOrHostPath(fs, fileName, path) ? path : std::string();
}

std::string GetPrivateProfileString(platform::FileSystem& fs, std::string_view section,
                                    std::string_view key, std::string_view def,
                                    std::size_t bufferSize, std::string_view fileName) {
    // One place is kept for the terminator of the emulated buffer; the test for 0 stops the
    // unsigned subtraction from wrapping round to a huge limit.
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
                               std::string_view fileName, std::string* why) {
    const auto fail = [why](std::string_view reason) {
        if (why != nullptr) why->assign(reason);
        return false;
    };
    if (const std::string_view refusal = IniWriteRefusal(section, key, value); !refusal.empty()) {
        return fail(refusal);
    }
    const std::string path = ProfilePath(fs, fileName);
    if (path.empty()) return fail("the file's directory does not exist");
    platform::FileInfo info;
    if (!NamesDirectory(fileName) && !fs.stat(path, info)) fs.makeSettingsDirectory();
    const bool written = fs.updateFile(path, [&](std::string& bytes) {
        bytes = IniWrite(AsUtf8(std::move(bytes)), section, key, value);
        return true;
    });
    if (written) return true;
    return fail(fs.lastWriteFailure() == platform::WriteFailure::kDiskFull
                    ? "the disk is full"
                    : "the file cannot be read or written");
}

}  // namespace brenvik::engine
