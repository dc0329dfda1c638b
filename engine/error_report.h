// What a run that failed, reached its breakpoint or was stopped reports: the error dialog shows
// it, vlt and an unattended veltra write it to standard error.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace brenvik::engine {

struct ErrorReport {
    int lineNumber = 0;   // the line that failed, or that runs next, as the user counts (from 1)
    std::string command;  // that line as written, without leading and trailing blanks (UTF-8)
    std::string message;  // the message of the error code; empty for a code without one

    friend bool operator==(const ErrorReport&, const ErrorReport&) = default;
};

// The report on a terminal: "FILE:LINE: MESSAGE", then the line as written, each line ended.
std::string TerminalReport(std::string_view scriptPath, const ErrorReport& report);

// Writes TerminalReport to the stream and flushes it.
void WriteRunReport(std::FILE* to, std::string_view scriptPath, const ErrorReport& report);

}  // namespace brenvik::engine
