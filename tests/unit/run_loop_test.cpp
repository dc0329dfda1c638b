#include "engine/run_loop.h"

#include <gtest/gtest.h>

#include <new>

#include "engine/error_codes.h"
#include "functions/catalogue.h"
#include "functions/evaluator.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::engine {
namespace {

using testing::EngineFixture;

// Backslash and slash both count as separators, so C:\scripts\sub/demo.vlt leaves demo.vlt as the
// caption. TITLE keeps at most 63 characters: the 100 given here come back as 63.
TEST(RunLoop, BoxesTakeTheirCaptionFromTheScriptNameUntilTitleChangesIt) {
    EngineFixture f;
    f.Load("INFO one\nTITLE " + std::string(100, 't') + "\nWARN two\n");
    f.engine.scriptFileName = TextFromUtf8("C:\\scripts\\sub/demo.vlt");
    RunLoop(f.engine, true);
    ASSERT_EQ(f.messageBox.shown.size(), 2u);
    EXPECT_EQ(f.messageBox.shown[0].caption, "demo.vlt");
    EXPECT_EQ(f.messageBox.shown[0].style, 64);
    EXPECT_EQ(f.messageBox.shown[1].caption, std::string(63, 't'));
    EXPECT_EQ(f.messageBox.shown[1].style, 48);
    EXPECT_TRUE(f.engine.state.runEnded);
    EXPECT_EQ(f.engine.state.errorCode, 0);
}

// A command for which the memory runs out ends the run with an error of its own, on its line;
// the program goes on.
TEST(RunLoop, AnAllocationFailureInACommandEndsTheRunWithAnError) {
    EngineFixture f;
    f.engine.setCommand(Command::kBeep, [](Engine&) { throw std::bad_alloc(); });
    f.Load("%A = before\nBEEP\n%B = after\n");
    RunLoop(f.engine, true);
    EXPECT_TRUE(f.engine.state.runEnded);
    EXPECT_EQ(f.engine.state.errorCode, kOutOfMemory);
    EXPECT_EQ(f.engine.state.currentLine, 2);
    EXPECT_EQ(f.Var(U'A'), "before");
    // The line after BEEP must not run, so %B stays empty while %A keeps the value set before the
    // failure.
    EXPECT_EQ(f.Var(U'B'), "");
    EXPECT_EQ(ErrorMessage(kOutOfMemory), "Not enough memory");
}

// The answer has to be queued before the run, as INFO takes it while the script is running. Cancel
// clears okFlag.
TEST(RunLoop, InfoReportsTheAnswerInTheSuccessFlag) {
    EngineFixture f;
    f.Load("INFO a\n");
    f.messageBox.answers.push_back(platform::kIdCancel);
    RunLoop(f.engine, true);
    EXPECT_FALSE(f.engine.state.okFlag);
}

TEST(RunLoop, AnEmptyScriptWarnsOnceAndEndsNormally) {
    EngineFixture f;
    // A leftover error code makes the check for 0 below meaningful: the start itself must clear
    // it, even with no line to run.
    f.engine.state.errorCode = 12;
    RunLoop(f.engine, true);
    ASSERT_EQ(f.messageBox.shown.size(), 1u);
    EXPECT_EQ(f.messageBox.shown[0].text, "Script file is empty");
    EXPECT_EQ(f.messageBox.shown[0].caption, "Brenvik");
    EXPECT_EQ(f.messageBox.shown[0].style, 48);
    EXPECT_TRUE(f.engine.state.runEnded);
    EXPECT_EQ(f.engine.state.errorCode, 0);
}

// Both scripts share one fixture, so the flag cleared by the failed DEL would still make @OK()
// empty in the second run if the start did not set it again.
TEST(RunLoop, AFreshStartAfterAFailureStartsWithTheSuccessFlagSet) {
    EngineFixture f;
    f.Run("DEL /no/such/file\n%A = @OK()\n");
    EXPECT_EQ(f.Var(U'A'), "");
    f.Run("%A = @OK()\n");
    EXPECT_EQ(f.Var(U'A'), "1");
}

TEST(RunLoop, AFreshStartForgetsEveryVariableAndKeepsTheErrorUntilThen) {
    EngineFixture f;
    f.engine.programCommandLine = TextFromUtf8("demo.vlt first");
    f.Load("%Z = old\nBADWORD\n");
    RunLoop(f.engine, true);
    EXPECT_EQ(f.engine.state.errorCode, kInvalidCommand);
    EXPECT_EQ(f.engine.state.currentLine, 2);  // the failing line + 1
    EXPECT_EQ(f.Var(U'Z'), "old");
    // The words of the command line fill the numbered variables: demo.vlt is the first word, so
    // "first" lands in %2.
    EXPECT_EQ(f.Var(U'2'), "first");

    // With one word only, nothing sets %2 again, so a value left from the first run would show up
    // below.
    f.engine.programCommandLine = TextFromUtf8("demo.vlt");
    f.Load("INFO %Z.\n");
    RunLoop(f.engine, true);
    EXPECT_EQ(f.engine.state.errorCode, 0);
    EXPECT_FALSE(f.engine.vars.isSet(VarSlot(U'Z')));
    EXPECT_FALSE(f.engine.vars.isSet(VarSlot(U'2')));
    // An unset variable expands to nothing, which leaves just the full stop of "%Z.".
    EXPECT_EQ(f.messageBox.shown.back().text, ".");
}

TEST(RunLoop, ServesEventsBeforeEveryLineAndStopsAfterTheLineThatRuns) {
    EngineFixture f;
    f.Load("%A = 1\n%A = 2\n%A = 3\n%A = 4\n");
    f.events.onPump = [&](long call) {
        if (call == 2) f.engine.state.stopRequested = true;  // Stop chosen between lines
    };
    RunLoop(f.engine, true);
    EXPECT_EQ(f.Var(U'A'), "2");
    EXPECT_EQ(f.engine.state.currentLine, 2);
    EXPECT_FALSE(f.engine.state.runEnded);
}

TEST(RunLoop, SingleStepRunsOneLineEvenAJump) {
    EngineFixture f;
    f.Load("GOTO L\n%A = skipped\n:L\n%A = reached\n");
    f.engine.state.singleStep = true;
    RunLoop(f.engine, true);
    EXPECT_EQ(f.engine.state.currentLine, 3);  // after the label line
    RunLoop(f.engine, false);
    EXPECT_EQ(f.Var(U'A'), "reached");
    EXPECT_TRUE(f.engine.state.runEnded);
}

// breakLine is an index from 0 like currentLine, so 2 stops before the third line, with %A still
// 2. Continuing must not stop on the same line again, or the run could never get past it. Index 0
// is the first line, and a fresh start runs through it to the end.
TEST(RunLoop, BreakpointStopsBeforeItsLineButNeverOnTheFirst) {
    EngineFixture f;
    f.Load("%A = 1\n%A = 2\n%A = 3\n");
    f.engine.state.breakLine = 2;
    RunLoop(f.engine, true);
    EXPECT_EQ(f.Var(U'A'), "2");
    EXPECT_EQ(f.engine.state.currentLine, 2);
    RunLoop(f.engine, false);  // Continue runs the breakpoint line
    EXPECT_EQ(f.Var(U'A'), "3");

    f.engine.state.breakLine = 0;
    RunLoop(f.engine, true);
    EXPECT_TRUE(f.engine.state.runEnded);
}

TEST(RunLoop, AScriptShortenedWhileStoppedEndsTheRun) {
    EngineFixture f;
    f.Load("%A = 1\n%A = 2\n%A = 3\n");
    f.engine.state.singleStep = true;
    RunLoop(f.engine, true);
    // Two steps leave the run before its third line, a position the one-line script loaded next
    // does not have. Going on must then end the run without an error.
    RunLoop(f.engine, false);
    f.Load("%A = x\n");
    f.engine.state.singleStep = false;
    RunLoop(f.engine, false);
    EXPECT_TRUE(f.engine.state.runEnded);
    EXPECT_EQ(f.engine.state.errorCode, 0);
}

}  // namespace
}  // namespace brenvik::engine

