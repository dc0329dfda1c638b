// Run control: starts, continues and stops runs, suspends a run that waits and resumes it on the
// timer's tick, reports errors, breakpoints and stops, and switches the host's windows and menus
// between the idle and the running state through a RunView.
//
// Everything runs on the interpreter's thread. A run never blocks: a command that has to wait
// arms the timer, sets Waiting and lets the run loop return; the tick resumes it.
#pragma once

#include <cstdint>

namespace brenvik::engine {

class Engine;
class RunView;

// Timer intervals of the run control and of the commands that suspend a run.
inline constexpr int kUnattendedStartMs = 100;  // before the first line of an unattended run
inline constexpr int kEventResumeMs = 100;      // a dialog event ends a WAIT EVENT
inline constexpr int kProcessPollMs = 500;      // RUN ... WAIT asks whether the program still runs

// A WaitModule at or below this is no program handle: the tick does not ask about it.
inline constexpr std::uint32_t kHighestNonHandle = 32;

// Who asked to start: Start (the Start item or the Run button) begins a fresh run; Continue
// (the Continue item or button) goes on where the run stopped; the timer's tick resumes a
// suspended run, or begins an unattended one.
enum class StartSender { kStart, kContinue, kTimerTick };

// What a script-dialog event does once it has stored its name in EventName: a run paused in WAIT
// EVENT goes on at the timer's tick 100 ms later; otherwise the name waits for @EVENT.
void ResumeAfterEvent(Engine& e);

class RunControl {
  public:
    // Installs itself as the tick handler of the engine's timer.
    RunControl(Engine& e, RunView& view);
    ~RunControl();
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // Runs or continues the script (a fresh run when fresh), then reports and switches the
    // windows back unless the run is suspended.
    void startScript(bool fresh);

    // Start, Continue and the timer's tick.
    void startItemClick(StartSender sender);

    // Stop: a suspended run runs its next line and stops; a running one stops after the line
    // that is about to run; a paused one (at a breakpoint, a step or after a stop) ends.
    void stopItemClick();

    // A run that has stopped and can be continued.
    bool paused() const { return paused_; }
    // A run that runs a line now (the host is called from inside it) or is suspended.
    bool running() const;
    // Ends a paused or suspended run without running another line and without a report: the
    // run cannot be continued, the windows and menus are idle again. A run that is running a
    // line cannot end here; false then (it has been asked to stop after that line).
    bool endRun();

    // ResumeAfterEvent of the engine this control runs.
    void resumeAfterEvent();

    // Command Line: asks for the parameter text and fills %1..%9 from it.
    void cmdLineItemClick();

    // The breakpoint: one line index, -1 for none. It is a line number, not a mark in the text,
    // so editing the lines above it does not move it; a breakpoint on the first line never
    // stops a run (the run control looks at it only after a line has run).
    //
    // Breakpoint at Cursor, with the caret line the status bar recorded last: the breakpoint
    // moves there and the Breakpoint toggle goes down.
    void breakpointItemClick(int caretLine);
    // Clear Breakpoint: no breakpoint, the toggle up.
    void clearBreakpointClick();
    // The Breakpoint toggle, which has already changed its state: down sets the breakpoint at
    // the caret line, up clears it.
    void breakpointBtnClick(bool down, int caretLine);
    // A click on a line's number in the gutter: clears the breakpoint on that line, else sets it
    // there.
    void gutterClick(int line);

    // Prepares the environment's runs (a start without parameters): interactive, and a tick
    // resumes a suspended run, since every run begins with Start.
    void startInteractive();

    // Prepares a run of the script named on the command line: not interactive, not started,
    // suspended until the first tick, which starts the run afresh. The environment waits 100 ms
    // so that its windows come up first; a host with nothing to bring up may pass 0.
    void startUnattended(int intervalMs = kUnattendedStartMs);

  private:
    void timerTick();
    // The windows that Minimize on Run put away, back as they were.
    void restoreWindows();
    void setBreakLine(int line);
    void showErrorDialog(int n);

    Engine& e_;
    RunView& view_;
    bool paused_ = false;
    bool inLoop_ = false;
};

}  // namespace brenvik::engine
