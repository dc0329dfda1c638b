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

    // A fresh run from the first line.
    void start();

    // Goes on where a stopped run stopped.
    void continueRun();

    // Runs one line where a stopped run stopped and stops again before the next, as Continue
    // does while Single Step is checked.
    void step();

    // Stop: a suspended run runs its next line and stops; a running one stops after the line
    // that is about to run; a paused one (at a breakpoint, a step or after a stop) ends.
    void stop();

    // The timer's tick: resumes a suspended run once what it waits for is over, or begins an
    // unattended one.
    void timerTick();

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

    // Asks for the parameter text (Command Line) and fills %1..%9 from it.
    void askCommandLine();

    // The breakpoint: one line index, -1 for none. It is a line number, not a mark in the text,
    // so editing the lines above it does not move it; a breakpoint on the first line never
    // stops a run (the run control looks at it only after a line has run).
    //
    // Sets the breakpoint on the line (0-based); a line beyond a 16-bit index sets none.
    void setBreakpoint(int line);
    void clearBreakpoint();
    // Clears the breakpoint when it is on the line, else sets it there.
    void toggleBreakpoint(int line);

    // Prepares the environment's runs (a start without parameters): interactive, and a tick
    // resumes a suspended run, since every run begins with Start.
    void startInteractive();

    // Prepares a run of the script named on the command line: not interactive, not started,
    // suspended until the first tick, which starts the run afresh. The environment waits 100 ms
    // so that its windows come up first; a host with nothing to bring up may pass 0.
    void startUnattended(int intervalMs = kUnattendedStartMs);

  private:
    // Runs or continues the script (a fresh run when fresh), then reports and switches the
    // windows back unless the run is suspended. A step runs one line whatever Single Step says.
    void runPass(bool fresh, bool step = false);
    // Minimize on Run: the windows minimised (the script and watch windows hidden) for the run,
    // and back as they were after it.
    void minimizeForRun();
    void restoreWindows();
    void setBreakLine(int line);
    void showErrorDialog(int n);

    Engine& e_;
    RunView& view_;
    bool paused_ = false;
    bool inLoop_ = false;
};

}  // namespace brenvik::engine