namespace brenvik::engine {
namespace {

// A command word that is known but has a null handler fails like an unknown one. Only the INFO
// before it shows a box.
TEST(RunLoop, ACommandWithoutAHandlerFailsAsInvalid) {
    testing::EngineFixture f;
    f.engine.setCommand(Command::kBeep, nullptr);
    f.script.setText(U"INFO before\nBEEP\nINFO never\n");
    RunLoop(f.engine, true);
    EXPECT_EQ(f.engine.state.errorCode, kInvalidCommand);
    EXPECT_EQ(f.engine.state.currentLine, 2);
    EXPECT_EQ(f.messageBox.shown.size(), 1u);
}

TEST(RunLoop, AnInstalledCommandRunsWithScanPosAfterItsWord) {
    testing::EngineFixture f;
    // A static local can be used in the lambda without a capture, so the handler needs no state of
    // its own.
    static Text seen;
    f.engine.setCommand(Command::kBeep, [](Engine& e) { seen = GetParam(e); });
    // Blanks in front, lower case and the extra letters after "beep" do not keep the word from
    // reaching the handler of kBeep. GetParam then skips the blanks and stops at the comma.
    f.script.setText(U"  beepchd   first, second\n");
    RunLoop(f.engine, true);
    EXPECT_EQ(f.engine.state.errorCode, 0);
    EXPECT_EQ(seen, U"first");
}

}  // namespace
}  // namespace brenvik::engine

