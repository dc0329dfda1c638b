// COPY source, destination: copies a file, expanding one stored in SZDD format. An error in the
// source stops the command with that error; an empty name is then error 2 (over an error the
// destination's calls left); nothing is copied when any error is set. A failed copy leaves no
// partial destination. A stop requested while a long copy runs ends it (the copy fails) and then
// the run.
#include "engine/commands.h"
#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"
#include "engine/run_loop.h"
#include "engine/text_codec.h"
#include "platform/file_system.h"

namespace brenvik::engine {

void CmdCopy(Engine& e) {
    const Text source = GetParam(e);
    if (e.state.errorCode != kNoError) return;
    const Text destination = GetParam(e);
    if (!RequireParam(e, source.view()) || !RequireParam(e, destination.view())) return;
    if (e.state.errorCode != kNoError) return;
    platform::FileSystem* fs = e.platform.files;
    std::string from;
    std::string to;
    e.state.okFlag = fs != nullptr && ExistingOrHostPath(*fs, EncodeUtf8(source.view()), from) &&
                     ExistingOrHostPath(*fs, EncodeUtf8(destination.view()), to) &&
                     fs->copyExpanding(from, to, [&e] { return StopPending(e); });
}

}  // namespace brenvik::engine
