// CHD directory: changes the current directory; a drive letter and colon in front change the
// drive first (to the directory that drive is mapped to), and alone change only the drive.
#include "engine/commands.h"
#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"
#include "engine/text_codec.h"
#include "platform/file_system.h"

namespace brenvik::engine {
namespace {

bool IsDriveLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool ChangeDirectory(platform::FileSystem& fs, const Text& param) {
    const std::u32string_view text = param.view();
    std::u32string_view rest = text;
    if (text.size() >= 2 && IsDriveLetter(text[0]) && text[1] == U':') {
        std::string drive;
        if (!HostPath(fs, EncodeUtf8(text.substr(0, 2)), drive)) return false;
        // Already somewhere on that drive: the drive stays as it is.
        const std::string cwd = fs.currentDirectory();
        const bool onDrive = cwd == drive || (cwd.size() > drive.size() &&
                                              cwd.compare(0, drive.size(), drive) == 0 &&
                                              (drive.back() == '/' || cwd[drive.size()] == '/'));
        if (!onDrive && !fs.setCurrentDirectory(drive)) return false;
        rest = text.substr(2);
        if (rest.empty()) return true;
    }
    std::string path;
    if (!ExistingOrHostPath(fs, EncodeUtf8(text), path)) return false;
    return fs.setCurrentDirectory(path);
}

}  // namespace

void CmdChd(Engine& e) {
    const Text directory = GetParam(e);
    if (!RequireParam(e, directory.view())) return;
    e.state.okFlag = e.platform.files != nullptr && ChangeDirectory(*e.platform.files, directory);
}

}  // namespace brenvik::engine
