// The debugging commands of the run control: the breakpoint line that Breakpoint at Cursor,
// Clear Breakpoint, the toggle and the gutter set, Minimize on Run while stepping, and the line a
// stopped run marks as the one it continues at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/run_control.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fake_run_view.h"

namespace {

using brenvik::engine::RunControl;
using brenvik::testing::FakeRunView;

class BreakpointCommandsTest : public ::testing::Test, public brenvik::testing::EngineFixture {
  protected:
    FakeRunView view;
    RunControl control{engine, view};

    BreakpointCommandsTest() { control.startInteractive(); }

    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const auto& box : messageBox.shown)
            texts.push_back(box.text);
        return texts;
    }
};

TEST_F(BreakpointCommandsTest, CommandsSetTheLineTheToggleAndTheStatusBar) {
    struct Case {
        const char* name;
        std::function<void(RunControl&)> commands;
        int breakLine;
        bool toggleDown;
        int cursorUpdates;
    };
    const Case cases[] = {
        {"at cursor", [](RunControl& c) { c.setBreakpoint(4); }, 4, true, 1},
        {"at cursor on the first line", [](RunControl& c) { c.setBreakpoint(0); }, 0, true, 1},
        {"a second one moves it",
         [](RunControl& c) {
             c.setBreakpoint(4);
             c.setBreakpoint(9);
         },
         9, true, 2},
        {"clear",
         [](RunControl& c) {
             c.setBreakpoint(4);
             c.clearBreakpoint();
         },
         -1, false, 2},
        {"clear without one", [](RunControl& c) { c.clearBreakpoint(); }, -1, false, 1},
        {"toggle sets", [](RunControl& c) { c.toggleBreakpoint(3); }, 3, true, 1},
        {"toggle again clears",
         [](RunControl& c) {
             c.toggleBreakpoint(3);
             c.toggleBreakpoint(3);
         },
         -1, false, 2},
        {"toggle on another line moves",
         [](RunControl& c) {
             c.toggleBreakpoint(3);
             c.toggleBreakpoint(5);
         },
         5, true, 2},
        {"beyond a 16-bit index is none", [](RunControl& c) { c.setBreakpoint(40000); }, -1, false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRunView v;
        engine.state.breakLine = 0;  // the value at program start
        RunControl rc(engine, v);
        c.commands(rc);
        EXPECT_EQ(engine.state.breakLine, c.breakLine);
        EXPECT_EQ(v.breakpointDown, c.toggleDown);
        EXPECT_EQ(v.cursorUpdates, c.cursorUpdates);
    }
}

TEST_F(BreakpointCommandsTest, TheStatusBarIsRefreshedAfterTheLineIsSet) {
    control.setBreakpoint(2);
    EXPECT_EQ(view.logIndex("breakpoint down") + 1, view.logIndex("cursor"));
}

TEST_F(BreakpointCommandsTest, BreakpointIsALineIndexThatEditingDoesNotMove) {
    Load("INFO a\nINFO b\nINFO c\nINFO d");
    control.setBreakpoint(2);
    // A line inserted above the breakpoint: the run stops at the same index, now INFO b.
    Load("INFO a\nINFO new\nINFO b\nINFO c\nINFO d");
    control.start();
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0].lineNumber, 3);
    EXPECT_EQ(view.errors[0].command, "INFO b");
    EXPECT_EQ(view.errors[0].message, "Breakpoint reached");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "new"}));
}

TEST_F(BreakpointCommandsTest, BreakpointOnTheFirstLineNeverStopsARun) {
    Load("INFO a\nINFO b");
    control.setBreakpoint(0);
    control.start();
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(BreakpointCommandsTest, MinimizeOnRunDoesNotApplyWhileStepping) {
    Load("INFO a\nINFO b");
    view.minimizeOnRun = true;
    view.watchVars = true;
    view.singleStep = true;
    control.start();
    control.continueRun();
    for (const char* w : {"main", "script", "watch"}) {
        EXPECT_FALSE(view.logged(std::string("minimize ") + w)) << w;
        EXPECT_FALSE(view.logged(std::string("hide ") + w)) << w;
    }
    // Without the step the same run minimises.
    view.singleStep = false;
    control.start();
    EXPECT_TRUE(view.logged("minimize main"));
}

TEST_F(BreakpointCommandsTest, PausedLineIsTheLineAStoppedRunContinuesAt) {
    Load("INFO a\nINFO b\nINFO c\nINFO d");
    control.setBreakpoint(2);
    control.start();
    EXPECT_EQ(view.pausedLine, 2);
    // The mark stays while the report is open.
    EXPECT_LT(view.logIndex("paused 2"), view.logIndex("error 3"));

    // A step from there pauses on the next line.
    view.singleStep = true;
    control.continueRun();
    EXPECT_EQ(view.pausedLine, 3);

    // The last step ends the run: nothing to continue, no mark.
    control.continueRun();
    EXPECT_EQ(view.pausedLine, -1);
}

TEST_F(BreakpointCommandsTest, NoPausedLineWhileARunWaitsOrAfterAnError) {
    Load("INFO a\nWAIT 5\nINFO b\nFOO\nINFO c");
    control.setBreakpoint(1);
    control.start();
    EXPECT_EQ(view.pausedLine, 1);
    // Continue suspends in the WAIT: the mark goes.
    control.continueRun();
    EXPECT_TRUE(engine.state.waiting);
    EXPECT_EQ(view.pausedLine, -1);
    // The error ends the run: still no mark.
    timer.advance(5000);
    ASSERT_EQ(view.errors.size(), 2u);
    EXPECT_EQ(view.errors[1].lineNumber, 4);
    EXPECT_EQ(view.pausedLine, -1);
}

}  // namespace
