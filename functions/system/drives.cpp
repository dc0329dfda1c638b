// @CURDIR(drive) and @SPACE(drive): the current directory and the free space of a drive. A drive
// is a letter that section "Drives" of VELTRA.INI maps to a directory; the empty argument means
// the current drive, which on Linux is the current directory itself.
//
// There is one current directory, not one per drive: a drive's current directory is the part of
// it below the drive's directory when the current directory lies there, and the drive's root
// otherwise.
#include <string>
#include <utility>
#include <vector>

#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/text_codec.h"
#include "functions/families.h"
#include "platform/file_system.h"

namespace brenvik::functions {
namespace {

bool IsLetter(char32_t c) {
    return c >= U'A' && c <= U'Z';
}

// The directory without trailing slashes ("/" stays "/").
std::string WithoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// Whether path is dir or lies below it; rest is then what follows dir, without a leading "/".
bool Below(const std::string& path, const std::string& dir, std::string& rest) {
    if (dir.empty() || path.compare(0, dir.size(), dir) != 0) return false;
    if (path.size() == dir.size()) {
        rest.clear();
        return true;
    }
    if (dir == "/") {
        rest = path.substr(1);
        return true;
    }
    if (path[dir.size()] != '/') return false;
    rest = path.substr(dir.size() + 1);
    return true;
}

// "X:\" followed by rest with its slashes turned into backslashes.
Text DrivePath(char32_t letter, const std::string& rest) {
    Text t;
    t.push_back(letter);
    t.append(U":\\");
    std::u32string chars = engine::DecodeName(rest);
    for (char32_t& c : chars) {
        if (c == U'/') c = U'\\';
    }
    t.append(chars);
    return t;
}

// The drive letter an argument names (its first character upper-cased), 0 for the current drive.
char32_t DriveOf(const Text& arg) {
    return arg.empty() ? char32_t{0} : engine::UpperChar(arg[0]);
}

}  // namespace

// For the current drive: the current directory in drive form when it lies on a mapped drive
// (the drive whose directory is the longest such one), otherwise as the host path it is.
Text FnCurDir(Engine& e) {
    const char32_t drive = DriveOf(ReadArg(e));
    platform::FileSystem* fs = e.platform.files;
    if (fs == nullptr) {
        e.state.okFlag = false;
        return drive == 0 ? Text() : DrivePath(drive, {});
    }
    const std::string cwd = fs->currentDirectory();
    std::string rest;
    if (drive == 0) {
        char32_t best = 0;
        std::size_t bestLength = 0;
        std::string bestRest;
        for (const auto& [letter, dir] : engine::ReadDriveMap(*fs)) {
            const std::string d = WithoutTrailingSlash(dir);
            if (Below(cwd, d, rest) && (best == 0 || d.size() > bestLength)) {
                best = static_cast<char32_t>(letter);
                bestLength = d.size();
                bestRest = rest;
            }
        }
        return best != 0 ? DrivePath(best, bestRest) : engine::TextFromUtf8(cwd);
    }
    if (IsLetter(drive)) {
        std::string dir;
        const char name[2] = {static_cast<char>(drive), ':'};
        if (engine::HostPath(*fs, std::string_view(name, 2), dir) &&
            Below(cwd, WithoutTrailingSlash(dir), rest)) {
            return DrivePath(drive, rest);
        }
    }
    return DrivePath(drive, {});
}

// Free space in units of 1024 bytes, truncated, of the file system that holds the drive's
// directory (the current directory for the current drive), in full however large; okFlag true.
// A drive that is not mapped, or whose directory cannot be asked, gives "0" with okFlag false.
Text FnSpace(Engine& e) {
    const char32_t drive = DriveOf(ReadArg(e));
    platform::FileSystem* fs = e.platform.files;
    std::string path;
    std::uint64_t bytes = 0;
    bool ok = fs != nullptr;
    if (ok && drive == 0) {
        path = fs->currentDirectory();
    } else if (ok) {
        const char name[2] = {static_cast<char>(drive), ':'};
        ok = IsLetter(drive) && engine::HostPath(*fs, std::string_view(name, 2), path);
    }
    ok = ok && fs->freeSpace(path, bytes);
    e.state.okFlag = ok;
    return Text::FromLatin1(std::to_string(ok ? bytes / 1024 : 0));
}

}  // namespace brenvik::functions
