// GOTO label / GOSUB label / EXIT: jumps to label lines and subroutines.
#include "engine/commands.h"
#include "engine/decoded_lines.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"

namespace brenvik::engine {

namespace {

// Whether the first parameter is plain text: no variable, call or quote before the first comma,
// so that it reads the same every time the line runs.
bool FirstParamIsPlain(const LineScan& s) {
    for (int p = s.scanPos; p <= s.length(); ++p) {
        const char32_t c = s.lineText[p - 1];
        if (c == U',') break;
        if (c == U'%' || c == U'@' || c == U'"') return false;
    }
    return true;
}

}  // namespace

void CmdGoto(Engine& e) {
    DecodedLine* decoded = e.scan.decoded;
    if (decoded != nullptr && decoded->jumpTarget >= 0) {
        e.state.currentLine = decoded->jumpTarget;
        return;
    }
    const bool plain = decoded != nullptr && FirstParamIsPlain(e.scan);
    Text label = GetParam(e);
    label.upper();
    const int line = e.findLabelLine(label.view());
    if (line < 0) {
        e.state.errorCode = kLabelNotFound;
        return;
    }
    if (plain) decoded->setJumpTarget(line);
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
