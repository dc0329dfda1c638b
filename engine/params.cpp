#include "engine/params.h"

#include "engine/decoded_lines.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/plain_scan.h"

namespace brenvik::engine {

bool RequireParam(Engine& e, std::u32string_view param) {
    if (!param.empty()) return true;
    e.state.errorCode = kMissingParameter;
    return false;
}

void SubstituteVariable(Engine& e) {
    if (e.referenceScan) {
        PlainSubstituteVariable(e);
        return;
    }
    LineScan& s = e.scan;
    const int pos = s.scanPos;
    if (pos >= s.length()) return;  // a "%" at the end of the line stays
    const int slot = VarSlot(s.at(pos + 1));
    if (slot == 0) return;
    if (e.vars.isSet(slot)) {
        const Text& value = e.vars.get(slot);
        s.lineText.replace(pos - 1, 2, value.view(), s.limit());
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

namespace {

// The scan of GetParam, apart from the plan that may spare it; out of line so that a parameter
// read by its plan does not pay for the scan's registers.
[[gnu::noinline]] void ScanParam(Engine& e, Text& param) {
    LineScan& s = e.scan;
    e.readUnreadLine();
    bool quoted = false;
    // The scan works on a local position; a substitution or a call edits the line and moves
    // scanPos, which is taken back afterwards.
    int pos = s.scanPos;
    while (s.at(pos) == kBlank && pos < s.length())
        ++pos;
    const int start = pos;
    if (s.beyond(pos) || s.at(pos) == U',') {
        param.clear();
    } else {
        while (true) {
            const char32_t c = s.lineText[pos - 1];
            if (c == U'"') {
                quoted = true;
                do {
                    ++pos;
                } while (pos < s.length() && s.lineText[pos - 1] != U'"');
            } else if (c == U'%') {
                s.scanPos = pos;
                SubstituteVariable(e);
                pos = s.scanPos;
            } else if (c == U'@') {
                s.scanPos = pos;
                EvaluateCall(e);
                pos = s.scanPos;
            }
            ++pos;
            if (s.beyond(pos) || s.lineText[pos - 1] == U',') break;
        }
        // Edits behind the start never happen, but a cut line may end before the scan does.
        const int first = std::min(start, s.length() + 1);
        const int last = std::min(pos - 1, s.length());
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
    if (!s.beyond(pos) && s.at(pos) == U',') ++pos;
    s.scanPos = pos;
}

}  // namespace

void GetParam(Engine& e, Text& param) {
    if (e.referenceScan) {
        PlainGetParam(e, param);
        return;
    }
    const LineScan& s = e.scan;
    if (s.decoded != nullptr && s.decoded->oneParam && e.planParam != nullptr &&
        e.planParam(e, param)) {
        return;
    }
    ScanParam(e, param);
}

}  // namespace brenvik::engine
