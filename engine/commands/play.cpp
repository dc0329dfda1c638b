// PLAY sound, WAIT: plays a sound file (found beside the scripts when the name alone is not a
// file) or, for a name that is no file, the desktop's event sound nearest to it. Exactly WAIT (in
// any case) plays to the end before the next line; anything else starts it and goes on.
#include <string>

#include "engine/commands.h"
#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/params.h"
#include "engine/script_path.h"
#include "engine/text_codec.h"
#include "platform/sound.h"

namespace brenvik::engine {

void CmdPlay(Engine& e) {
    const Text resolved = ResolveScriptPath(e, GetParam(e));
    Text wait = GetParam(e);
    wait.upper();

    std::string name = EncodeUtf8(resolved.view());
    std::string path;
    if (e.platform.files != nullptr && ExistingOrHostPath(*e.platform.files, name, path)) {
        name = path;
    }
    e.state.okFlag = e.platform.sound != nullptr && e.platform.sound->play(name, wait == U"WAIT");
}

}  // namespace brenvik::engine
