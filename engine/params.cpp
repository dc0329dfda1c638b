#include "engine/params.h"

#include "engine/engine.h"
#include "engine/error_codes.h"

namespace brenvik::engine {

void SubstituteVariable(Engine& e) {
    LineScan& s = e.scan;
    const int pos = s.scanPos;
    if (pos >= s.length()) return;  // a "%" at the end of the line stays
    const int slot = VarSlot(s.at(pos + 1));
    if (slot == 0) return;
    if (e.vars.isSet(slot)) {
        const Text& value = e.vars.get(slot);
        s.lineText.replace(pos - 1, 2, value.view());
        s.scanPos = pos + value.size() - 1;
    } else {
        s.lineText.erase(pos - 1, 2);
        s.scanPos = pos - 1;
    }
}

void EvaluateCall(Engine& e) {
    if (e.evalFunction != nullptr) {
        e.evalFunction(e);
    } else {
        e.state.errorCode = kInvalidFunction;
    }
}

Text GetParam(Engine& e) {
    Text param;
    GetParam(e, param);
    return param;
}

void GetParam(Engine& e, Text& param) {
    LineScan& s = e.scan;
    bool quoted = false;
    while (s.at(s.scanPos) == kBlank && s.scanPos < s.length())
        ++s.scanPos;
    const int start = s.scanPos;
    if (s.beyond(s.scanPos) || s.at(s.scanPos) == U',') {
        param.clear();
    } else {
        while (true) {
            const char32_t c = s.at(s.scanPos);
            if (c == U'"') {
                quoted = true;
                do {
                    ++s.scanPos;
                } while (s.scanPos < s.length() && s.at(s.scanPos) != U'"');
            } else if (c == U'%') {
                SubstituteVariable(e);
            } else if (c == U'@') {
                EvaluateCall(e);
            }
            ++s.scanPos;
            if (s.beyond(s.scanPos) || s.at(s.scanPos) == U',') break;
        }
        // Edits behind the start never happen, but a cut line may end before the scan does.
        const int first = std::min(start, s.length() + 1);
        const int last = std::min(s.scanPos - 1, s.length());
        int b = first;
        int end = std::max(first - 1, last);
        while (b <= end && s.lineText[b - 1] == kBlank)
            ++b;
        while (end >= b && s.lineText[end - 1] == kBlank)
            --end;
        if (!quoted) {
            param.assign(s.lineText.view().substr(static_cast<std::size_t>(b - 1),
                                                  static_cast<std::size_t>(end - b + 1)));
        } else {
            param.clear();
            for (int p = b; p <= end; ++p) {
                if (s.lineText[p - 1] != U'"') param.push_back(s.lineText[p - 1]);
            }
        }
    }
    if (!s.beyond(s.scanPos) && s.at(s.scanPos) == U',') ++s.scanPos;
}

}  // namespace brenvik::engine
