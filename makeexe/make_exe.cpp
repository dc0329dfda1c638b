#include "makeexe/make_exe.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/dos_path.h"
#include "platform/linux/file_replacement.h"

namespace brenvik::makeexe {

std::string ScriptFileName(std::string_view caption) {
    return std::string(caption.substr(engine::FileNameStart(caption)));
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

// A full disk is said as such; any other failure with what was being done.
std::string Reason(const char* what, int error) {
    if (error == ENOSPC || error == EDQUOT) return platform::WriteFailureText(error);
    return std::string(what) + ": " + platform::WriteFailureText(error);
}

}  // namespace

std::string WriteProgramFile(const std::string& path, std::span<const unsigned char> bytes,
                             unsigned mode) {
    platform::FileReplacement::Options options;
    options.mode = static_cast<mode_t>(mode);
    options.refuseReadOnly = false;
    platform::FileReplacement out(path, options);
    if (!out.ok()) return Reason("cannot create a file there", out.error());
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        return Reason("cannot write it", out.error());
    }
    if (!out.commit()) return Reason("cannot put it in place", out.error());
    return {};
}

Outcome MakeLauncher(const Request& request, std::span<const unsigned char> launcher) {
    Outcome outcome;
    const std::string name = LauncherName(request.caption);
    if (name.empty()) {
        outcome.warning = "The script's name \"" + ScriptFileName(request.caption) +
                          "\" gives no name for the launcher";
        return outcome;
    }
    if (name == ScriptFileName(request.caption)) {
        outcome.warning = "The launcher would have the script's own name \"" + name +
                          "\": save the script as " + name + ".vlt first";
        return outcome;
    }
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
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    const std::string failure = WriteProgramFile(path, WithIcon(launcher, outcome.icon), 0755);
    if (!failure.empty()) {
        outcome.warning = "Cannot write " + path + ": " + failure;
        return outcome;
    }
    outcome.path = path;
    return outcome;
}

}  // namespace brenvik::makeexe
