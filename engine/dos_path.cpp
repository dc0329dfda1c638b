/*
 * Turns a name from a script into a host path in two steps that ExistingOrHostPath joins: HostPath
 * rewrites separators and the drive letter, then FindExisting matches letter case against the
 * disk. Nothing is kept between calls, so a drive letter is looked up in the settings file each
 * time. The output paths are set only when a function returns true.
 */
#include "engine/dos_path.h"

#include <algorithm>
#include <utility>

#include "engine/ini_file.h"
#include "engine/text_codec.h"
#include "platform/file_system.h"

namespace brenvik::engine {
namespace {

constexpr std::string_view kSettingsFile = "VELTRA.INI";

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Letters compared without regard to case: A..Z and the Latin-1 letters.
char32_t Fold(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
    // 0xE0 to 0xFE lie 0x20 above their capitals, so 0xE9 folds to 0xC9. 0xF7 is the division sign
    // and has no capital; 0xFF stays as it is because its capital lies outside Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    return c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // Fold works on whole characters, so the bytes are decoded before lengths and letters are
    // compared.
    const std::u32string x = DecodeExternal(a);
    const std::u32string y = DecodeExternal(b);
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (Fold(x[i]) != Fold(y[i])) return false;
    }
    return true;
}

std::string Join(const std::string& dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    if (dir.back() == '/') return dir + std::string(name);
    return dir + "/" + std::string(name);
}

// The settings file's text (read directly: the drive map must not itself depend on drives).
std::string SettingsText(platform::FileSystem& fs) {
    const std::string path = fs.settingsDirectory() + "/" + std::string(kSettingsFile);
    std::string found;
    std::string bytes;
    // A missing or unreadable file gives empty text, which leaves every drive unmapped.
    if (!FindExisting(fs, path, found) || !fs.readFile(found, bytes)) return {};
    return AsUtf8(std::move(bytes));
}

}  // namespace

std::vector<std::pair<char, std::string>> ReadDriveMap(platform::FileSystem& fs) {
    std::vector<std::pair<char, std::string>> drives;
    const std::string text = SettingsText(fs);
    if (text.empty()) return drives;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string dir;
        if (IniRead(text, "Drives", std::string_view(&letter, 1), dir) && !dir.empty()) {
            drives.emplace_back(letter, std::move(dir));
        }
    }
    return drives;
}

bool HostPath(platform::FileSystem& fs, std::string_view name, std::string& path) {
    std::string p(name);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.size() >= 2 && IsLetter(p[0]) && p[1] == ':') {
        const char letter = UpperAscii(p[0]);
        std::string dir;
        // An entry with an empty directory counts as unmapped, as in ReadDriveMap.
        if (!IniRead(SettingsText(fs), "Drives", std::string_view(&letter, 1), dir) ||
            dir.empty()) {
            return false;
        }
        std::string rest = p.substr(2);
        // With C mapped to /home/ann, "C:\docs\a.txt" leaves "/docs/a.txt" here; without its
        // slash, Join gives "/home/ann/docs/a.txt". "C:docs\a.txt" gives the same path, as a drive
        // has no current directory of its own.
        while (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        path = rest.empty() ? dir : Join(dir, rest);
        return true;
    }
    path = std::move(p);
    return true;
}

bool FindExisting(platform::FileSystem& fs, const std::string& path, std::string& found) {
    platform::FileInfo info;
    if (path.empty()) return false;
    if (fs.stat(path, info)) {
        found = path;
        return true;
    }
    // Walk the components from the top, each found as written or as its one case variant.
    std::string current = path[0] == '/' ? "/" : "";
    std::size_t i = path[0] == '/' ? 1 : 0;
    std::vector<platform::DirectoryEntry> entries;
    // After a trailing slash i equals the size; the part is then empty and is dropped, as between
    // doubled slashes.
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        const std::string_view part(path.data() + i, j - i);
        i = j + 1;
        if (part.empty()) continue;
        std::string exact = Join(current, part);
        if (part == "." || part == ".." || fs.stat(exact, info)) {
            current = std::move(exact);
            continue;
        }
        // An empty current is the start of a relative path, so the working directory is listed.
        if (!fs.listDirectory(current.empty() ? "." : current, entries)) return false;
        const std::string* match = nullptr;
        for (const platform::DirectoryEntry& e : entries) {
            if (!SameIgnoringCase(e.name, part)) continue;
            if (match != nullptr) return false;  // more than one: none is meant
            match = &e.name;
        }
        if (match == nullptr) return false;
        current = Join(current, *match);
    }
    found = current;
    return true;
}

bool ExistingOrHostPath(platform::FileSystem& fs, std::string_view name, std::string& path) {
    std::string host;
    if (!HostPath(fs, name, host)) return false;
    if (FindExisting(fs, host, path)) return true;
    // Not there: the longest leading part that exists is found as for an existing name, and the
    // rest is kept as written.
    std::size_t cut = host.size();
    while (cut > 0) {
        // Each pass moves cut to an earlier slash, so the loop ends. For "/home/ann/new/a.txt"
        // where only "/home/Ann" exists, the parent "/home/ann/new" fails, "/home/ann" matches,
        // and path becomes "/home/Ann/new/a.txt".
        cut = host.rfind('/', cut - 1);
        if (cut == std::string::npos || cut == 0) break;
        std::string parent;
        if (FindExisting(fs, host.substr(0, cut), parent)) {
            path = parent + host.substr(cut);
            return true;
        }
    }
    path = std::move(host);
    return true;
}

}  // namespace brenvik::engine
