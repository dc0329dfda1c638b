// Run control against a recording view and virtual time: starting, stopping, suspending and
// resuming runs, the error report, the unattended start and the command-line split.
#include "engine/run_control.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/command_line.h"
#include "engine/error_codes.h"
#include "platform/process_monitor.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fake_run_view.h"

namespace {

using brenvik::engine::Command;
using brenvik::engine::Engine;
using brenvik::engine::ErrorReport;
using brenvik::engine::TextFromUtf8;
using brenvik::engine::VarSlot;
using brenvik::testing::FakeRunView;

// Stands in for the platform's process list: a handle counts as running while it is in `running`,
// so a test ends a program by clearing the set. `asked` keeps each query in order, duplicates
// included, so that the polls can be counted.
class FakeProcessMonitor final : public brenvik::platform::ProcessMonitor {
  public:
    bool isRunning(std::uint32_t handle) override {
        asked.push_back(handle);
        return running.count(handle) > 0;
    }
    std::set<std::uint32_t> running;
    std::vector<std::uint32_t> asked;
};

// The handle the stand-in for RUN ... WAIT reports for the program it "starts".
std::uint32_t g_startedHandle = 4242;

// What RUN prog, WAIT leaves behind when the program has started: the handle to wait for, the
// timer polling every 500 ms, and the run suspended.
void RunAndWait(Engine& e) {
    e.state.okFlag = true;
    // The handler receives only the engine, so the handle reaches it through the file-level
    // variable; a test that wants another value sets it before Start.
    e.state.waitModule = g_startedHandle;
    e.platform.timer->arm(brenvik::engine::kProcessPollMs);
    e.state.waiting = true;
}

// What WINDOW CREATEDLG leaves behind: a script dialog exists.
void CreateDialog(Engine& e) {
    e.state.dialogOpen = true;
}

// Drives RunControl with the fixture's engine, a recording view and a virtual timer. Tests load a
// script, start it, move time or call the control directly, and read the outcome from the view,
// the message boxes and the engine state.
class RunControlTest : public ::testing::Test, public brenvik::testing::EngineFixture {
  protected:
    FakeRunView view;
    FakeProcessMonitor processes;
    brenvik::engine::RunControl control{engine, view};

    RunControlTest() {
        engine.platform.processes = &processes;
        // The environment: started without parameters.
        control.startInteractive();
        // Break lines count from 0, so -1 matches no line and switches the breakpoint off; 0 would
        // name the first line.
        engine.state.breakLine = -1;
        engine.scriptFileName = TextFromUtf8("/home/user/test.vlt");
        // The variable outlives a single test, and one test sets it to 32; without this reset,
        // tests run later in the same process would inherit that value.
        g_startedHandle = 4242;
    }

    void Start() { control.start(); }
    void Continue() { control.continueRun(); }

    // The texts of every message box shown so far (INFO prints its text there).
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const auto& box : messageBox.shown)
            texts.push_back(box.text);
        return texts;
    }
    bool VarSet(char32_t name) const { return engine.vars.isSet(VarSlot(name)); }
};

using Texts = std::vector<std::string>;

TEST_F(RunControlTest, StopDuringWaitRunsTheNextLineAndReportsTheLineAfterIt) {
    // WAIT 30 is the second line, so at the stop below the next line to run is INFO b. It still
    // runs, and the report then names INFO c, the fourth line.
    Load("INFO a\nWAIT 30\nINFO b\nINFO c\nINFO d");
    Start();
    EXPECT_TRUE(engine.state.waiting);
    EXPECT_TRUE(view.running());
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 30000);
    timer.advance(10000);
    EXPECT_EQ(Shown(), Texts{"a"});

    control.stop();
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0], (ErrorReport{4, "INFO c", "Stopped by user"}));
    EXPECT_EQ(view.selections.back(), 3);
    EXPECT_EQ(engine.state.errorCode, 254);
    EXPECT_FALSE(engine.state.stopRequested);
    EXPECT_FALSE(engine.state.waiting);
    EXPECT_FALSE(timer.enabled());
    EXPECT_TRUE(view.stopped());

    // The dropped wait never comes back; Continue goes on with the line that was shown.
    timer.advance(60000);
    // The clock now stands at 70 s, past the 30 s at which the dropped wait would have ended, and
    // still nothing more has run.
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));
    Continue();
    EXPECT_EQ(Shown(), (Texts{"a", "b", "c", "d"}));
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_TRUE(view.idle());
}

