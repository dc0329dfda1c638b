// A RunView for tests: records what the run control does to the windows and menus, answers the
// check marks and the input box from its fields, and keeps one log of every call in order.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_view.h"
#include "platform/fake/answers.h"

namespace brenvik::engine {

// How a test failure shows a report.
inline void PrintTo(const ErrorReport& r, std::ostream* os) {
    *os << "{line " << r.lineNumber << ", \"" << r.command << "\", \"" << r.message << "\"}";
}

}  // namespace brenvik::engine

namespace brenvik::testing {

class FakeRunView final : public engine::RunView {
  public:
    struct InputAsked {
        std::string caption;
        std::string prompt;
        std::string value;  // the value the box offered
    };
    struct WindowState {
        bool visible = true;
        bool minimized = false;
        bool remembered = false;
        bool rememberedMinimized = false;
    };

    // The check marks the run control reads.
    bool singleStep = false;
    bool watchVars = false;
    bool minimizeOnRun = false;

    // Answers of the input box, oldest first: a text for OK, nothing for Cancel. Cancel when
    // the queue is empty.
    std::deque<std::optional<std::string>> inputAnswers;

    // Runs while the error dialog is open (the modal loop), after it has been recorded.
    std::function<void(const engine::ErrorReport&)> onError;

    // The state the calls leave behind.
    bool editorReadOnly = false;
    bool startEnabled = true;
    bool continueEnabled = false;
    bool stopEnabled = false;
    WindowState windows[3];
    std::vector<int> selections;  // the lines selected, in order
    std::vector<engine::ErrorReport> errors;
    std::vector<InputAsked> inputsAsked;
    bool breakpointDown = false;
    int pausedLine = -1;
    int cursorUpdates = 0;
    int watchRefreshes = 0;
    int quitPosted = 0;
    // Every call, as "editor read-only", "start on", "select 2", "error 3", "minimize main",
    // "quit" and so on.
    std::vector<std::string> log;

    const WindowState& window(Window w) const { return windows[static_cast<int>(w)]; }
    bool logged(std::string_view entry) const {
        for (const std::string& e : log) {
            if (e == entry) return true;
        }
        return false;
    }
    // Position of the first log entry equal to entry, or -1.
    int logIndex(std::string_view entry) const {
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i] == entry) return static_cast<int>(i);
        }
        return -1;
    }
    // The idle or ended state: editor editable, only Start enabled.
    bool idle() const {
        return !editorReadOnly && startEnabled && !continueEnabled && !stopEnabled;
    }
    // Running or suspended: editor read-only, only Stop enabled.
    bool running() const {
        return editorReadOnly && !startEnabled && !continueEnabled && stopEnabled;
    }
    // Stopped and continuable: Start and Continue enabled, and Stop, which ends the paused run.
    bool stopped() const {
        return !editorReadOnly && startEnabled && continueEnabled && stopEnabled;
    }

    void setEditorReadOnly(bool readOnly) override {
        editorReadOnly = readOnly;
        log.push_back(readOnly ? "editor read-only" : "editor editable");
    }
    void setStartEnabled(bool enabled) override {
        startEnabled = enabled;
        log.push_back(enabled ? "start on" : "start off");
    }
    void setContinueEnabled(bool enabled) override {
        continueEnabled = enabled;
        log.push_back(enabled ? "continue on" : "continue off");
    }
    void setStopEnabled(bool enabled) override {
        stopEnabled = enabled;
        log.push_back(enabled ? "stop on" : "stop off");
    }
    bool singleStepChecked() const override { return singleStep; }
    bool watchVarsChecked() const override { return watchVars; }
    bool minimizeOnRunChecked() const override { return minimizeOnRun; }
    void selectLine(int n) override {
        selections.push_back(n);
        log.push_back("select " + std::to_string(n));
    }
    void refreshWatch() override {
        ++watchRefreshes;
        log.push_back("watch");
    }
    void showError(const engine::ErrorReport& report) override {
        errors.push_back(report);
        log.push_back("error " + std::to_string(report.lineNumber));
        if (onError) onError(errors.back());
    }
    void setBreakpointDown(bool down) override {
        breakpointDown = down;
        log.push_back(down ? "breakpoint down" : "breakpoint up");
    }
    void updateCursorPosn() override {
        ++cursorUpdates;
        log.push_back("cursor");
    }
    void showPausedLine(int line) override {
        pausedLine = line;
        log.push_back("paused " + std::to_string(line));
    }
    void rememberWindowState(Window w) override {
        WindowState& s = state(w);
        s.remembered = true;
        s.rememberedMinimized = s.minimized;
        log.push_back("remember " + Name(w));
    }
    void minimizeWindow(Window w) override {
        state(w).minimized = true;
        log.push_back("minimize " + Name(w));
    }
    void restoreWindowState(Window w) override {
        WindowState& s = state(w);
        if (s.remembered) s.minimized = s.rememberedMinimized;
        log.push_back("restore " + Name(w));
    }
    void hideWindow(Window w) override {
        state(w).visible = false;
        log.push_back("hide " + Name(w));
    }
    void showWindow(Window w) override {
        state(w).visible = true;
        log.push_back("show " + Name(w));
    }
    void endProgram() override {
        ++quitPosted;
        log.push_back("quit");
    }
    bool inputBox(std::string_view caption, std::string_view prompt, std::string& value) override {
        inputsAsked.push_back({std::string(caption), std::string(prompt), value});
        log.push_back("input " + std::string(caption));
        return platform::TakeTextAnswer(inputAnswers, value);
    }

    static std::string Name(Window w) {
        switch (w) {
            case Window::kMain:
                return "main";
            case Window::kScript:
                return "script";
            case Window::kWatch:
                return "watch";
        }
        return "?";
    }

  private:
    WindowState& state(Window w) { return windows[static_cast<int>(w)]; }
};

}  // namespace brenvik::testing
