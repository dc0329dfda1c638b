// The run control's view of a host that shows no environment: no editor, no menus, no watch
// window, so their switches do nothing and no check mark is ever set. A host says only how it
// reports an error, ends the program and asks for a line.
#pragma once

#include "engine/run_view.h"

namespace brenvik::engine {

class WindowlessRunView : public RunView {
  public:
    void setEditorReadOnly(bool) override {}
    void setStartEnabled(bool) override {}
    void setContinueEnabled(bool) override {}
    void setStopEnabled(bool) override {}
    bool singleStepChecked() const override { return false; }
    bool watchVarsChecked() const override { return false; }
    bool minimizeOnRunChecked() const override { return false; }
    void selectLine(int) override {}
    void refreshWatch() override {}
    void rememberWindowState(Window) override {}
    void minimizeWindow(Window) override {}
    void restoreWindowState(Window) override {}
    void hideWindow(Window) override {}
    void showWindow(Window) override {}
};

}  // namespace brenvik::engine
