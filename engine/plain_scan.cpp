/*
 * Reads one parameter by editing the line in place, with scanPos as the position shared by every
 * step. PlainGetParam walks to the next comma and hands "%" and "@" to helpers that may change the
 * line and move scanPos. The parameter is therefore cut out only after the walk ends.
 */
#include "engine/plain_scan.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/params.h"

namespace brenvik::engine {

void PlainSubstituteVariable(Engine& e) {
    LineScan& s = e.scan;
    const int pos = s.scanPos;
    if (pos >= s.length()) return;  // a "%" at the end of the line stays
    const int slot = VarSlot(s.at(pos + 1));
    if (slot == 0) return;
    s.lineText.erase(pos - 1, 2);
    if (e.vars.isSet(slot)) {
        const Text& value = e.vars.get(slot);
        s.lineText.insert(pos - 1, value.view());
        // With "%A" at position 5 and a value of three characters, the value fills 5 to 7 and
        // scanPos becomes 7; the caller's advance then reads 8.
        s.scanPos = pos + value.size() - 1;
    } else {
        s.scanPos = pos - 1;
    }
}

void PlainGetParam(Engine& e, Text& param) {
    LineScan& s = e.scan;
    bool quoted = false;
    while (s.at(s.scanPos) == kBlank && s.scanPos < s.length())
        ++s.scanPos;
    const int start = s.scanPos;
    char32_t c = s.at(s.scanPos);
    if (!s.beyond(s.scanPos) && c != U',') {
        while (true) {
            if (c == U'"') {
                quoted = true;
                // Commas, "%" and "@" inside quotes are passed over untouched. An unclosed quote
                // runs to the end of the line.
                do {
                    ++s.scanPos;
                } while (s.scanPos < s.length() && s.at(s.scanPos) != U'"');
            } else if (c == U'%') {
                PlainSubstituteVariable(e);
            } else if (c == U'@') {
                EvaluateCall(e);
            }
            ++s.scanPos;
            c = s.at(s.scanPos);
            if (s.beyond(s.scanPos) || c == U',') break;
        }
    }
    // The characters from the start to the one before scanPos, as the edits left them; a cut
    // line may end before the scan does.
    Text raw;
    const int last = std::min(s.scanPos - 1, s.length());
    if (start <= last) raw = s.lineText.substr(start - 1, last - start + 1);
    param = TrimBlanks(raw.view());
    // Blanks were trimmed while the quotes still stood, so blanks just inside them survive.
    if (quoted) {
        Text unquoted;
        for (char32_t ch : param)
            if (ch != U'"') unquoted.push_back(ch);
        param = unquoted;
    }
    if (!s.beyond(s.scanPos) && s.at(s.scanPos) == U',') ++s.scanPos;
}

}  // namespace brenvik::engine