TEST_F(RunControlTest, StopWhileRunningLetsTheLineAboutToRunRunFirst) {
    Load("INFO a\nINFO b\nINFO c\nINFO d");
    // Stop chosen while the loop serves events before the second line.
    events.onPump = [this](long call) {
        // The pump is called before a line runs, so call 2 comes with INFO a done and INFO b next;
        // INFO b still runs and the run stops before INFO c.
        if (call == 2) control.stop();
    };
    Start();
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0], (ErrorReport{3, "INFO c", "Stopped by user"}));
    EXPECT_TRUE(view.stopped());
}

TEST_F(RunControlTest, SingleStepOverWaitDoesNotWait) {
    Load("WAIT 5\nINFO x");
    view.singleStep = true;
    Start();
    EXPECT_FALSE(engine.state.waiting);
    EXPECT_FALSE(timer.enabled());
    // A step selects the line that runs next, counted from 0: after WAIT 5 at 0 that is INFO x at
    // 1. It files no error report, unlike a breakpoint or a stop.
    EXPECT_EQ(view.selections, std::vector<int>{1});
    EXPECT_TRUE(view.errors.empty());
    EXPECT_TRUE(view.stopped());
    timer.advance(10000);
    EXPECT_TRUE(Shown().empty());
    // The next step runs the line after the WAIT.
    Continue();
    EXPECT_EQ(Shown(), Texts{"x"});
    EXPECT_TRUE(view.idle());
}

TEST_F(RunControlTest, StepRunsOneLineOfAStoppedRunWithSingleStepUnchecked) {
    Load("INFO a\nWAIT 5\nINFO b\nINFO c");
    control.setBreakpoint(1);
    Start();
    EXPECT_EQ(Shown(), Texts{"a"});
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0].message, "Breakpoint reached");

    // The step over the WAIT does not wait, and stops before the next line.
    control.step();
    EXPECT_FALSE(engine.state.waiting);
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(view.selections.back(), 2);
    EXPECT_TRUE(view.stopped());
    control.step();
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));
    EXPECT_EQ(view.selections.back(), 3);
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_TRUE(view.stopped());

    // Single Step stays unchecked: Continue runs to the end.
    Continue();
    EXPECT_EQ(Shown(), (Texts{"a", "b", "c"}));
    EXPECT_TRUE(view.idle());
}

TEST_F(RunControlTest, SingleStepIsReadAgainWhenASuspendedRunResumes) {
    Load("WAIT 1\nINFO a\nINFO b");
    Start();
    // Set while the run is already suspended in WAIT 1, so a value read only at Start would be
    // missed and both INFO lines would run.
    view.singleStep = true;
    timer.advance(1000);
    EXPECT_EQ(Shown(), Texts{"a"});
    EXPECT_EQ(view.selections.back(), 2);
    EXPECT_TRUE(view.stopped());
}

TEST_F(RunControlTest, WaitEventWithATimeoutEndsWithTheEventNameTimer) {
    // The dialog has to exist first: without one, a wait for an event does not set eventWait, as
    // the table in WaitParametersChooseTheInterval shows with E.
    Load("WINDOW CREATEDLG, D\nWAIT EVENT, 5\nINFO after");
    Start();
    EXPECT_TRUE(engine.state.eventWait);
    EXPECT_EQ(timer.interval(), 5000);
    timer.advance(4999);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(engine.state.eventName.empty());
    timer.advance(1);
    EXPECT_EQ(Shown(), Texts{"after"});
    EXPECT_EQ(engine.state.eventName, U"TIMER");
    EXPECT_FALSE(engine.state.eventWait);
    EXPECT_TRUE(view.idle());
}

