// TITLE text: the caption of the script's message boxes.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"

namespace brenvik::engine {

void CmdTitle(Engine& e) {
    Text title = GetParam(e);
    if (!RequireParam(e, title.view())) return;
    title.truncate(kMaxTitle);
    e.state.title = title;
}

}  // namespace brenvik::engine
