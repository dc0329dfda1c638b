// IF condition / ELSE / END: conditional blocks, found by scanning the lines below at the moment
// a branch is skipped. Skipped lines are only classified, never run.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/params.h"

namespace brenvik::engine {
namespace {

// The words that open, divide and close a block.
constexpr Keywords kBlockWords{"IFELSEND"};

}  // namespace

// line -> blanks word ...; the word ends before the next blank or, with no blank after it, before
// the line's last character ("END" reads as "EN", "EX" as "E").
LineClass ClassifyLine(const Text& line) {
    const int len = line.size();
    int p = 0;
    while (p < len - 1 && line[p] == kBlank)
        ++p;
    if (p >= len - 1) return LineClass::kOther;
    const char32_t first = UpperChar(line[p]);
    if (first != U'E' && first != U'I') return LineClass::kOther;
    int end = p;
    while (end < len && line[end] != kBlank)
        ++end;
    if (end == len) end = len - 1;
    Text word = line.substr(p, end - p);
    word.upper();
    switch (KeywordLookup(word.view(), kBlockWords)) {
        case kBlockWords.at("IF"):
            return LineClass::kIf;
        case kBlockWords.at("ELSE"):
            return LineClass::kElse;
        case kBlockWords.at("END"):
            return LineClass::kEnd;
        default:
            return LineClass::kOther;
    }
}

namespace {

// The line after from that closes the block open at depth 1, or -1. An ELSE closes it only
// when elseCloses is set and it stands at the block's own depth.
int FindBlockEnd(Engine& e, int from, bool elseCloses) {
    const ScriptSource& src = e.source();
    const int count = src.lineCount();
    int depth = 1;
    Text line;
    for (int i = from + 1; i < count; ++i) {
        src.readLine(i, line);
        switch (ClassifyLine(line)) {
            case LineClass::kIf:
                ++depth;
                break;
            case LineClass::kElse:
                if (elseCloses && depth == 1) --depth;
                break;
            case LineClass::kEnd:
                --depth;
                break;
            case LineClass::kOther:
                break;
        }
        if (depth == 0) return i;
    }
    return -1;
}

}  // namespace

void CmdIf(Engine& e) {
    if (!GetParam(e).empty()) return;
    const int target = FindBlockEnd(e, e.state.currentLine, true);
    if (target < 0) e.state.errorCode = kMissingEndOrElse;
    if (e.state.errorCode == kNoError) e.state.currentLine = target;
}

void CmdElse(Engine& e) {
    const int target = FindBlockEnd(e, e.state.currentLine, false);
    if (target < 0) {
        e.state.errorCode = kMissingEndOrElse;
    } else {
        e.state.currentLine = target;
    }
}

}  // namespace brenvik::engine