TEST_F(RunControlTest, WaitParametersChooseTheInterval) {
    struct Case {
        std::string param;
        bool dialogOpen;
        int intervalMs;  // 0: waits for an event, the timer stays off
    };
    // Whole numbers from 1 to 60 give that many seconds; 0, 61, -1 and X give one second. With two
    // numbers the second counts, so 5, 7 waits 7000 ms. E and event ask for an event, while EVENTS
    // does not and falls back to 1000 ms.
    const Case cases[] = {
        {"0", false, 1000}, {"61", false, 1000},  {"-1", false, 1000},   {"X", false, 1000},
        {"1", false, 1000}, {"60", false, 60000}, {"5, 7", false, 7000}, {"EVENTS", false, 1000},
        {"E", true, 0},     {"event", true, 0},   {"E", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("WAIT " + c.param + (c.dialogOpen ? " with a dialog" : ""));
        messageBox.shown.clear();
        engine.state.eventName.clear();
        // The script opens a dialog only when the case wants one. INFO done makes the moment of
        // resuming visible, and it keeps the WAIT off the last line, where it would not wait.
        Load((c.dialogOpen ? "WINDOW CREATEDLG, D\n" : "") + ("WAIT " + c.param + "\nINFO done"));
        Start();
        EXPECT_TRUE(engine.state.waiting);
        EXPECT_TRUE(view.running());
        if (c.intervalMs > 0) {
            EXPECT_TRUE(timer.enabled());
            EXPECT_EQ(timer.interval(), c.intervalMs);
            timer.advance(c.intervalMs - 1);
            EXPECT_TRUE(Shown().empty());
            timer.advance(1);
            EXPECT_EQ(Shown(), Texts{"done"});
            EXPECT_TRUE(view.idle());
            continue;
        }
        EXPECT_FALSE(timer.enabled());
        // The run is suspended with or without a dialog, but only a dialog turns this into an
        // event wait that an event can end.
        EXPECT_EQ(engine.state.eventWait, c.dialogOpen);
        timer.advance(120000);
        EXPECT_TRUE(Shown().empty());
        engine.state.eventName = TextFromUtf8("OK");
        control.resumeAfterEvent();
        // The resume is given kEventResumeMs of virtual time to take effect before the outcome is
        // read; the case without a dialog gets the same time and must still be waiting.
        timer.advance(brenvik::engine::kEventResumeMs);
        if (c.dialogOpen) {
            EXPECT_EQ(Shown(), Texts{"done"});
            EXPECT_EQ(engine.state.eventName, U"OK");
            EXPECT_TRUE(view.idle());
        } else {
            // Without a dialog nothing but Stop ends the wait.
            EXPECT_TRUE(Shown().empty());
            EXPECT_TRUE(view.running());
            control.stop();
            EXPECT_EQ(Shown(), Texts{"done"});
            EXPECT_EQ(view.errors.back().message, "Stopped by user");
        }
    }
}

TEST_F(RunControlTest, WaitWithoutParameterFailsAndNothingResumes) {
    Load("WAIT\nINFO x");
    Start();
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0], (ErrorReport{1, "WAIT", "Missing parameter(s)"}));
    EXPECT_FALSE(engine.state.waiting);
    EXPECT_FALSE(timer.enabled());
    EXPECT_TRUE(view.idle());
    timer.advance(10000);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RunControlTest, BreakpointRightAfterAWaitStopsAtOnce) {
    Load("INFO a\nWAIT 5\nINFO b\nINFO c");
    engine.state.breakLine = 2;
    Start();
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0], (ErrorReport{3, "INFO b", "Breakpoint reached"}));
    EXPECT_EQ(view.selections.back(), 2);
    EXPECT_FALSE(timer.enabled());
    EXPECT_FALSE(engine.state.stopRequested);
    EXPECT_TRUE(view.stopped());
    timer.advance(10000);
    EXPECT_EQ(Shown(), Texts{"a"});
    // Continue runs the breakpoint line itself.
    Continue();
    EXPECT_EQ(Shown(), (Texts{"a", "b", "c"}));
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_TRUE(view.idle());
}

