/*
 * Runs the script check over the whole script and turns one finding on the failing line into a
 * hint. A finding with the run's own error code wins; failing that, the first unclosed-call
 * warning serves for argument errors.
 */
#include "check/error_hint.h"

#include "check/script_check.h"

namespace brenvik::check {

ErrorHint ExplainError(const std::vector<std::u32string>& lines, int line, int code) {
    ErrorHint h;
    if (line < 0 || line >= static_cast<int>(lines.size())) return h;
    const std::vector<Diagnostic> found = CheckScript(lines);
    const Diagnostic* best = nullptr;
    for (const Diagnostic& d : found) {
        if (d.line != line + 1) continue;
        if (d.runCode == code) {
            best = &d;
            break;
        }
        // A call left open often makes its function miss an argument, or read the wrong one.
        const bool argumentError = code == 7 || code == 8 || code == 11 || code == 13;
        if (!best && argumentError && d.severity == Severity::kWarning &&
            d.message.find("is not closed") != std::string::npos) {
            best = &d;
        }
    }
    if (best) {
        h.column = best->column;
        h.hint = best->message;
        h.topic = best->topic;
    }
    return h;
}

}  // namespace brenvik::check
