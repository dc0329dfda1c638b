// REPEAT / UNTIL condition: post-tested loops. UNTIL belongs to the innermost open REPEAT, by
// the stack rather than by the text.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"

namespace brenvik::engine {

void CmdRepeat(Engine& e) {
    RunState& st = e.state;
    if (st.repeatDepth >= kMaxNesting) {
        st.errorCode = kNestedTooDeeply;
        return;
    }
    ++st.repeatDepth;
    st.repeatStack[static_cast<std::size_t>(st.repeatDepth)] = st.currentLine;
}

void CmdUntil(Engine& e) {
    RunState& st = e.state;
    if (st.repeatDepth < 1) {
        st.errorCode = kUntilWithoutRepeat;
        return;
    }
    if (!GetParam(e).empty()) {
        --st.repeatDepth;
    } else {
        st.currentLine = st.repeatStack[static_cast<std::size_t>(st.repeatDepth)];
    }
}

}  // namespace brenvik::engine
