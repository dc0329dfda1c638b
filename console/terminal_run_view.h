// The run control's view in a terminal: no windows, no menus; the error report goes to standard
// error as "FILE:LINE: MESSAGE" and then the line as written, and ending the program quits the
// event loop.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "engine/run_view.h"

namespace brenvik::console {

class TerminalRunView final : public engine::RunView {
  public:
    TerminalRunView(std::FILE* err, std::string scriptPath, std::function<void()> quit)
        : err_(err), scriptPath_(std::move(scriptPath)), quit_(std::move(quit)) {}

    void setEditorReadOnly(bool) override {}
    void setStartEnabled(bool) override {}
    void setContinueEnabled(bool) override {}
    void setStopEnabled(bool) override {}
    bool singleStepChecked() const override { return false; }
    bool watchVarsChecked() const override { return false; }
    bool minimizeOnRunChecked() const override { return false; }
    void selectRange(int, int) override {}
    void refreshWatch() override {}
    void showError(std::string_view lineNumber, std::string_view command,
                   std::string_view message) override;
    void rememberWindowState(Window) override {}
    void minimizeWindow(Window) override {}
    void restoreWindowState(Window) override {}
    void hideWindow(Window) override {}
    void showWindow(Window) override {}
    void endProgram() override {
        if (quit_) quit_();
    }
    // There is no one to type a command line: always Cancel.
    bool inputBox(std::string_view, std::string_view, std::string&) override { return false; }

  private:
    std::FILE* err_;
    std::string scriptPath_;
    std::function<void()> quit_;
};

}  // namespace brenvik::console
