/*
 * Answers questions about the machine and the process by asking the kernel at the time of the
 * call; no figures are cached. memory() and kernelVersion() fetch raw text and leave its
 * interpretation to static parsers, which need no object. Display figures are passed on from
 * display_, which this class does not delete, so the object behind it must outlive its use here.
 */
#include "platform/linux/posix_system_info.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern char** environ;

namespace brenvik::platform {
namespace {

// Reads a whole small file (those under /proc report a size of 0, so it is read to the end).
bool ReadSmallFile(const char* path, std::string& text) {
    std::FILE* f = std::fopen(path, "r");
    if (f == nullptr) return false;
    text.clear();
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    return true;
}

// The number of kB on the line "key: N kB" of a meminfo text; false when the key is missing.
bool MeminfoField(const std::string& text, std::string_view key, std::uint64_t& kb) {
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without a newline ends at the text's end, since find then gives npos.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line(text.data() + at, end - at);
        // The key must start the line and be followed by a colon, so "Cached" matches neither
        // "SwapCached:" nor a longer name that begins with it.
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
            line[key.size()] == ':') {
            std::uint64_t v = 0;
            bool digits = false;
            for (std::size_t i = key.size() + 1; i < line.size(); ++i) {
                const char c = line[i];
                if (c >= '0' && c <= '9') {
                    v = v * 10 + static_cast<std::uint64_t>(c - '0');
                    digits = true;
                } else if (digits) {
                    break;
                }
            }
            if (!digits) return false;
            kb = v;
            return true;
        }
        at = end + 1;
    }
    return false;
}

}  // namespace

Version PosixSystemInfo::ParseRelease(const std::string& release) {
    Version v;
    std::size_t i = 0;
    auto number = [&](int& out) {
        const std::size_t start = i;
        long value = 0;
        // The bound keeps the value within an int: reading stops at six significant digits.
        // "1234567.8" gives major 123456 and stops at the 7, so no dot is seen and minor stays 0.
        while (i < release.size() && release[i] >= '0' && release[i] <= '9' && value < 100000) {
            value = value * 10 + (release[i] - '0');
            ++i;
        }
        out = static_cast<int>(value);
        return i > start;
    };
    if (!number(v.major)) return Version{};
    if (i < release.size() && release[i] == '.') {
        ++i;
        if (!number(v.minor)) v.minor = 0;
    }
    return v;
}

bool PosixSystemInfo::ParseMeminfo(const std::string& text, MemoryFigures& figures) {
    std::uint64_t total = 0;
    if (!MeminfoField(text, "MemTotal", total)) return false;
    std::uint64_t available = 0;
    if (!MeminfoField(text, "MemAvailable", available)) {
        // A field that is missing here too leaves its zero and adds nothing to the sum.
        std::uint64_t free = 0, buffers = 0, cached = 0;
        MeminfoField(text, "MemFree", free);
        MeminfoField(text, "Buffers", buffers);
        MeminfoField(text, "Cached", cached);
        available = free + buffers + cached;
    }
    figures.totalBytes = total * 1024;
    // Available memory is capped at the total before conversion: 1200 kB available of 1000 kB
    // gives 1024000 bytes.
    figures.availableBytes = std::min(available, total) * 1024;
    return true;
}

Version PosixSystemInfo::kernelVersion() {
    struct utsname u {};
    if (::uname(&u) != 0) return Version{};
    return ParseRelease(u.release);
}

Version PosixSystemInfo::windowSystemVersion() {
    return display_ != nullptr ? display_->windowSystemVersion() : Version{};
}

bool PosixSystemInfo::memory(MemoryFigures& figures) {
    std::string text;
    return ReadSmallFile("/proc/meminfo", text) && ParseMeminfo(text, figures);
}

bool PosixSystemInfo::handles(HandleFigures& figures) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) return false;
    std::uint64_t used = 0;
    while (const dirent* entry = ::readdir(dir)) {
        // Skips "." and ".."; the other entries are named by descriptor number.
        if (entry->d_name[0] != '.') ++used;
    }
    ::closedir(dir);
    // The directory stream itself held one descriptor while it was counted.
    if (used > 0) --used;
    // No limit reads as the largest count there is.
    figures.limit = static_cast<std::uint64_t>(limit.rlim_cur);
    figures.used = used;
    return true;
}

ScreenFigures PosixSystemInfo::screen() {
    return display_ != nullptr ? display_->screen() : ScreenFigures{};
}

std::vector<std::string> PosixSystemInfo::environment() {
    std::vector<std::string> entries;
    // environ itself can be null, for instance after clearenv().
    for (char** p = environ; p != nullptr && *p != nullptr; ++p)
        entries.emplace_back(*p);
    return entries;
}

}  // namespace brenvik::platform
