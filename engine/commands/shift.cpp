// SHIFT: %2..%9 move down into %1..%8 and %9 becomes unset; %A..%Z stay.
#include "engine/commands.h"
#include "engine/engine.h"

namespace brenvik::engine {

void CmdShift(Engine& e) {
    for (int slot = 1; slot < 9; ++slot) {
        if (e.vars.isSet(slot + 1)) {
            e.vars.assign(slot, e.vars.get(slot + 1));
        } else {
            e.vars.unset(slot);
        }
    }
    e.vars.unset(9);
}

}  // namespace brenvik::engine