TEST_F(RunControlTest, BreakpointOnTheFirstLineNeverStops) {
    Load(":top\nINFO a\nGOTO top");
    engine.state.breakLine = 0;
    // The loop jumps back to the first line again and again; a Stop ends it.
    events.onPump = [this](long call) {
        if (call == 30) control.stop();
    };
    Start();
    // Each round costs two pumps, so the stop at call 30 falls in round 15.
    EXPECT_EQ(Shown().size(), 15u);  // INFO runs before every second pump
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0].message, "Stopped by user");
}

TEST_F(RunControlTest, DialogEventDuringANumberWaitDoesNotShortenIt) {
    Load("WAIT 10\nINFO b");
    engine.state.dialogOpen = true;
    Start();
    timer.advance(2000);
    engine.state.eventName = TextFromUtf8("Button1");
    // An event must not end a wait given as a number, nor restart its timer: 2000 ms before the
    // event plus 7999 and 1 after it make the full 10000.
    control.resumeAfterEvent();
    EXPECT_EQ(timer.interval(), 10000);
    timer.advance(7999);
    EXPECT_TRUE(Shown().empty());
    timer.advance(1);
    EXPECT_EQ(Shown(), Texts{"b"});
    EXPECT_EQ(engine.state.eventName, U"Button1");
}