namespace brenvik::engine {
namespace {

// Lines are read apart once and kept; a new text must be read apart again, also when a source
// object is given another's text.
TEST(RunLoop, ANewTextIsReadAfresh) {
    testing::EngineFixture f;
    f.script.setText(U"INFO a\n%A = 1\n");
    RunLoop(f.engine, true);
    f.script.setText(U"WARN b\nINFO x%A\n");
    RunLoop(f.engine, true);
    engine::TextScript other;  // given as many texts as f.script had
    other.setText(U"REM one\n");
    // Both sources have now been given two texts, so a count of texts alone could not tell them
    // apart. The lines kept from f.script must still be dropped on the assignment.
    other.setText(U"%B = 2\nBAD\n");
    f.script = other;
    RunLoop(f.engine, true);
    ASSERT_EQ(f.messageBox.shown.size(), 3u);
    EXPECT_EQ(f.messageBox.shown[1].style, 48);
    EXPECT_EQ(f.messageBox.shown[1].text, "b");
    EXPECT_EQ(f.messageBox.shown[2].text, "x");  // a fresh start forgot %A
    EXPECT_EQ(f.engine.state.errorCode, kInvalidCommand);
    EXPECT_EQ(f.Var(U'B'), "2");
}

// What a line keeps from its last run (its calls' handlers, its parameter's plan, its jump's
// target) lasts only as long as the script's text and the engine's handlers do.
TEST(RunLoop, WhatALineKeptOfItsLastRunGoesWithANewTextOrHandler) {
    testing::EngineFixture f;
    // SUCC and PRED, and LEN and NOT, have equal lengths, so the calls sit in the same columns in
    // both scripts and only their names differ. This run shows 6 followed by the length 1, that is
    // "61".
    f.script.setText(U"%A = 5\n%A = @SUCC(%A)\nINFO %A@LEN(x)\nGOTO END\n:END\n:LATER\n");
    RunLoop(f.engine, true);
    f.script.setText(U"%A = 5\n%A = @PRED(%A)\nINFO %A@NOT(x)\nGOTO LATER\nINFO no\n:LATER\n");
    RunLoop(f.engine, true);
    // The text stays the same for the third run, so only the change of handler can make the line
    // look up PRED again.
    f.engine.setFunction(functions::FunctionNumber("PRED"), [](Engine& e) {
        functions::ReadArg(e);
        return Text::FromLatin1("pred");
    });
    RunLoop(f.engine, true);
    ASSERT_EQ(f.messageBox.shown.size(), 3u);
    EXPECT_EQ(f.messageBox.shown[0].text, "61");
    EXPECT_EQ(f.messageBox.shown[1].text, "4");
    EXPECT_EQ(f.messageBox.shown[2].text, "pred");
}

}  // namespace
}  // namespace brenvik::engine
