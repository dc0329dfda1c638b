// The run control's view in a terminal: no windows, no menus; the error report goes to standard
// error as "FILE:LINE: MESSAGE" and then the line as written, and ending the program quits the
// event loop.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "engine/windowless_run_view.h"

namespace brenvik::console {

class TerminalRunView final : public engine::WindowlessRunView {
  public:
    TerminalRunView(std::FILE* err, std::string scriptPath, std::function<void()> quit)
        : err_(err), scriptPath_(std::move(scriptPath)), quit_(std::move(quit)) {}

    void showError(const engine::ErrorReport& report) override;
    // What the report adds below the failing line (a caret, a hint); nothing when not set.
    using Explain = std::function<std::string(const engine::ErrorReport& report)>;
    void explainWith(Explain explain) { explain_ = std::move(explain); }
    void endProgram() override {
        if (quit_) quit_();
    }
    // There is no one to type a command line: always Cancel.
    bool inputBox(std::string_view, std::string_view, std::string&) override { return false; }

  private:
    std::FILE* err_;
    std::string scriptPath_;
    std::function<void()> quit_;
    Explain explain_;
};

}  // namespace brenvik::console
