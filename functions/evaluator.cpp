#include "functions/evaluator.h"

#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"

namespace brenvik::functions {
namespace {

using engine::LineScan;

// Replaces the call from position start through scanPos by result (both 1-based).
void Substitute(LineScan& s, int start, const Text& result) {
    const int last = std::min(s.scanPos, s.length());
    s.lineText.erase(start - 1, last - start + 1);
    s.lineText.insert(start - 1, result.view());
    s.scanPos = start + result.size() - 1;
}

}  // namespace

void EvalFunction(Engine& e) {
    LineScan& s = e.scan;
    const int start = s.scanPos;
    // name -> "@" characters "(": the first "(" after the character that follows the "@".
    s.scanPos = start + 2;
    while (s.at(s.scanPos) != U'(' && s.scanPos < s.length()) ++s.scanPos;
    if (s.at(s.scanPos) != U'(' || s.scanPos >= s.length()) {
        e.state.errorCode = engine::kFunctionSyntax;
        s.scanPos = std::max(s.scanPos, s.length());
        return;
    }
    s.commandWord = s.lineText.substr(start, s.scanPos - start - 1);
    s.commandWord.upper();
    Function function;
    FunctionFn fn = nullptr;
    if (LookupFunction(s.commandWord.view(), function)) fn = HandlerFor(function);
    Text result;
    if (fn == nullptr) {
        e.state.errorCode = engine::kInvalidFunction;
    } else {
        result = fn(e);
    }
    Substitute(s, start, result);
}

Text ReadArg(Engine& e) {
    LineScan& s = e.scan;
    ++s.scanPos;
    while (s.at(s.scanPos) == engine::kBlank && s.scanPos < s.length()) ++s.scanPos;
    if (s.scanPos >= s.length() || s.at(s.scanPos) == U',' || s.at(s.scanPos) == U')') {
        return {};
    }
    const int start = s.scanPos;
    bool quoted = false;
    while (true) {
        const char32_t c = s.at(s.scanPos);
        if (c == U'"') {
            quoted = true;
            do {
                ++s.scanPos;
            } while (s.scanPos < s.length() && s.at(s.scanPos) != U'"');
        } else if (c == U'%') {
            engine::SubstituteVariable(e);
        } else if (c == U'@') {
            EvalFunction(e);
        }
        ++s.scanPos;
        if (s.beyond(s.scanPos)) break;
        const char32_t next = s.at(s.scanPos);
        if (next == U',' || next == U')') break;
    }
    const int first = std::min(start, s.length() + 1);
    const int last = std::min(s.scanPos - 1, s.length());
    Text arg = s.lineText.substr(first - 1, last - first + 1);
    int end = arg.size();
    while (end > 0 && arg[end - 1] == engine::kBlank) --end;
    arg.truncate(end);
    if (quoted) {
        Text unquoted;
        for (char32_t ch : arg) {
            if (ch != U'"') unquoted.push_back(ch);
        }
        return unquoted;
    }
    return arg;
}

std::int32_t ReadIntArg(Engine& e) {
    const std::int32_t v = engine::TextToInt(ReadArg(e).view());
    e.state.okFlag = v != engine::kNotANumber;
    return v;
}

}  // namespace brenvik::functions
