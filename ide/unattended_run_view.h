// The run control's view of an unattended run (veltra SCRIPT ARGS...): the environment's windows
// are never shown, so the window and menu switches do nothing; a failure, breakpoint or stop is
// reported in the script error dialog and then, for the caller (a shell, cron, a launcher), on
// standard error as "FILE:LINE: MESSAGE" and the line, as vlt reports it; the end of the run ends
// the program.
//
// Once the program has been told to stop from outside (SIGTERM or SIGINT), no dialog waits for a
// user: the report goes to standard error only.
#pragma once

#include <string>

#include "engine/windowless_run_view.h"

namespace brenvik::ide {

class Help;

class UnattendedRunView final : public engine::WindowlessRunView {
  public:
    // scriptName: the script's name as the error report on standard error gives it; help: where
    // the error dialog's Help button leads (none when null).
    explicit UnattendedRunView(std::string scriptName, Help* help = nullptr)
        : scriptName_(std::move(scriptName)), help_(help) {}

    void showError(const engine::ErrorReport& report) override;
    // Leaves the event loop once the caller has returned.
    void endProgram() override;
    bool inputBox(std::string_view caption, std::string_view prompt, std::string& value) override;

  private:
    std::string scriptName_;
    Help* help_;
};

}  // namespace brenvik::ide
