/*
 * Prints a failed run's place, message and source line, then the hint that explain_ returns, if
 * one is set; the hint must follow because it points at that line.
 */
#include "console/terminal_run_view.h"

namespace brenvik::console {

void WriteRunReport(std::FILE* to, const std::string& scriptPath, std::string_view lineNumber,
                    std::string_view command, std::string_view message) {
    // A string_view need not end in a null character, so each goes out with its length.
    std::fprintf(to, "%s:%.*s: %.*s\n%.*s\n", scriptPath.c_str(),
                 static_cast<int>(lineNumber.size()), lineNumber.data(),
                 static_cast<int>(message.size()), message.data(), static_cast<int>(command.size()),
                 command.data());
    std::fflush(to);
}

void TerminalRunView::showError(std::string_view lineNumber, std::string_view command,
                                std::string_view message) {
    WriteRunReport(err_, scriptPath_, lineNumber, command, message);
    if (explain_) std::fputs(explain_(lineNumber, command).c_str(), err_);
    std::fflush(err_);
}

}  // namespace brenvik::console
