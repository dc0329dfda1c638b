// What a run's error report adds to the message: the column where the mistake stands and a hint
// for the common causes, found by the script check on the failing line.
#pragma once

#include <string>
#include <vector>

namespace brenvik::check {

struct ErrorHint {
    int column = 0;     // 1-based in the line as written; 0 when not known
    std::string hint;   // empty when the check has nothing to add
    std::string topic;  // the help topic of the hint
};

// The hint for error code `code` raised on line `line` (0-based) of the script.
ErrorHint ExplainError(const std::vector<std::u32string>& lines, int line, int code);

}  // namespace brenvik::check
