// The open dialog's command and functions: the errors of DIALOG and @CLICK, and the fresh start
// that closes a dialog left open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/error_codes.h"
#include "engine/run_loop.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::desktop {
namespace {

using testing::EngineFixture;

TEST(DialogRuntime, ErrorsOfDialogAndClick) {
    struct Case {
        std::string line;  // runs with a dialog open
        int error;
    };
    // Once the dialog is closed, DIALOG and @DLGTEXT are errors, but @EVENT and @CLICK can still
    // be called.
    const std::vector<Case> cases = {
        {"DIALOG FROB, x", engine::kInvalidCommandParameter},
        {"DIALOG C, x", engine::kInvalidCommandParameter},  // C begins inside FOCUS
        {"DIALOG , x", engine::kMissingParameter},
        {"%A = @CLICK(U)", engine::kInvalidFunctionArgument},
        {"%A = @CLICK(T)", engine::kInvalidFunctionArgument},
        {"%A = @CLICK(A)", engine::kInvalidFunctionArgument},
        {"%A = @CLICK(Z)", engine::kInvalidFunctionArgument},
        {"%A = @CLICK()", engine::kMissingFunctionArguments},
        {"%A = @CLICK(B)@CLICK(n)@CLICK(x)@CLICK(Y)", engine::kNoError},
        {"DIALOG TITLE, new", engine::kNoError},
        {"DIALOG CLOSE\nDIALOG TITLE, x", engine::kNoSuchControl},
        {"DIALOG CLOSE\n%A = @DLGTEXT(E)", engine::kNoSuchControl},
        {"DIALOG CLOSE\n%A = @EVENT()@CLICK(X)", engine::kNoError},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.Run("WINDOW CREATEDLG, D, 0, 0, 9, 9, EDIT(E)\n");
        ASSERT_TRUE(f.engine.state.dialogOpen);
        // The tested line needs the dialog of the first run, so the second run passes false to
        // leave out the fresh start that would close it. currentLine is therefore set back by
        // hand, so that the new script is read from its first line.
        f.engine.state.currentLine = 0;
        f.Run(c.line + "\n", false);
        EXPECT_EQ(f.engine.state.errorCode, c.error) << c.line;
    }
}

TEST(DialogRuntime, AFreshStartClosesTheDialogLeftOpen) {
    EngineFixture f;
    f.Run("WINDOW CREATEDLG, D, 0, 0, 9, 9\n");
    ASSERT_NE(f.dialogs.open(), nullptr);
    // The fresh start closes D before the first line runs, and @EVENT reports that closing to the
    // new script as CLOSE. Were D still open, the CREATEDLG for E would end in kDialogExists.
    f.Run("%A = @EVENT()\nWINDOW CREATEDLG, E, 0, 0, 9, 9\n");
    EXPECT_EQ(f.engine.state.errorCode, 0);
    EXPECT_EQ(f.Var(U'A'), "CLOSE");
    EXPECT_EQ(f.dialogs.windows.size(), 2u);
    EXPECT_FALSE(f.dialogs.windows[0]->alive);
    EXPECT_TRUE(f.dialogs.windows[1]->alive);
}

TEST(DialogRuntime, BuildingAndClosingManyDialogsKeepsNoControls) {
    EngineFixture f;
    // %A starts empty and grows by one dot on each pass, so the loop ends after 50 dialogs. The
    // names E and L are free again each time because the previous dialog is gone.
    f.Run(
        "REPEAT\nWINDOW CREATEDLG, D, 0, 0, 9, 9, EDIT(E), LIST(L), OK\nLIST L, ADD, x\n"
        "DIALOG CLOSE\n%A = %A.\nUNTIL @EQUAL(@LEN(%A), 50)\n");
    EXPECT_EQ(f.engine.state.errorCode, 0);
    ASSERT_EQ(f.dialogs.windows.size(), 50u);
    // The fake keeps closed windows and their controls on record, so the alive flags show whether
    // each one was ended.
    for (const auto& w : f.dialogs.windows) {
        EXPECT_FALSE(w->alive);
        for (const auto& c : w->controls)
            EXPECT_FALSE(c->alive);
    }
}

}  // namespace
}  // namespace brenvik::desktop
