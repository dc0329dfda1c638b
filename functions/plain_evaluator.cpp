#include "functions/plain_evaluator.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/plain_scan.h"
#include "functions/evaluator.h"

namespace brenvik::functions {

using engine::Engine;
using engine::LineScan;
using engine::Text;

void PlainEvalFunction(Engine& e) {
    LineScan& s = e.scan;
    const int start = s.scanPos;
    // The name's first character is passed unexamined, so even a "(" there belongs to the name.
    s.scanPos = start + 2;
    while (s.scanPos < s.length() && s.at(s.scanPos) != U'(')
        ++s.scanPos;
    if (s.scanPos >= s.length()) {
        e.state.errorCode = engine::kFunctionSyntax;
        return;
    }
    Text name = s.lineText.substr(start, s.scanPos - start - 1);
    name.upper();
    int number;
    FunctionFn fn = nullptr;
    if (LookupFunction(name.view(), number)) fn = e.function(number);
    Text result;
    if (fn == nullptr) {
        e.state.errorCode = engine::kInvalidFunction;
    } else {
        result = fn(e);
    }
    const int last = std::min(s.scanPos, s.length());
    s.lineText.erase(start - 1, last - start + 1);
    s.lineText.insert(start - 1, result.view());
    // Ends on the result's last character, so the caller's next step passes the result unscanned:
    // start 5 with "abc" gives 7, an empty result 4.
    s.scanPos = start + result.size() - 1;
}

Text PlainReadArg(Engine& e) {
    LineScan& s = e.scan;
    ++s.scanPos;
    while (s.at(s.scanPos) == engine::kBlank && s.scanPos < s.length())
        ++s.scanPos;
    if (s.scanPos >= s.length() || s.at(s.scanPos) == U',' || s.at(s.scanPos) == U')') return {};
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
            engine::PlainSubstituteVariable(e);
        } else if (c == U'@') {
            PlainEvalFunction(e);
        }
        ++s.scanPos;
        if (s.beyond(s.scanPos) || s.at(s.scanPos) == U',' || s.at(s.scanPos) == U')') break;
    }
    const int last = std::min(s.scanPos - 1, s.length());
    Text arg;
    if (start <= last) arg = s.lineText.substr(start - 1, last - start + 1);
    arg.truncate(static_cast<int>(engine::TrimTrailingBlanks(arg.view()).size()));
    if (!quoted) return arg;
    Text unquoted;
    for (char32_t c : arg)
        if (c != U'"') unquoted.push_back(c);
    return unquoted;
}

}  // namespace brenvik::functions
