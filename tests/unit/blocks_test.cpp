// The rules of IF / ELSE / END, REPEAT / UNTIL and GOTO: one script per rule, with the boxes it
// shows and the error it ends with. Each script runs its blocks more than once where that matters,
// so that a target worked out once must still be the target a scan of the lines would find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run_loop.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::engine {
namespace {

using testing::EngineFixture;

struct BlockCase {
    const char* rule;
    const char* script;
    const char* boxes;  // the texts of the boxes shown, joined by "|"
    int error = 0;
    int errorLine = 0;  // 1-based
};

std::string Boxes(const EngineFixture& f) {
    std::string out;
    for (const auto& box : f.messageBox.shown) {
        if (!out.empty()) out += '|';
        out += box.text;
    }
    return out;
}

void Expect(const BlockCase& c) {
    SCOPED_TRACE(c.rule);
    EngineFixture f;
    f.Run(c.script);
    EXPECT_EQ(Boxes(f), c.boxes);
    EXPECT_TRUE(f.engine.state.runEnded);
    EXPECT_EQ(f.engine.state.errorCode, c.error);
    // After a failure the current line is the one after the failing line: its 1-based number.
    if (c.error != 0) {
        EXPECT_EQ(f.engine.state.currentLine, c.errorLine);
    }
}

const BlockCase kIfCases[] = {
    {"a false IF skips a nested block whole and stops at its own ELSE",
     "IF \"\"\n IF 1\n INFO a\n ELSE\n INFO b\n END\nELSE\nINFO c\nEND\nINFO d", "c|d"},
    {"an ELSE inside a skipped inner block does not end the outer skip",
     "IF \"\"\n IF \"\"\n ELSE\n INFO x\n END\n INFO y\nEND\nINFO z", "z"},
    {"an ELSE reached in flow skips to the END, past further ELSE lines",
     "IF 1\nINFO a\nELSE\nINFO b\nELSE\nINFO c\nEND\nINFO d", "a|d"},
    {"a false IF stops at the first of two ELSE lines, whose second then skips to the END",
     "IF \"\"\nINFO a\nELSE\nINFO b\nELSE\nINFO c\nEND\nINFO d", "b|d"},
    {"a false IF without ELSE continues after its END", "IF \"\"\nINFO a\nEND\nINFO b", "b"},
    {"conditions of skipped lines are never evaluated",
     "IF \"\"\n IF @NOSUCH(1)\n END\nEND\nINFO done", "done"},
    {"a false IF without END fails on its own line", "INFO a\nIF \"\"\nINFO b", "a", 9, 2},
    {"a false IF whose only END closes an inner block fails", "IF \"\"\nIF 1\nEND\nINFO a", "", 9,
     1},
    {"a true IF never looks for its END", "IF 1\nINFO a", "a"},
    {"an ELSE reached in flow without END below fails on the ELSE line",
     "IF 1\nINFO a\nELSE\nINFO b", "a", 9, 3},
    {"an error in the condition ends the run on the IF line, before any skip",
     "IF @NOSUCH()\nINFO a\nEND\nINFO b", "", 7, 1},
    {"an END that closes nothing does nothing", "END\nINFO a\nEND", "a"},
    {"an ELSE that no IF opened skips to the next END", "INFO a\nELSE\nINFO b\nEND\nINFO c", "a|c"},
    {"a false IF in a loop skips its block on every pass, a true one runs it",
     "%I = 0\n%N = 0\nREPEAT\n%I = @SUCC(%I)\nIF @GREATER(%I,2)\n%N = @SUCC(%N)\nELSE\n"
     "INFO %I\nEND\nUNTIL @EQUAL(%I,4)\nINFO %N",
     "1|2|2"},
    {"blocks nested three deep skip to the right ELSE and END on every pass",
     "%I = 0\nREPEAT\n%I = @SUCC(%I)\nIF @EQUAL(%I,1)\n IF @EQUAL(%I,2)\n  IF 1\n  ELSE\n  END\n"
     " ELSE\n INFO inner %I\n END\nELSE\n IF @EQUAL(%I,2)\n INFO two\n ELSE\n INFO three\n END\n"
     "END\nUNTIL @EQUAL(%I,3)",
     "inner 1|two|three"},
};

TEST(Blocks, IfElseAndEndFollowTheirRules) {
    for (const BlockCase& c : kIfCases)
        Expect(c);
}

// How the skips see the first word of a line: the word ends before the next blank or, with no
// blank after it, before the line's last character.
enum class Seen { kOther, kIf, kElse, kEnd };

struct WordCase {
    const char* line;
    Seen seen;
};

const WordCase kWordCases[] = {
    {"END", Seen::kEnd},        {"  end  ", Seen::kEnd},   {"ENDX", Seen::kEnd},
    {"EN x", Seen::kEnd},       {"ENDIF", Seen::kOther},   {"EN", Seen::kElse},
    {"EX", Seen::kElse},        {"EX ", Seen::kOther},     {"E", Seen::kOther},
    {"E x", Seen::kElse},       {"ELSE", Seen::kElse},     {"ELSEND", Seen::kElse},
    {"else 1", Seen::kElse},    {"IF", Seen::kIf},         {"if x", Seen::kIf},
    {"IFELSEND", Seen::kIf},    {"I", Seen::kOther},       {"IFFY", Seen::kOther},
    {":END", Seen::kOther},     {"\tEND", Seen::kOther},   {"", Seen::kOther},
    {"   ", Seen::kOther},      {"REM END", Seen::kOther}, {"%E = END", Seen::kOther},
    {"INFO END", Seen::kOther}, {"  IF \"\"", Seen::kIf},  {"ELSEN", Seen::kElse},
};

TEST(Blocks, TheSkipsSeeAFirstWordAsIfElseEndOrOther) {
    for (const WordCase& c : kWordCases) {
        SCOPED_TRACE(std::string("line '") + c.line + "'");
        const std::string line = c.line;
        // The line in a skipped branch: an ELSE or END there takes the skip to the line after
        // it, any other line lets it go on to the ELSE below, and an IF leaves the block open.
        EngineFixture a;
        a.Run("IF \"\"\n" + line + "\nINFO one\nELSE\nINFO two\nEND\nINFO three");
        // The line inside a true inner block of a skipped one: only an END closes the inner
        // block there, so that the outer skip ends at the inner block's END.
        EngineFixture b;
        b.Run("IF \"\"\nIF 1\n" + line + "\nINFO one\nEND\nINFO two\nEND\nINFO three");
        switch (c.seen) {
            case Seen::kOther:
                EXPECT_EQ(Boxes(a), "two|three");
                EXPECT_EQ(Boxes(b), "three");
                break;
            case Seen::kElse:
                EXPECT_EQ(Boxes(a), "one|three");
                EXPECT_EQ(Boxes(b), "three");
                break;
            case Seen::kEnd:
                EXPECT_EQ(Boxes(a), "one|three");
                EXPECT_EQ(Boxes(b), "two|three");
                break;
            case Seen::kIf:
                EXPECT_EQ(a.engine.state.errorCode, 9);
                EXPECT_EQ(a.engine.state.currentLine, 1);
                EXPECT_EQ(b.engine.state.errorCode, 9);
                EXPECT_EQ(b.engine.state.currentLine, 1);
                break;
        }
    }
}

const BlockCase kJumpCases[] = {
    {"a GOTO into a true branch: its ELSE, reached in flow, skips to the END",
     "GOTO IN\nIF 1\nINFO a\n:IN\nINFO b\nELSE\nINFO c\nEND\nINFO d", "b|d"},
    {"a GOTO into an ELSE branch: the END does nothing",
     "GOTO IN\nIF 1\nINFO a\nELSE\n:IN\nINFO c\nEND\nINFO d", "c|d"},
    {"a GOTO into an inner block: each ELSE skips to its own END",
     "GOTO IN\nIF 1\nIF 1\n:IN\nINFO a\nELSE\nINFO b\nEND\nINFO c\nELSE\nINFO d\nEND\nINFO e",
     "a|c|e"},
    {"a GOTO out of a branch leaves the block behind",
     "IF 1\nGOTO OUT\nELSE\nINFO x\nEND\n:OUT\nINFO y", "y"},
    {"a GOTO into a REPEAT body: its UNTIL finds no open loop",
     "GOTO IN\nREPEAT\n:IN\nINFO a\nUNTIL 1", "a", 15, 5},
    {"a GOTO back out of a loop leaves its entry: the eighth REPEAT fails",
     "%I = 0\n:TOP\nREPEAT\n%I = @SUCC(%I)\nIF @EQUAL(%I,8)\nINFO never\nEND\nGOTO TOP", "", 10, 3},
    {"a GOTO to a label of a skipped branch runs it",
     "%I = 0\n:TOP\n%I = @SUCC(%I)\nIF @EQUAL(%I,1)\nGOTO TOP\nELSE\n:INSIDE\nINFO %I\nEND\n"
     "IF @EQUAL(%I,2)\n%I = 5\nGOTO INSIDE\nEND",
     "2|5"},
};

TEST(Blocks, AJumpIntoOrOutOfABlockContinuesThere) {
    for (const BlockCase& c : kJumpCases)
        Expect(c);
}

const BlockCase kLoopCases[] = {
    {"an UNTIL pairs with the innermost open REPEAT",
     "%I = 0\nREPEAT\n%J = 0\nREPEAT\n%J = @SUCC(%J)\n%I = @SUCC(%I)\nUNTIL @EQUAL(%J,2)\n"
     "UNTIL @EQUAL(%I,6)\nINFO %I",
     "6"},
    {"a closed loop leaves the next UNTIL without a REPEAT",
     "%I = 0\nREPEAT\n%I = @SUCC(%I)\nUNTIL @EQUAL(%I,2)\nINFO %I\nUNTIL 1", "2", 15, 6},
    {"an UNTIL after a subroutine that opened a loop pairs with the caller's",
     "%I = 0\nREPEAT\n%I = @SUCC(%I)\nGOSUB SUB\nUNTIL @EQUAL(%I,3)\nINFO %I\nEXIT\n:SUB\n"
     "REPEAT\nEXIT",
     "3"},
    {"two UNTIL lines close one REPEAT in turn, by the stack",
     "%I = 0\nREPEAT\n%I = @SUCC(%I)\nIF @GREATER(%I,2)\nGOTO SECOND\nEND\nUNTIL \"\"\n"
     ":SECOND\nUNTIL @EQUAL(%I,5)\nINFO %I",
     "5"},
};

TEST(Blocks, RepeatAndUntilPairByTheStack) {
    for (const BlockCase& c : kLoopCases)
        Expect(c);
}

// A script whose text changes (in the environment, between runs) has its blocks found anew.
TEST(Blocks, AChangedScriptHasItsBlocksFoundAnew) {
    EngineFixture f;
    f.Run("IF \"\"\nINFO a\nELSE\nINFO b\nEND");
    EXPECT_EQ(Boxes(f), "b");
    f.messageBox.shown.clear();
    f.Run("IF \"\"\nELSE\nINFO a\nINFO b\nEND");
    EXPECT_EQ(Boxes(f), "a|b");
    f.messageBox.shown.clear();
    f.Run("IF \"\"\nINFO a\nINFO b\nEND\nEND");
    EXPECT_EQ(Boxes(f), "");
    EXPECT_EQ(f.engine.state.errorCode, 0);
    f.Run("IF \"\"\nIF 1\nINFO a\nINFO b\nEND");
    EXPECT_EQ(f.engine.state.errorCode, 9);
}

}  // namespace
}  // namespace brenvik::engine
