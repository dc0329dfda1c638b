// One finding of the script check: where it is, how sure, and what to do about it.
#pragma once

#include <string>

namespace brenvik::check {

enum class Severity { kWarning, kError };

struct Diagnostic {
    int line = 0;    // 1-based, as the user counts lines
    int column = 0;  // 1-based, in the line as written
    Severity severity = Severity::kError;
    // The error code a run gives when it reaches the line (0: the run goes on, or the finding
    // concerns the script's structure rather than one line's run).
    int runCode = 0;
    std::string message;  // what is wrong, and the fix
    std::string topic;    // the help topic that explains it ("key_INFO", "fn_LEN"); may be empty
};

}  // namespace brenvik::check
