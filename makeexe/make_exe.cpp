/*
 * Turns a script's caption into an executable launcher on disk. MakeLauncher drives the rest: it
 * derives the name, takes the icon from the launcher's slot or from a chosen file, patches a copy
 * of the launcher in memory and hands the bytes to WriteFileInPlace. Its checks come before the
 * write, so a refused request leaves the disk untouched. Failures travel as text, where an empty
 * string means success.
 */
#include "makeexe/make_exe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace brenvik::makeexe {

std::string ScriptFileName(std::string_view caption) {
    const std::size_t cut = caption.find_last_of("/\\:");
    // A caption that ends in a separator gives an empty name.
    return std::string(cut == std::string_view::npos ? caption : caption.substr(cut + 1));
}

std::string LauncherName(std::string_view caption) {
    const std::string name = ScriptFileName(caption);
    // Without a dot, find gives npos and the whole name is kept; ".VLT" gives an empty one.
    return name.substr(0, name.find('.'));
}

std::optional<IconImage> ReadIconImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // One byte of room beyond the valid size: a longer file then reads as 767 bytes and is refused
    // like a short one, without reading all of it.
    std::vector<char> bytes(kIconFileSize + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != kIconFileSize) return std::nullopt;
    IconImage image;
    std::copy_n(bytes.begin() + kIconImageStart, kIconImageSize, image.begin());
    return image;
}

std::vector<unsigned char> IconFileBytes(const IconImage& image) {
    // Reserved 0, type 1 (icon), one image; 32 x 32, 16 colours, 1 plane, 4 bits per pixel,
    // 744 bytes from byte 22. Numbers are little-endian.
    static constexpr unsigned char kHeader[kIconImageStart] = {
        0, 0, 1, 0, 1, 0, 32, 32, 16, 0, 1, 0, 4, 0, 0xe8, 0x02, 0, 0, kIconImageStart, 0, 0, 0};
    // 22 bytes of header and 744 of image make 766, the length ReadIconImage accepts, so it gives
    // back the same image.
    std::vector<unsigned char> bytes(kIconFileSize);
    std::copy(std::begin(kHeader), std::end(kHeader), bytes.begin());
    std::copy(image.begin(), image.end(), bytes.begin() + kIconImageStart);
    return bytes;
}

std::vector<unsigned char> WithIcon(std::span<const unsigned char> launcher,
                                    const IconImage& icon) {
    // Works on a copy, leaving the caller's launcher unchanged. The launcher must extend at least
    // to the end of the slot, kIconSlotOffset + kIconImageSize bytes.
    std::vector<unsigned char> bytes(launcher.begin(), launcher.end());
    std::copy(icon.begin(), icon.end(), bytes.begin() + kIconSlotOffset);
    return bytes;
}

IconImage SlotIcon(std::span<const unsigned char> launcher) {
    IconImage icon;
    std::copy_n(launcher.begin() + kIconSlotOffset, kIconImageSize, icon.begin());
    return icon;
}

namespace {

// Reads errno, so it has to be called right after the call that failed.
std::string Reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::string WriteFileInPlace(const std::string& path, std::span<const unsigned char> bytes,
                             unsigned mode) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // The temporary file shares the target's directory because rename cannot cross file systems.
    // mkstemp replaces the X's in this string, which later names the file for rename and unlink.
    std::string temp = dir + "." + base + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return Reason("cannot create a file there");
    std::string failure;
    // mkstemp creates the file for its owner alone; fchmod sets the exact mode, regardless of the
    // umask.
    if (fchmod(fd, static_cast<mode_t>(mode)) != 0) failure = Reason("cannot set its mode");
    // write may take fewer bytes than asked, so the loop goes on from done; an interrupted call is
    // simply repeated.
    for (std::size_t done = 0; failure.empty() && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            failure = Reason("cannot write it");
        else
            done += static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename, so that after a crash the final name does not stand
    // for a file with missing contents.
    if (failure.empty() && fsync(fd) != 0) failure = Reason("cannot write it");
    // The descriptor is closed even after a failure, but the first reason is the one kept.
    if (close(fd) != 0 && failure.empty()) failure = Reason("cannot write it");
    if (failure.empty() && rename(temp.c_str(), path.c_str()) != 0) {
        failure = Reason("cannot put it in place");
    }
    if (!failure.empty()) unlink(temp.c_str());
    return failure;
}

Outcome MakeLauncher(const Request& request, std::span<const unsigned char> launcher) {
    Outcome outcome;
    const std::string name = LauncherName(request.caption);
    if (name.empty()) {
        outcome.warning = "The script's name \"" + ScriptFileName(request.caption) +
                          "\" gives no name for the launcher";
        return outcome;
    }
    // The names are equal when the script's has no dot: a script REPORT would be overwritten by
    // its own launcher.
    if (name == ScriptFileName(request.caption)) {
        outcome.warning = "The launcher would have the script's own name \"" + name +
                          "\": save the script as " + name + ".vlt first";
        return outcome;
    }
    // The default, replaced below only when a chosen icon file reads correctly.
    outcome.icon = SlotIcon(launcher);
    if (!request.iconFile.empty()) {
        const std::optional<IconImage> icon = ReadIconImage(request.iconFile);
        if (!icon) {
            outcome.warning = kWrongIconFile;
            return outcome;
        }
        outcome.icon = *icon;
    }
    std::string path = request.directory;
    // An empty directory stays empty, which leaves the path relative to the current one; "/" gets
    // no second slash.
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    // Mode 0755 lets the copy be executed.
    const std::string failure = WriteFileInPlace(path, WithIcon(launcher, outcome.icon), 0755);
    if (!failure.empty()) {
        outcome.warning = "Cannot write " + path + ": " + failure;
        return outcome;
    }
    outcome.path = path;
    return outcome;
}

}  // namespace brenvik::makeexe