TEST_F(RunControlTest, RunWaitResumesAtTheFirstPollAfterTheProgramEnds) {
    engine.setCommand(Command::kRun, RunAndWait);
    processes.running = {4242};
    Load("RUN prog, WAIT\nINFO after");
    Start();
    EXPECT_TRUE(view.running());
    // Polls fall at 500, 1000, 1500 and 2000 ms, which gives the four queries.
    timer.advance(2000);
    EXPECT_EQ(processes.asked, (std::vector<std::uint32_t>{4242, 4242, 4242, 4242}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(timer.enabled());

    timer.advance(200);
    processes.running.clear();  // the program ends at 2.2 s
    // 2200 plus 299 is 2499 ms: the program has ended, but the next poll is due at 2500, so the
    // run is still suspended.
    timer.advance(299);
    EXPECT_TRUE(Shown().empty());
    timer.advance(1);
    EXPECT_EQ(Shown(), Texts{"after"});
    EXPECT_EQ(engine.state.waitModule, 0u);
    EXPECT_FALSE(timer.enabled());
    EXPECT_TRUE(view.idle());
}

TEST_F(RunControlTest, RunWaitWithAHandleOfAtMost32IsNotAskedAbout) {
    engine.setCommand(Command::kRun, RunAndWait);
    // The first tick at 500 ms resumes the run without a query. Only the empty record in `asked`
    // proves it, since INFO after would also run for a handle that is not running.
    g_startedHandle = 32;
    Load("RUN prog, WAIT\nINFO after");
    Start();
    timer.advance(500);
    EXPECT_TRUE(processes.asked.empty());
    EXPECT_EQ(Shown(), Texts{"after"});
}

TEST_F(RunControlTest, StopDuringRunWaitStopsPolling) {
    engine.setCommand(Command::kRun, RunAndWait);
    processes.running = {4242};
    Load("RUN prog, WAIT\nINFO after\nINFO never");
    Start();
    timer.advance(1000);
    control.stop();
    EXPECT_EQ(Shown(), Texts{"after"});
    EXPECT_EQ(view.errors.back(), (ErrorReport{3, "INFO never", "Stopped by user"}));
    // Taken after the stop, so the 5 s that follow, room for ten polls, must add nothing to it.
    const std::size_t asked = processes.asked.size();
    timer.advance(5000);
    EXPECT_EQ(processes.asked.size(), asked);
}

TEST_F(RunControlTest, CommandLineSplitsIntoPieces) {
    using Slots = std::array<std::optional<std::string>, 9>;
    struct Case {
        std::string text;
        Slots expected;  // %1..%9, nothing for an unset slot
    };
    // Blanks separate pieces, but a leading blank yields an empty %1, and so does an empty line. A
    // quote opens a quoted piece only at the start of a piece; inside a word it is an ordinary
    // character, and an unclosed one runs to the end. Of 300 p's, 255 are kept: 254 go to %1 and
    // the last one to %2. With a quote in front, the 255 are the quote and 254 q's, so nothing is
    // left for %2.
    const Case cases[] = {
        {"", {""}},
        {" a b", {"", "a", "b"}},
        {"a \"b c\" d", {"a", "b c", "d"}},
        {"a b\"c d", {"a", "b\"c", "d"}},
        {"a   b  ", {"a", "b"}},
        {"\"b c", {"b c"}},
        {"\"\" x", {"", "x"}},
        {"1 2 3 4 5 6 7 8 9 10 11", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        // A piece without an end mark is cut to 254 characters; the text itself keeps 255.
        {std::string(300, 'p'), {std::string(254, 'p'), "p"}},
        {"\"" + std::string(299, 'q'), {std::string(254, 'q')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("command line [" + c.text + "]");
        // Old values in a letter variable and in the last parameter slot must be gone afterwards,
        // which shows that the split clears variables it does not fill.
        SetVar(U'Z', "old");
        SetVar(U'9', "old");
        engine.state.commandLineText = TextFromUtf8(c.text);
        brenvik::engine::ParseCommandLine(engine, true);
        for (int slot = 1; slot <= 9; ++slot) {
            const auto& want = c.expected[static_cast<std::size_t>(slot - 1)];
            EXPECT_EQ(engine.vars.isSet(slot), want.has_value()) << "%" << slot;
            if (want) {
                EXPECT_EQ(brenvik::engine::EncodeUtf8(engine.vars.get(slot).view()), *want)
                    << "%" << slot;
            }
        }
        EXPECT_FALSE(VarSet(U'Z'));
        EXPECT_FALSE(engine.vars.isSet(10));
    }
}

TEST_F(RunControlTest, UnattendedRunTakesItsParametersFromTheProgramCommandLine) {
    engine.programCommandLine = TextFromUtf8("/home/user/test.vlt \"one two\" three");
    Load("INFO %1|%2|%3");
    control.startUnattended();
    timer.tickNow();
    EXPECT_EQ(Shown(), Texts{"/home/user/test.vlt|one two|three"});
}

TEST_F(RunControlTest, CommandLineInTheMiddleOfAStoppedRunClearsVariablesAndContinueUsesThem) {
    Load("%a = old\nINFO %1\nINFO %2%a");
    engine.state.commandLineText = TextFromUtf8("first");
    // Stops before INFO %1: the assignment has run and the command line has been split, so %a and
    // %1 both hold values that a new command line can clear or replace.
    engine.state.breakLine = 1;
    view.watchVars = true;
    Start();
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0].message, "Breakpoint reached");
    EXPECT_EQ(Var(U'1'), "first");
    EXPECT_EQ(Var(U'a'), "old");

    // Cancel changes nothing.
    view.inputAnswers = {std::nullopt};
    // Taken after Start, so only refreshes caused by askCommandLine show up: none for Cancel, one
    // for an accepted text.
    int refreshes = view.watchRefreshes;
    control.askCommandLine();
    EXPECT_EQ(engine.state.commandLineText, U"first");
    EXPECT_EQ(Var(U'a'), "old");
    EXPECT_EQ(view.watchRefreshes, refreshes);

    view.inputAnswers = {std::string("new one")};
    control.askCommandLine();
    ASSERT_EQ(view.inputsAsked.size(), 2u);
    EXPECT_EQ(view.inputsAsked[1].caption, "Command Line");
    EXPECT_EQ(view.inputsAsked[1].prompt, "Enter command parameters");
    EXPECT_EQ(view.inputsAsked[1].value, "first");
    EXPECT_EQ(engine.state.commandLineText, U"new one");
    EXPECT_FALSE(VarSet(U'a'));
    EXPECT_EQ(Var(U'1'), "new");
    EXPECT_EQ(view.watchRefreshes, refreshes + 1);

    Continue();
    // The second box shows one and not oneold, because %a was cleared along with the old
    // parameters.
    EXPECT_EQ(Shown(), (Texts{"new", "one"}));
    EXPECT_TRUE(view.idle());
}

TEST_F(RunControlTest, ErrorReportNamesTheLineAndSelectsIt) {
    struct Case {
        const char* name;
        std::string script;
        int breakLine;
        long stopAtPump;  // 0: no Stop
        ErrorReport error;
        int selection;  // the line selected
        bool continuable;
    };
    // clang-format off
    const Case cases[] = {
        {"error in the first line", "BOGUS\nINFO x", -1, 0,
         {1, "BOGUS", "Invalid Command"}, 0, false},
        {"error in an indented line", "INFO a\nINFO b\n   BOGUS x  \nINFO c", -1, 0,
         {3, "BOGUS x", "Invalid Command"}, 2, false},
        {"the line as written, not as substituted", "%a = zz\nGOTO %a\nINFO x", -1, 0,
         {2, "GOTO %a", "Label not found"}, 1, false},
        {"error in the last line", "INFO a\nWAIT", -1, 0,
         {2, "WAIT", "Missing parameter(s)"}, 1, false},
        {"breakpoint", "INFO a\nINFO b\nINFO c", 2, 0,
         {3, "INFO c", "Breakpoint reached"}, 2, true},
        {"stop before the first line", "INFO a\nINFO b\nINFO c", -1, 1,
         {2, "INFO b", "Stopped by user"}, 1, true},
        // The stop still counts when the line it let run was the last one; the run has ended.
        {"stop in the last line", "INFO a\nINFO b", -1, 2,
         {3, "", "Stopped by user"}, 2, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.errors.clear();
        view.selections.clear();
        Load(c.script);
        engine.state.breakLine = c.breakLine;
        // stopAtPump counts from the start of the case's own run, so the count left by the case
        // before has to go.
        events.calls = 0;
        events.onPump = [this, &c](long call) {
            if (call == c.stopAtPump) control.stop();
        };
        Start();
        ASSERT_EQ(view.errors.size(), 1u);
        EXPECT_EQ(view.errors[0], c.error);
        EXPECT_EQ(view.selections, std::vector<int>{c.selection});
        EXPECT_EQ(c.continuable ? view.stopped() : view.idle(), true);
        EXPECT_FALSE(engine.state.stopRequested);
        EXPECT_FALSE(timer.enabled());
    }
}

TEST_F(RunControlTest, RunsThatEndNormallySelectNothingAndShowNoDialog) {
    Load("INFO a\nEXIT\nINFO b");
    Start();
    EXPECT_EQ(Shown(), Texts{"a"});
    EXPECT_TRUE(view.selections.empty());
    EXPECT_TRUE(view.errors.empty());
    EXPECT_TRUE(view.idle());
    EXPECT_EQ(view.quitPosted, 0);
}

TEST_F(RunControlTest, EmptyScriptWarnsOnceAndLeavesTheEnvironmentReady) {
    Load("");
    engine.state.breakLine = 0;  // the value at program start
    Start();
    ASSERT_EQ(messageBox.shown.size(), 1u);
    EXPECT_EQ(messageBox.shown[0].text, "Script file is empty");
    EXPECT_EQ(messageBox.shown[0].caption, "Brenvik");
    EXPECT_TRUE(view.errors.empty());
    EXPECT_TRUE(view.idle());
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(view.quitPosted, 0);
    // Ready for the next run, which warns again.
    Start();
    EXPECT_EQ(messageBox.shown.size(), 2u);
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(RunControlTest, UnattendedRunOfAnEmptyScriptEndsTheProgram) {
    Load("");
    engine.state.breakLine = 0;
    control.startUnattended();
    EXPECT_TRUE(messageBox.shown.empty());
    timer.tickNow();
    ASSERT_EQ(messageBox.shown.size(), 1u);
    EXPECT_EQ(messageBox.shown[0].text, "Script file is empty");
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(view.quitPosted, 1);
    EXPECT_FALSE(timer.enabled());
}

TEST_F(RunControlTest, UnattendedStartBeginsAfreshOnTheFirstTickAndEndsTheProgram) {
    engine.programCommandLine = TextFromUtf8("/home/user/test.vlt");
    Load("INFO a\nWAIT 2\nINFO b");
    control.startUnattended();
    EXPECT_FALSE(engine.state.interactive);
    // Waiting is set before any line has run: the start is put off to the first timer tick, as if
    // the run were suspended, 100 ms by default.
    EXPECT_TRUE(engine.state.waiting);
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 100);
    timer.advance(99);
    EXPECT_TRUE(Shown().empty());
    timer.advance(1);
    ASSERT_EQ(Shown(), Texts{"a"});
    EXPECT_EQ(messageBox.shown[0].caption, "test.vlt");  // the fresh start set the Title
    EXPECT_FALSE(view.window(FakeRunView::Window::kMain).visible);
    EXPECT_EQ(view.quitPosted, 0);
    timer.advance(1999);
    EXPECT_EQ(view.quitPosted, 0);
    timer.advance(1);
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));
    EXPECT_EQ(view.quitPosted, 1);
    EXPECT_TRUE(view.errors.empty());
    EXPECT_FALSE(timer.enabled());
}

TEST_F(RunControlTest, UnattendedRunThatFailsEndsTheProgramAfterTheErrorDialog) {
    Load("INFO a\nBOGUS");
    control.startUnattended(0);
    EXPECT_EQ(timer.interval(), 0);
    timer.tickNow();
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0], (ErrorReport{2, "BOGUS", "Invalid Command"}));
    EXPECT_EQ(view.quitPosted, 1);
    EXPECT_LT(view.logIndex("error 2"), view.logIndex("quit"));
}

