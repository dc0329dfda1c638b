// BEEP: the desktop's bell; okFlag tells whether it sounded (no sound device, no bell).
#include "engine/commands.h"
#include "engine/engine.h"
#include "platform/sound.h"

namespace brenvik::engine {

void CmdBeep(Engine& e) {
    e.state.okFlag = e.platform.sound != nullptr && e.platform.sound->beep();
}

}  // namespace brenvik::engine
