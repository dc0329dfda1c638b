// BEEP: the desktop's bell.
#include "engine/commands.h"
#include "engine/engine.h"
#include "platform/sound.h"

namespace brenvik::engine {

void CmdBeep(Engine& e) {
    if (e.platform.sound != nullptr) e.platform.sound->beep();
}

}  // namespace brenvik::engine
