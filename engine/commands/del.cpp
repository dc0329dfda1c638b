// DEL file: deletes one file (no wildcards).
#include "engine/commands.h"
#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"
#include "engine/text_codec.h"
#include "platform/file_system.h"

namespace brenvik::engine {

// Turns the script's name into a host path and removes that file; an empty name returns before
// okFlag is assigned.
void CmdDel(Engine& e) {
    const Text file = GetParam(e);
    if (!RequireParam(e, file.view())) return;
    std::string path;
    // The order matters: path is filled before removeFile reads it, and any failing step makes
    // okFlag false.
    e.state.okFlag = e.platform.files != nullptr &&
                     ExistingOrHostPath(*e.platform.files, EncodeUtf8(file.view()), path) &&
                     e.platform.files->removeFile(path);
}

}  // namespace brenvik::engine
