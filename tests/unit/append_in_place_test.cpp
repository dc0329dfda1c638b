// %S = %S...: an assignment whose value begins with its own variable appends to the variable's
// text where it stands. Each case runs as usual and with the plain in-place scan of the line, and
// both must give the same variables, error and line as the case expects.
#include <gtest/gtest.h>

#include <string>

#include "engine/run_loop.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::engine {
namespace {

using testing::EngineFixture;

struct AppendCase {
    const char* rule;
    std::string script;
    std::string t;  // %T afterwards
    int error = 0;
};

const std::string k250(250, 'x');

// "a" and the numbers from 1 on, cut to n characters.
std::string Counted(std::size_t n) {
    std::string s = "a";
    for (int i = 1; s.size() < n; ++i)
        s += std::to_string(i);
    return s.substr(0, n);
}

const AppendCase kCases[] = {
    {"the rest is appended", "%T = ab\n%T = %T cd", "ab cd"},
    {"a lower-case name is the same variable", "%T = ab\n%t = %T.%t", "ab.ab"},
    {"a blank in front of the old text is trimmed off", "%T = \" ab\"\n%T = %Tcd", "abcd"},
    {"blanks at the end of the old text go when the rest is empty", "%T = \"ab  \"\n%T = %T%U",
     "ab"},
    {"a rest of blanks only is trimmed with the old text's blanks",
     "%U = \"  \"\n%T = \"x \"\n%T = %T%U", "x"},
    {"the rest reads the old text", "%T = ab\n%T = %T%T", "abab"},
    {"a call in the rest reads the old text", "%T = ab\n%T = %T@LEN(%T)", "ab2"},
    {"an unset variable is an empty start", "%T = %Tab", "ab"},
    {"the value ends at a comma", "%T = ab\n%T = %Tc, d", "abc"},
    {"a value that would pass the line's end is cut there", "%T = " + k250 + "\n%T = %Tyyyyyy",
     k250},
    {"a loop appends until the line is full, then keeps the text",
     "%T = a\n%I = 0\nREPEAT\n%I = @SUCC(%I)\n%T = %T%I\nUNTIL @EQUAL(%I,200)", Counted(250)},
    {"an unknown function in the rest fails, its name and parenthesis gone",
     "%T = ab\n%T = %T@NOSUCH(1)", "ab1)", 7},
};

struct Outcome {
    std::string t;
    int error;
    int line;
};

Outcome RunScript(const std::string& script, bool reference) {
    EngineFixture f;
    f.engine.referenceScan = reference;
    f.Run(script);
    return {f.Var(U'T'), f.engine.state.errorCode, f.engine.state.currentLine};
}

TEST(AppendInPlace, GivesWhatTheScanOfTheLineGives) {
    for (const AppendCase& c : kCases) {
        SCOPED_TRACE(c.rule);
        const Outcome fast = RunScript(c.script, false);
        const Outcome plain = RunScript(c.script, true);
        EXPECT_EQ(fast.t, plain.t);
        EXPECT_EQ(fast.error, plain.error);
        EXPECT_EQ(fast.line, plain.line);
        EXPECT_EQ(fast.t, c.t);
        EXPECT_EQ(fast.error, c.error);
    }
}

}  // namespace
}  // namespace brenvik::engine
