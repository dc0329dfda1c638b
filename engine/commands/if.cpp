// IF condition / ELSE / END: conditional blocks. A skipped branch continues at the line the block
// index finds for it (engine/block_index.h); skipped lines are only classified, never run.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"

namespace brenvik::engine {

void CmdIf(Engine& e) {
    if (!GetParam(e).empty()) return;
    const int target = e.findBlockEnd(e.state.currentLine, true);
    if (target < 0) e.state.errorCode = kMissingEndOrElse;
    if (e.state.errorCode == kNoError) e.state.currentLine = target;
}

void CmdElse(Engine& e) {
    const int target = e.findBlockEnd(e.state.currentLine, false);
    if (target < 0) {
        e.state.errorCode = kMissingEndOrElse;
    } else {
        e.state.currentLine = target;
    }
}

}  // namespace brenvik::engine
