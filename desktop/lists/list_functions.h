// The functions that read lists and directories: @COUNT, @INDEX, @ITEM, @NEXT, @MATCH and @FILE.
#pragma once

#include "engine/text.h"

namespace brenvik::engine {
class Engine;
}

namespace brenvik::desktop {

engine::Text FnCount(engine::Engine& e);
engine::Text FnIndex(engine::Engine& e);
engine::Text FnItem(engine::Engine& e);
engine::Text FnNext(engine::Engine& e);
engine::Text FnMatch(engine::Engine& e);
engine::Text FnFile(engine::Engine& e);

}  // namespace brenvik::desktop
