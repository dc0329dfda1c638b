// What is said under a failing line of a run's report: a caret under the column where the
// mistake stands and a hint that names the usual cause and its help topic. vlt prints both
// under the line; the environment's error dialog shows the hint.
#pragma once

#include <string>
#include <vector>

#include "engine/error_report.h"

namespace brenvik::check {

struct FailedLineExplanation {
    // Blanks (the line's own tabs where it has them) up to a "^" under the mistake, in the line
    // as the report shows it; empty when the column is not known.
    std::string caret;
    // "did you mean INFO? (help: key_INFO)"; empty when the check knows nothing about the error.
    std::string hint;
};

// lines: the script as written; report: the failing line's number and the line as the report
// shows it (without its leading and trailing blanks); code: the error code.
FailedLineExplanation ExplainFailedLine(const std::vector<std::u32string>& lines,
                                        const engine::ErrorReport& report, int code);

// The lines vlt prints under the failing line: the caret line and "hint: " with the hint, each
// ended by a line feed; empty when there is neither.
std::string ExplanationLines(const FailedLineExplanation& explanation);

}  // namespace brenvik::check
