// The lines vlt prints under a failing line: a caret under the column where the mistake stands
// and a hint that names the usual cause and its help topic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/error_report.h"

namespace brenvik::console {

// lines: the script as written; report: the failing line's number and the line as the report
// shows it (without its leading and trailing blanks); code: the error code. Empty when the check
// knows nothing about the error.
std::string ExplainFailedLine(const std::vector<std::u32string>& lines,
                              const engine::ErrorReport& report, int code);

}  // namespace brenvik::console