TEST_F(RunControlTest, MinimizeOnRunHidesTheWindowsForTheRunAndGivesThemBack) {
    view.minimizeOnRun = true;
    view.watchVars = true;
    Load("WAIT 1\nINFO x");
    Start();
    using W = FakeRunView::Window;
    EXPECT_TRUE(view.window(W::kMain).minimized);
    EXPECT_TRUE(view.window(W::kMain).visible);
    for (W w : {W::kScript, W::kWatch}) {
        EXPECT_TRUE(view.window(w).minimized);
        EXPECT_FALSE(view.window(w).visible);
    }
    timer.advance(1000);
    EXPECT_EQ(Shown(), Texts{"x"});
    for (W w : {W::kMain, W::kScript, W::kWatch}) {
        EXPECT_FALSE(view.window(w).minimized) << FakeRunView::Name(w);
        EXPECT_TRUE(view.window(w).visible) << FakeRunView::Name(w);
    }
    // The watch window is refreshed after each of the two passes.
    EXPECT_EQ(view.watchRefreshes, 2);

    // Single step keeps the windows where they are.
    view.log.clear();
    // The log was emptied because the first run left minimize main in it, which would make the
    // check below fail.
    view.singleStep = true;
    Start();
    EXPECT_FALSE(view.logged("minimize main"));
    EXPECT_FALSE(view.window(W::kScript).minimized);
}

TEST_F(RunControlTest, ClosingTheDialogAtTheEndDropsTheWaitItsCloseEventResumes) {
    engine.setCommand(Command::kWindow, CreateDialog);
    int closed = 0;
    // Imitates a close that raises its own CLOSE event while the run is ending. That event asks
    // the control to resume; if the request counted, a timer would stay armed for a run that is
    // over.
    engine.closeDialog = [&] {
        ++closed;
        engine.state.dialogOpen = false;
        engine.state.eventName = TextFromUtf8("CLOSE");
        control.resumeAfterEvent();
    };
    Load("WINDOW CREATEDLG\nWAIT EVENT");
    Start();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(engine.state.waiting);
    EXPECT_FALSE(timer.enabled());
    EXPECT_TRUE(view.idle());
    EXPECT_TRUE(view.errors.empty());
}

}  // namespace
