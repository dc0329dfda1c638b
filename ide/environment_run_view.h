// The run control's view of the development environment: the script window's editor and Run
// items, the main window's run buttons and Minimize on Run, the error dialog and the windows'
// states. Each switch is one widget call.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "engine/run_view.h"

class QAction;
class QToolButton;

namespace brenvik::platform {
class InputBox;
}

namespace brenvik::ide {

class Help;
class ScriptGutter;
class MainWindow;
class ScriptWindow;

class EnvironmentRunView final : public engine::RunView {
  public:
    // inputBox: the box of the Command Line command.
    EnvironmentRunView(MainWindow& main, ScriptWindow& script, Help& help,
                       platform::InputBox& inputBox);

    // The watch window while it is open (the debugging views set it), or null.
    void setWatchWindow(QWidget* watch) { watch_ = watch; }
    // The watch grid's refresh.
    void setWatchRefresh(std::function<void()> refresh) { refreshWatch_ = std::move(refresh); }
    // The editor's gutter (the debugging views set it), or null.
    void setGutter(ScriptGutter* gutter) { gutter_ = gutter; }

    void setEditorReadOnly(bool readOnly) override;
    void setStartEnabled(bool enabled) override;
    void setContinueEnabled(bool enabled) override;
    void setStopEnabled(bool enabled) override;
    bool singleStepChecked() const override;
    bool watchVarsChecked() const override;
    bool minimizeOnRunChecked() const override;
    void selectLine(int n) override;
    void refreshWatch() override;
    void showError(const engine::ErrorReport& report) override;
    void rememberWindowState(Window w) override;
    void minimizeWindow(Window w) override;
    void restoreWindowState(Window w) override;
    void hideWindow(Window w) override;
    void showWindow(Window w) override;
    void endProgram() override;
    bool inputBox(std::string_view caption, std::string_view prompt, std::string& value) override;
    void setBreakpointDown(bool down) override;
    void updateCursorPosn() override;
    void showPausedLine(int line) override;

  private:
    QWidget* window(Window w) const;

    MainWindow& main_;
    ScriptWindow& script_;
    Help& help_;
    platform::InputBox& inputBox_;
    QPointer<QWidget> watch_;
    std::function<void()> refreshWatch_;
    ScriptGutter* gutter_ = nullptr;
    Qt::WindowStates remembered_[3] = {};
};

}  // namespace brenvik::ide
