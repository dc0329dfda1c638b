// %X = value: a line whose command word begins with "%". The variable is the word's second
// character; the rest of the word is ignored, and so is the line after the first parameter.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"

namespace brenvik::engine {

void CmdAssignment(Engine& e) {
    LineScan& s = e.scan;
    const int slot = s.commandWord.size() >= 2 ? VarSlot(s.commandWord[1]) : 0;
    if (slot == 0) {
        e.state.errorCode = kInvalidVariable;
        return;
    }
    while (s.at(s.scanPos) == kBlank && s.scanPos < s.length()) ++s.scanPos;
    if (s.beyond(s.scanPos) || s.at(s.scanPos) != U'=') {
        e.state.errorCode = kEqualsExpected;
        return;
    }
    ++s.scanPos;
    while (s.at(s.scanPos) == kBlank && s.scanPos < s.length()) ++s.scanPos;
    e.vars.assign(slot, GetParam(e));
}

}  // namespace brenvik::engine
