// Pictures of the dialog: a file found as scripts' pictures are found, read by the toolkit, or
// the first icon of a Windows program file.
#include <string>

#include "desktop/dialog/dialog_record.h"
#include "desktop/dialog/program_icon.h"
#include "engine/dos_path.h"
#include "engine/script_path.h"
#include "engine/text_codec.h"
#include "platform/file_system.h"

namespace brenvik::desktop {
namespace {

// The position of the dot that begins the extension of the file name part, or -1.
int ExtensionDot(const Text& name) {
    int dot = -1;
    for (int i = 0; i < name.size(); ++i) {
        if (name[i] == U'.') dot = i;
        if (name[i] == U'/' || name[i] == U'\\') dot = -1;
    }
    return dot;
}

// Whether the extension of the file name part begins with "EXE" (any case).
bool IsProgramFile(const Text& name) {
    const int dot = ExtensionDot(name);
    if (dot < 0 || name.size() - dot - 1 < 3) return false;
    Text ext = name.substr(dot + 1, 3);
    ext.upper();
    return ext == U"EXE";
}

// The bytes of the file that name stands for, resolved as pictures are.
bool ReadResolved(Engine& e, const Text& name, std::string& bytes) {
    const std::string utf8 = engine::EncodeUtf8(engine::ResolveScriptPath(e, name).view());
    std::string path;
    return engine::ExistingOrHostPath(*e.platform.files, utf8, path) &&
           e.platform.files->readFile(path, bytes);
}

}  // namespace

bool LoadPicture(Engine& e, platform::DialogControl& control, const Text& name) {
    const Text resolved = engine::ResolveScriptPath(e, name);
    const std::string utf8 = engine::EncodeUtf8(resolved.view());
    std::string path = utf8;
    if (e.platform.files != nullptr && !engine::ExistingOrHostPath(*e.platform.files, utf8, path)) {
        return false;
    }
    if (!IsProgramFile(resolved)) return control.loadPicture(path);
    // A program file: its first icon. Launchers have no extension, so REPORT.EXE is also the
    // launcher REPORT when there is no REPORT.EXE.
    if (e.platform.files == nullptr) return false;
    std::string bytes;
    if (!ReadResolved(e, name, bytes) &&
        !ReadResolved(e, name.substr(0, ExtensionDot(name)), bytes)) {
        return false;
    }
    std::string ico;
    return FirstProgramIcon(bytes, ico) && control.loadIcon(ico);
}

}  // namespace brenvik::desktop
