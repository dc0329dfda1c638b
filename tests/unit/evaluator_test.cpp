#include "functions/evaluator.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/decoded_lines.h"
#include "engine/error_codes.h"
#include "engine/text_codec.h"
#include "functions/catalogue.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::functions {
namespace {

using testing::EngineFixture;

struct CallCase {
    std::string text;   // the parameter text, evaluated by GetParam
    std::string param;  // the parameter it yields
    std::string line;   // the line after the evaluator's edits
    int error;
};

TEST(Evaluator, CallSyntaxSubstitutionAndErrors) {
    const std::vector<CallCase> cases = {
        {"@UPPER(abc)def", "ABCdef", "ABCdef", 0},
        {"@LEN( abc )", "3", "3", 0},
        {"@LEN(\" abc \")", "5", "5", 0},
        // The comma that ended the only argument read belongs to the call; the rest stays.
        {"@LEN(a,b)", "1b)", "1b)", 0},
        // Parentheses do not nest: the first ")" ends the argument.
        {"@UPPER(a(b)c)", "A(Bc)", "A(Bc)", 0},
        {"@POS(\",\",\"a,b\")", "2", "2", 0},
        {"@LEN(@UPPER(xy)z)", "3", "3", 0},
        {"@LEN(@SUBSTR(abcdef,2,@LEN(abcd)))", "3", "3", 0},
        // A function with fewer arguments than written reads on after the ")".
        {"@POS(a)xa,b", "2b", "2b", 0},
        {"A@NOT(x)B", "AB", "AB", 0},
        {"@NOT(x)", "", "", 0},
        {"@upper(x)", "X", "X", 0},
        {"@UpPeR(x)", "X", "X", 0},
        // A call without a closing parenthesis takes the rest of the line.
        {"@UPPER(abc", "ABC", "ABC", 0},
        // Quotes and "@" inside a quoted argument are plain text, and the result is not rescanned.
        {"@UPPER(\"@len(x)\")", "@LEN(X)", "@LEN(X)", 0},
        {"x @LEN(ab) y", "x 2 y", "x 2 y", 0},
        // Names are found by their first occurrence in the packed tables.
        {"@C(65)", "A", "A", 0},
        {"@ASCH(A)", "65", "65", 0},
        {"@L(abc)", "3", "3", 0},
        {"@NOTNULL()", "1", "1", 0},
        {"@NOTNULL(x)", "", "", 0},
        // No "(" after the name, or "(" as the last character: error 8, line unchanged.
        {"@LEN", "@LEN", "@LEN", engine::kFunctionSyntax},
        {"@LEN(", "@LEN(", "@LEN(", engine::kFunctionSyntax},
        {"@(x)", "@(x)", "@(x)", engine::kFunctionSyntax},
        {"@", "@", "@", engine::kFunctionSyntax},
        {"a @LEN b", "a @LEN b", "a @LEN b", engine::kFunctionSyntax},
        // A name that selects no function: error 7, no argument read, the call's name replaced.
        {"@XYZ(1)", "1)", "1)", engine::kInvalidFunction},
        {"@R(x)", "x)", "x)", engine::kInvalidFunction},
        {"@B(x)", "x)", "x)", engine::kInvalidFunction},
        {"@ LEN(x)", "x)", "x)", engine::kInvalidFunction},
        // An error inside a nested call: the outer call goes on with what the line holds, the
        // nested call's arguments up to its ")".
        {"@LEN(@XYZ(ab))", "2)", "2)", engine::kInvalidFunction},
    };
    for (const CallCase& c : cases) {
        EngineFixture f;
        EXPECT_EQ(f.Param(c.text), c.param) << c.text;
        EXPECT_EQ(f.Line(), c.line) << c.text;
        EXPECT_EQ(f.engine.state.errorCode, c.error) << c.text;
    }
    // A function without a handler (of a family not available here) is error 7 as well.
    // The handlers belong to the engine: another engine keeps its own.
    EngineFixture f;
    EngineFixture other;
    f.engine.setFunction(FunctionNumber("LEN"), nullptr);
    EXPECT_EQ(f.Param("@LEN(x)"), "x)");
    EXPECT_EQ(f.engine.state.errorCode, engine::kInvalidFunction);
    EXPECT_EQ(other.Param("@LEN(x)"), "1");
    EXPECT_EQ(other.engine.state.errorCode, engine::kNoError);
}

TEST(Evaluator, LeavesScanPosOnTheLastCharacterOfTheResult) {
    struct Case {
        std::string line;
        int start;    // scanPos on the "@"
        int scanPos;  // after the evaluation
    };
    const Case cases[] = {
        {"@UPPER(abc)def", 1, 3},  // on "C": the caller resumes at "d"
        {"A@NOT(x)B", 2, 1},       // empty result: one before the call's place
        {"xy@LEN(abcdefghij)", 3, 4},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.SetLine(c.line);
        f.engine.scan.scanPos = c.start;
        EvalFunction(f.engine);
        EXPECT_EQ(f.engine.scan.scanPos, c.scanPos) << c.line;
        EXPECT_EQ(f.engine.state.errorCode, 0) << c.line;
    }
}

TEST(Evaluator, SyntaxErrorLeavesScanPosAtTheEndOfTheLine) {
    for (const char* line : {"@LEN", "@LEN(", "@(x)"}) {
        EngineFixture f;
        f.SetLine(line);
        EvalFunction(f.engine);
        EXPECT_GE(f.engine.scan.scanPos, f.engine.scan.length()) << line;
        EXPECT_EQ(f.engine.state.errorCode, engine::kFunctionSyntax) << line;
    }
}

TEST(Evaluator, VariablesInArgumentsAreNotEvaluatedAgain) {
    struct Case {
        std::string text;
        std::string param;
    };
    const Case cases[] = {
        {"@UPPER(%A)", "@LEN(X)"},  // %A holds a call: it stays text
        {"@UPPER(%P)", "%B"},       // %P holds "%B": not substituted again
        {"@LEN(%A)", "7"},
        {"@LEN(%C)", "3"},       // a comma from a variable does not end the argument
        {"@LEN(%Q)", "3"},       // unquoted: the quote from the variable stays
        {"@LEN(\"x\"%Q)", "3"},  // quoted: every quote is removed, also the variable's
        {"@LEN(x%Uy)", "2"},     // unset variable
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.SetVar(U'A', "@len(x)");
        f.SetVar(U'P', "%B");
        f.SetVar(U'B', "bee");
        f.SetVar(U'C', "a,b");
        f.SetVar(U'Q', "a\"b");
        EXPECT_EQ(f.Param(c.text), c.param) << c.text;
        EXPECT_EQ(f.engine.state.errorCode, 0) << c.text;
    }
}

TEST(Evaluator, ResultIsCutAtTheEndOfAFullLine) {
    // 245 characters and a ten-character call that yields fourteen: the line stays at 255.
    EngineFixture f;
    const std::string prefix(245, 'a');
    EXPECT_EQ(f.Param(prefix + "@FADD(1,2)"), prefix + "3");
    EXPECT_EQ(f.engine.scan.lineText.size(), engine::kMaxText);
    EXPECT_EQ(f.Line(), prefix + "3" + std::string(9, ' '));
}

TEST(Evaluator, ReadIntArgConvertsAndSetsTheFlag) {
    struct Case {
        std::string args;  // the argument list, from its "("
        std::int32_t value;
        bool ok;
    };
    const Case cases[] = {
        {"()", 0, true},
        {"(12)", 12, true},
        {"($1F)", 31, true},
        {"( 12 )", 12, true},
        {"(-32767)", engine::kNotANumber, false},
        {"(\"12 \")", engine::kNotANumber, false},
        {"(x)", engine::kNotANumber, false},
        {"(-2147483648)", -2147483647 - 1, true},
        {"(2147483648)", engine::kNotANumber, false},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        f.SetLine(c.args);
        f.engine.state.okFlag = !c.ok;
        EXPECT_EQ(ReadIntArg(f.engine), c.value) << c.args;
        EXPECT_EQ(f.engine.state.okFlag, c.ok) << c.args;
    }
}

TEST(Evaluator, ReadArgLeavesScanPosOnTheCharacterThatEndedTheArgument) {
    EngineFixture f;
    f.SetLine("( a ,\"b, \",)");
    EXPECT_EQ(ReadArg(f.engine), U"a");
    EXPECT_EQ(f.engine.scan.at(f.engine.scan.scanPos), U',');
    EXPECT_EQ(ReadArg(f.engine), U"b, ");
    EXPECT_EQ(f.engine.scan.at(f.engine.scan.scanPos), U',');
    EXPECT_EQ(ReadArg(f.engine), U"");
    EXPECT_EQ(f.engine.scan.at(f.engine.scan.scanPos), U')');
    // Past the ")" and off the end of the line.
    EXPECT_EQ(ReadArg(f.engine), U"");
    EXPECT_TRUE(f.engine.scan.beyond(f.engine.scan.scanPos));
}

// A decoded line remembers the handlers its calls selected; a call whose name is not the one kept
// at its place is looked up again and kept instead.
TEST(Evaluator, ACallSiteIsTrustedOnlyForTheNameItKept) {
    EngineFixture f;
    engine::DecodedLine decoded;
    f.engine.scan.decoded = &decoded;
    const std::pair<const char*, const char*> runs[] = {
        {"@SUCC(5)", "6"}, {"@SUCC(5)", "6"}, {"@PRED(5)", "4"},
        {"@SUC(5)", "6"},  {"@succ(5)", "6"},
    };
    for (const auto& [line, result] : runs) {
        f.engine.scan.callsMade = 0;
        EXPECT_EQ(f.Param(line), result) << line;
    }
    EXPECT_TRUE(decoded.calls[0].matches(U"succ", 4));
}

}  // namespace
}  // namespace brenvik::functions
