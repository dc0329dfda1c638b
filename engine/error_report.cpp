#include "engine/error_report.h"

namespace brenvik::engine {

std::string TerminalReport(std::string_view scriptPath, const ErrorReport& report) {
    std::string text(scriptPath);
    text += ':' + std::to_string(report.lineNumber) + ": " + report.message + '\n';
    text += report.command + '\n';
    return text;
}

void WriteRunReport(std::FILE* to, std::string_view scriptPath, const ErrorReport& report) {
    const std::string text = TerminalReport(scriptPath, report);
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

}  // namespace brenvik::engine
