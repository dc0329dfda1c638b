#include "engine/run_control.h"

#include <string>

#include "engine/command_line.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/run_loop.h"
#include "engine/run_view.h"
#include "engine/text.h"
#include "engine/text_codec.h"
#include "platform/process_monitor.h"
#include "platform/timer.h"

namespace brenvik::engine {
namespace {

constexpr std::string_view kCommandLineCaption = "Command Line";
constexpr std::string_view kCommandLinePrompt = "Enter command parameters";

using Window = RunView::Window;

constexpr int kNoBreakpoint = -1;
// The breakpoint line is a signed 16-bit index.
constexpr int kLastBreakLine = 32767;

}  // namespace

RunControl::RunControl(Engine& e, RunView& view) : e_(e), view_(view) {
    e_.platform.timer->setTickHandler([this] { timerTick(); });
}

RunControl::~RunControl() {
    e_.platform.timer->setTickHandler(nullptr);
}

void RunControl::runPass(bool fresh, bool step) {
    RunState& st = e_.state;
    platform::Timer& timer = *e_.platform.timer;
    const bool interactive = st.interactive;
    paused_ = false;

    st.singleStep = step || view_.singleStepChecked();
    if (!st.waiting) {
        view_.showPausedLine(-1);
        view_.setEditorReadOnly(true);
        view_.setStartEnabled(false);
        view_.setContinueEnabled(false);
        view_.setStopEnabled(true);
        if (interactive && view_.minimizeOnRunChecked() && !st.singleStep) minimizeForRun();
    }
    if (!interactive) view_.hideWindow(Window::kMain);

    // The loop runs no line for an empty script, nor when the line to continue with lies beyond
    // the end of a text that was shortened while the run was stopped.
    const int count = e_.source().lineCount();
    const bool runsALine = count > 0 && (fresh || (st.currentLine >= 0 && st.currentLine < count));
    inLoop_ = true;
    RunLoop(e_, fresh);
    inLoop_ = false;

    if (st.stopRequested && st.errorCode == kNoError) st.errorCode = kStoppedByUser;
    if (st.currentLine == st.breakLine && st.errorCode == kNoError && runsALine) {
        st.errorCode = kBreakpointReached;
        st.stopRequested = true;
    }

    // The line to show: the one that failed, or the one that runs next.
    const bool failed = st.errorCode >= 1 && st.errorCode <= kLastRealError;
    const int n = failed ? st.currentLine - 1 : st.currentLine;
    if (st.errorCode > 0 || st.singleStep || st.stopRequested) view_.selectLine(n);
    // A run that stopped and can go on continues at line n.
    const bool paused = !st.runEnded && (st.singleStep || st.stopRequested);

    if (view_.watchVarsChecked()) view_.refreshWatch();

    if (st.runEnded || st.stopRequested || st.singleStep) {
        view_.setEditorReadOnly(false);
        view_.setStartEnabled(true);
        // Closing the dialog may end a WAIT EVENT of the last line through its close event; the
        // suspension is dropped just below all the same.
        if (st.runEnded && st.dialogOpen && e_.closeDialog) e_.closeDialog();
        st.waiting = false;
        if (!st.runEnded) view_.setContinueEnabled(true);
    }
    if (!st.waiting) view_.showPausedLine(paused ? n : -1);

    if (!st.waiting) {
        timer.disable();
        paused_ = paused;
        // A paused run can still be ended.
        view_.setStopEnabled(paused);
        if (interactive && view_.minimizeOnRunChecked()) restoreWindows();
    }

    if (st.errorCode > 0) {
        showErrorDialog(n);
        st.stopRequested = false;
    }

    if (!interactive && !st.waiting) view_.endProgram();
}

void RunControl::minimizeForRun() {
    view_.rememberWindowState(Window::kMain);
    view_.minimizeWindow(Window::kMain);
    view_.rememberWindowState(Window::kScript);
    view_.minimizeWindow(Window::kScript);
    view_.hideWindow(Window::kScript);
    if (view_.watchVarsChecked()) {
        view_.rememberWindowState(Window::kWatch);
        view_.minimizeWindow(Window::kWatch);
        view_.hideWindow(Window::kWatch);
    }
}

void RunControl::start() {
    runPass(true);
}

void RunControl::continueRun() {
    runPass(false);
}

void RunControl::step() {
    runPass(false, true);
}

void RunControl::timerTick() {
    RunState& st = e_.state;
    if (st.waitModule > kHighestNonHandle) {
        // The program that RUN ... WAIT started still runs: keep ticking.
        if (e_.platform.processes != nullptr && e_.platform.processes->isRunning(st.waitModule)) {
            return;
        }
        st.waitModule = 0;
    }
    e_.platform.timer->disable();
    if (st.stopRequested) return;
    if (st.eventWait) {
        // WAIT EVENT timed out.
        st.eventName = Text::FromLatin1("TIMER");
        st.eventWait = false;
    }
    st.waiting = true;  // marks the call as a resumption
    runPass(!st.runStarted);
}

void RunControl::stop() {
    RunState& st = e_.state;
    if (paused_ && !inLoop_) {
        endRun();
        return;
    }
    st.stopRequested = true;
    if (st.waiting) {
        // The resumed pass runs the line after the suspending command, then sees the request.
        e_.platform.timer->disable();
        runPass(false);
    }
    // Otherwise the run loop sees the request after the line that is about to run.
}

void RunControl::restoreWindows() {
    view_.restoreWindowState(Window::kMain);
    view_.restoreWindowState(Window::kScript);
    view_.showWindow(Window::kScript);
    if (view_.watchVarsChecked()) {
        view_.restoreWindowState(Window::kWatch);
        view_.showWindow(Window::kWatch);
    }
}

bool RunControl::running() const {
    return inLoop_ || e_.state.waiting;
}

bool RunControl::endRun() {
    RunState& st = e_.state;
    if (inLoop_) {
        st.stopRequested = true;
        return false;
    }
    if (!paused_ && !st.waiting) return true;
    const bool suspended = st.waiting;
    e_.platform.timer->disable();
    st.waiting = false;
    st.eventWait = false;
    st.waitModule = 0;
    st.stopRequested = false;
    st.runEnded = true;
    paused_ = false;
    if (st.dialogOpen && e_.closeDialog) e_.closeDialog();
    view_.showPausedLine(-1);
    view_.setEditorReadOnly(false);
    view_.setStartEnabled(true);
    view_.setContinueEnabled(false);
    view_.setStopEnabled(false);
    if (suspended && st.interactive && view_.minimizeOnRunChecked()) restoreWindows();
    if (!st.interactive) view_.endProgram();
    return true;
}

void ResumeAfterEvent(Engine& e) {
    RunState& st = e.state;
    if (!st.eventWait) return;
    st.eventWait = false;
    e.platform.timer->arm(kEventResumeMs);
    st.waiting = true;
}

void RunControl::resumeAfterEvent() {
    ResumeAfterEvent(e_);
}

void RunControl::askCommandLine() {
    RunState& st = e_.state;
    std::string value = EncodeUtf8(st.commandLineText.view());
    if (!view_.inputBox(kCommandLineCaption, kCommandLinePrompt, value)) return;
    st.commandLineText = TextFromUtf8(value);
    ParseCommandLine(e_, true);
    if (view_.watchVarsChecked()) view_.refreshWatch();
}

void RunControl::setBreakpoint(int line) {
    setBreakLine(line);
}

void RunControl::clearBreakpoint() {
    setBreakLine(kNoBreakpoint);
}

void RunControl::toggleBreakpoint(int line) {
    setBreakLine(e_.state.breakLine == line ? kNoBreakpoint : line);
}

void RunControl::setBreakLine(int line) {
    // The breakpoint is a 16-bit line index: a caret beyond that line holds none.
    if (line < kNoBreakpoint || line > kLastBreakLine) line = kNoBreakpoint;
    e_.state.breakLine = line;
    view_.setBreakpointDown(line != kNoBreakpoint);
    view_.updateCursorPosn();
}

void RunControl::startInteractive() {
    e_.state.interactive = true;
    e_.state.runStarted = true;
}

void RunControl::startUnattended(int intervalMs) {
    RunState& st = e_.state;
    st.interactive = false;
    st.runStarted = false;
    e_.platform.timer->arm(intervalMs);
    st.waiting = true;
}

void RunControl::showErrorDialog(int n) {
    const ScriptSource& src = e_.source();
    Text line;
    if (n >= 0 && n < src.lineCount()) src.readLine(n, line);
    view_.showError({n + 1, EncodeUtf8(TrimBlanks(line.view())),
                     std::string(ErrorMessage(e_.state.errorCode))});
}

}  // namespace brenvik::engine
