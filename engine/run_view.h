// What the run control does to the windows and menus of its host: the environment's script
// window, vlt's terminal, or a recording fake in tests. Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "engine/error_report.h"

namespace brenvik::engine {

class RunView {
  public:
    // The three windows whose states Minimize on Run remembers and gives back.
    enum class Window { kMain, kScript, kWatch };

    virtual ~RunView() = default;

    // The script editor: read-only while a run runs or is suspended.
    virtual void setEditorReadOnly(bool readOnly) = 0;

    // Start (the menu item and the Run button), Continue (item and button), Stop (item and
    // button).
    virtual void setStartEnabled(bool enabled) = 0;
    virtual void setContinueEnabled(bool enabled) = 0;
    virtual void setStopEnabled(bool enabled) = 0;

    // The check marks of Single Step, Watch Variables and Minimize on Run.
    virtual bool singleStepChecked() const = 0;
    virtual bool watchVarsChecked() const = 0;
    virtual bool minimizeOnRunChecked() const = 0;

    // Selects line n (0-based) of the editor, from its first character to its last, without the
    // line break; an n at or past the last line puts the caret at the end of the text.
    virtual void selectLine(int n) = 0;

    // Shows the variables and the run state anew in the watch window.
    virtual void refreshWatch() = 0;

    // The error dialog, modal. Returns when the user has closed it.
    virtual void showError(const ErrorReport& report) = 0;

    virtual void rememberWindowState(Window w) = 0;
    virtual void minimizeWindow(Window w) = 0;
    // Gives the window the state last remembered for it.
    virtual void restoreWindowState(Window w) = 0;
    virtual void hideWindow(Window w) = 0;
    virtual void showWindow(Window w) = 0;

    // Ends the program: posts the quit message, so the program ends once the event handler that
    // asks for it has returned.
    virtual void endProgram() = 0;

    // The debugging aids of the editor. A host without an editor has none, so these do nothing
    // unless it shows them.
    //
    // The Breakpoint toggle: down while a breakpoint is set.
    virtual void setBreakpointDown(bool /*down*/) {}
    // Records the caret's line and column and shows them, the modified mark and the breakpoint
    // line in the status bar.
    virtual void updateCursorPosn() {}
    // Marks the line (0-based) at which a stopped run continues, or no line (-1).
    virtual void showPausedLine(int /*line*/) {}

    // A modal input box with a caption, a prompt and an editable value (at most 255
    // characters). True with the edited value on OK; false on Cancel, leaving value as it was.
    virtual bool inputBox(std::string_view caption, std::string_view prompt,
                          std::string& value) = 0;
};

}  // namespace brenvik::engine
