// GOTO label / GOSUB label / EXIT: jumps to label lines and subroutines.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"

namespace brenvik::engine {

void CmdGoto(Engine& e) {
    Text label = GetParam(e);
    label.upper();
    const int line = e.findLabelLine(label.view());
    if (line < 0) {
        e.state.errorCode = kLabelNotFound;
        return;
    }
    e.state.currentLine = line;
}

void CmdGosub(Engine& e) {
    RunState& st = e.state;
    if (st.gosubDepth >= kMaxNesting) {
        st.errorCode = kNestedTooDeeply;
        return;
    }
    ++st.gosubDepth;
    st.gosubStack[static_cast<std::size_t>(st.gosubDepth)] = {st.currentLine, st.repeatDepth};
    CmdGoto(e);
}

void CmdExit(Engine& e) {
    RunState& st = e.state;
    if (st.gosubDepth == 0) {
        st.runEnded = true;
        return;
    }
    const GosubEntry& entry = st.gosubStack[static_cast<std::size_t>(st.gosubDepth)];
    st.currentLine = entry.returnLine;
    st.repeatDepth = entry.savedRepeatDepth;
    --st.gosubDepth;
}

}  // namespace brenvik::engine
