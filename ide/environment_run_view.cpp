#include "ide/environment_run_view.h"

#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>

#include "ide/error_dialog.h"
#include "ide/help.h"
#include "ide/main_window.h"
#include "ide/script_document.h"
#include "ide/script_gutter.h"
#include "ide/script_window.h"
#include "platform/input_box.h"
#include "platform/qt/qt_modal_gate.h"

namespace brenvik::ide {

EnvironmentRunView::EnvironmentRunView(MainWindow& main, ScriptWindow& script, Help& help,
                                       platform::InputBox& inputBox)
    : main_(main), script_(script), help_(help), inputBox_(inputBox) {}

void EnvironmentRunView::setEditorReadOnly(bool readOnly) {
    script_.editor()->setReadOnly(readOnly);
}

void EnvironmentRunView::setStartEnabled(bool enabled) {
    script_.action("StartItem")->setEnabled(enabled);
    main_.button("RunBtn")->setEnabled(enabled);
}

void EnvironmentRunView::setContinueEnabled(bool enabled) {
    script_.action("ContinueItem")->setEnabled(enabled);
    main_.button("ContinueBtn")->setEnabled(enabled);
}

void EnvironmentRunView::setStopEnabled(bool enabled) {
    script_.action("StopItem")->setEnabled(enabled);
    main_.button("StopBtn")->setEnabled(enabled);
    // Stop is there exactly while a run goes on or is paused: the run keeps its script.
    script_.scriptTabs()->setEnabled(!enabled);
}

bool EnvironmentRunView::singleStepChecked() const {
    // Reading the menu item is enough, because DebugViews keeps the toolbar button equal to it.
    return script_.action("SingleStepItem")->isChecked();
}

bool EnvironmentRunView::watchVarsChecked() const {
    return script_.action("WatchVarItem")->isChecked();
}

bool EnvironmentRunView::minimizeOnRunChecked() const {
    return main_.action("MinimizeItem")->isChecked();
}

void EnvironmentRunView::selectLine(int n) {
    // The span comes from the document's CRLF line measure, and setSelection gets its start and
    // length unchanged.
    const TextSpan line = script_.document().crlfLineSpan(n);
    script_.setSelection(line.start, line.length);
}

void EnvironmentRunView::refreshWatch() {
    if (refreshWatch_) refreshWatch_();
}

void EnvironmentRunView::showError(const engine::ErrorReport& report) {
    if (platform::ModalGate::refused()) return;
    ErrorDialog dialog(script_.isVisible() ? static_cast<QWidget*>(&script_) : &main_);
    dialog.setReport(report);
    dialog.setHint(script_.failedLineHint(report));
    QObject::connect(&dialog, &ErrorDialog::helpRequested, &dialog,
                     [this] { help_.jump(QString::fromLatin1(kErrorMessagesTopic)); });
    dialog.exec();
}

// Gives null for the watch window while watching is off; the callers below then do nothing.
QWidget* EnvironmentRunView::window(Window w) const {
    switch (w) {
        case Window::kMain:
            return &main_;
        case Window::kScript:
            return &script_;
        case Window::kWatch:
            return watch_;
    }
    return nullptr;
}

void EnvironmentRunView::rememberWindowState(Window w) {
    // One slot per window, overwritten by each call; restoreWindowState reads the same slot, so
    // this has to run before minimizing.
    if (QWidget* win = window(w)) remembered_[static_cast<int>(w)] = win->windowState();
}

void EnvironmentRunView::minimizeWindow(Window w) {
    // The script and watch windows are hidden right after: a hidden window shows no icon, and
    // the window manager's answer to an iconify request that comes after the hide would make
    // the window come back as an icon when it is shown again.
    if (w != Window::kMain) return;
    if (QWidget* win = window(w)) win->setWindowState(win->windowState() | Qt::WindowMinimized);
}

void EnvironmentRunView::restoreWindowState(Window w) {
    // Sets the whole remembered state, which also removes the minimized flag if the window did not
    // have it then.
    if (QWidget* win = window(w)) win->setWindowState(remembered_[static_cast<int>(w)]);
}

void EnvironmentRunView::hideWindow(Window w) {
    if (QWidget* win = window(w)) win->hide();
}

void EnvironmentRunView::showWindow(Window w) {
    QWidget* win = window(w);
    if (win == nullptr) return;
    // A window that was minimised and then hidden is mapped again as an icon unless its state
    // is given again once it is shown.
    const Qt::WindowStates state = remembered_[static_cast<int>(w)];
    win->show();
    win->setWindowState(state);
    if ((state & Qt::WindowMinimized) == 0) {
        win->raise();
        if (w == Window::kScript) win->activateWindow();
    }
}

void EnvironmentRunView::endProgram() {
    // Queued, so exit is not called inside this function: the caller gets control back first, and
    // the event loop ends when it handles the posted call.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool EnvironmentRunView::inputBox(std::string_view caption, std::string_view prompt,
                                  std::string& value) {
    return inputBox_.ask(caption, prompt, value);
}

void EnvironmentRunView::setBreakpointDown(bool down) {
    // setChecked emits no clicked signal, so this does not come back through breakpointBtnClick.
    // The gutter is repainted because it reads the breakpoint line only when asked.
    main_.button("BreakpointBtn")->setChecked(down);
    if (gutter_) gutter_->update();
}

void EnvironmentRunView::updateCursorPosn() {
    script_.updateCursorPosn();
}

void EnvironmentRunView::showPausedLine(int line) {
    if (gutter_) gutter_->setPausedLine(line);
}

}  // namespace brenvik::ide
