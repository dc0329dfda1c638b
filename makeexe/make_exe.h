// Make EXE: a copy of the launcher, named for the script and carrying an icon, written into the
// current directory. The logic of the Make EXE dialog, without the dialog.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/icon_slot.h"

namespace brenvik::makeexe {

inline constexpr std::size_t kIconSlotOffset = VLRUN_ICON_SLOT_OFFSET;
inline constexpr std::size_t kIconImageSize = VLRUN_ICON_SLOT_SIZE;
inline constexpr std::size_t kIconFileSize = VLRUN_ICON_FILE_SIZE;
inline constexpr std::size_t kIconImageStart = VLRUN_ICON_IMAGE_START;

using IconImage = std::array<unsigned char, kIconImageSize>;

inline constexpr char kWrongIconFile[] = "Wrong type of icon file";

// The file-name part of the script window's caption: what follows its last "/", "\" or ":".
std::string ScriptFileName(std::string_view caption);

// The launcher's file name for the script in the caption: its file name up to the first "."
// (REPORT.VLT gives REPORT, MY.TEST.VLT gives MY), empty when that is nothing.
std::string LauncherName(std::string_view caption);

// The 744-byte image of an icon file from byte 22, or nothing when the file is not exactly
// 766 bytes long or cannot be read.
std::optional<IconImage> ReadIconImage(const std::string& path);

// An icon file of the image: the header and one directory entry of a 32 x 32, 16-colour icon,
// then the image (766 bytes), as an icon file that Make EXE takes.
std::vector<unsigned char> IconFileBytes(const IconImage& image);

// The launcher image with icon in its icon slot.
std::vector<unsigned char> WithIcon(std::span<const unsigned char> launcher, const IconImage& icon);

// The icon image in the launcher's slot.
IconImage SlotIcon(std::span<const unsigned char> launcher);

// Writes bytes as path with the mode given, through FileReplacement (a file there, read-only or
// not, is replaced; a failure leaves it as it was). Empty on success, else the reason.
std::string WriteProgramFile(const std::string& path, std::span<const unsigned char> bytes,
                             unsigned mode);

// What OK in the dialog asks for.
struct Request {
    std::string caption;    // the script window's caption: the script's path
    std::string directory;  // where the launcher goes: the current directory
    std::string iconFile;   // the chosen icon file; empty: the launcher's own icon
};

// What came of it: the launcher's path when it was written, else the warning to show.
struct Outcome {
    std::string path;
    std::string warning;
    IconImage icon{};  // the icon the launcher carries
    bool written() const { return warning.empty(); }
};

// Makes the launcher for the request from the launcher image: refuses an empty name and the
// script's own file name, an icon file of the wrong size, and reports a failed write; in none
// of these is anything written.
Outcome MakeLauncher(const Request& request, std::span<const unsigned char> launcher);

}  // namespace brenvik::makeexe
