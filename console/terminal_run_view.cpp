/*
 * Writes a failed run's report to err_, then the optional explanation, and flushes both.
 */
#include "console/terminal_run_view.h"

namespace brenvik::console {

void TerminalRunView::showError(const engine::ErrorReport& report) {
    engine::WriteRunReport(err_, scriptPath_, report);
    if (explain_) std::fputs(explain_(report).c_str(), err_);
    std::fflush(err_);
}

}  // namespace brenvik::console
