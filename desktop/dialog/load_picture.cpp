// Pictures of the dialog: a file found as scripts' pictures are found, read by the toolkit.
#include <string>

#include "desktop/dialog/dialog_record.h"
#include "engine/dos_path.h"
#include "engine/script_path.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {
namespace {

// Whether the extension of the file name part begins with "EXE" (any case).
bool IsProgramFile(const Text& name) {
    int dot = -1;
    for (int i = 0; i < name.size(); ++i) {
        if (name[i] == U'.') dot = i;
        if (name[i] == U'/' || name[i] == U'\\') dot = -1;
    }
    if (dot < 0 || name.size() - dot - 1 < 3) return false;
    Text ext = name.substr(dot + 1, 3);
    ext.upper();
    return ext == U"EXE";
}

}  // namespace

bool LoadPicture(Engine& e, platform::DialogControl& control, const Text& name) {
    const Text resolved = engine::ResolveScriptPath(e, name);
    // The icon of a program file is not read yet: such a picture stays as it was.
    if (IsProgramFile(resolved)) return false;
    const std::string utf8 = engine::EncodeUtf8(resolved.view());
    std::string path = utf8;
    if (e.platform.files != nullptr && !engine::ExistingOrHostPath(*e.platform.files, utf8, path)) {
        return false;
    }
    return control.loadPicture(path);
}

}  // namespace brenvik::desktop
