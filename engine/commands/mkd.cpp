// MKD directory: makes a directory, and its missing parents outermost first.
#include "engine/commands.h"
#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"
#include "engine/text_codec.h"
#include "platform/file_system.h"

namespace brenvik::engine {
namespace {

// Creates path; when that fails, makes the part before the last separator the same way and tries
// once more. A directory that exists already counts as a failure.
bool MakeDirectory(platform::FileSystem& fs, const std::string& path) {
    if (fs.makeDirectory(path)) return true;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return false;
    if (!MakeDirectory(fs, path.substr(0, slash))) return false;
    return fs.makeDirectory(path);
}

}  // namespace

void CmdMkd(Engine& e) {
    const Text directory = GetParam(e);
    if (!RequireParam(e, directory.view())) return;
    std::string path;
    e.state.okFlag = e.platform.files != nullptr &&
                     ExistingOrHostPath(*e.platform.files, EncodeUtf8(directory.view()), path) &&
                     MakeDirectory(*e.platform.files, path);
}

}  // namespace brenvik::engine
