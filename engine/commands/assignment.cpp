// %X = value: a line whose command word begins with "%". The variable is the word's second
// character; the rest of the word is ignored, and so is the line after the first parameter.
#include "engine/commands.h"
#include "engine/decoded_lines.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"

namespace brenvik::engine {

void CmdAssignment(Engine& e, int slot) {
    LineScan& s = e.scan;
    if (slot == 0) {
        e.state.errorCode = kInvalidVariable;
        return;
    }
    if (s.unreadLine >= 0) {
        // Run by its plan: the line, the same as when the plan was made, has its "=" and its
        // value where the plan begins.
        s.scanPos = s.decoded->plan->start;
        GetParam(e, e.vars.assignInPlace(slot));
        return;
    }
    while (s.at(s.scanPos) == kBlank && s.scanPos < s.length())
        ++s.scanPos;
    if (s.beyond(s.scanPos) || s.at(s.scanPos) != U'=') {
        e.state.errorCode = kEqualsExpected;
        return;
    }
    ++s.scanPos;
    while (s.at(s.scanPos) == kBlank && s.scanPos < s.length())
        ++s.scanPos;
    // The value goes straight into the slot; the parameter reads the slot's old text, if the line
    // names it, before anything is written.
    GetParam(e, e.vars.assignInPlace(slot));
}

}  // namespace brenvik::engine
