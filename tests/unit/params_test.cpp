/*
 * Checks how GetParam takes parameters one after another from the line held by the engine. Each
 * call continues where the last one stopped and may rewrite the line by putting in variable
 * values, so the order of calls within a test matters.
 */
#include "engine/params.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace brenvik::engine {
namespace {

using testing::EngineFixture;

TEST(GetParam, ReadsSuccessiveParametersAndThenEmptyTexts) {
    EngineFixture f;
    f.SetLine(" a , \"b,c\" ,, d");
    EXPECT_EQ(GetParam(f.engine), U"a");
    EXPECT_EQ(GetParam(f.engine), U"b,c");
    EXPECT_EQ(GetParam(f.engine), U"");
    EXPECT_EQ(GetParam(f.engine), U"d");
    // Past the end the result is the same empty text as for the gap between two commas, so the
    // text alone cannot tell them apart.
    EXPECT_EQ(GetParam(f.engine), U"");
    EXPECT_EQ(GetParam(f.engine), U"");
}

TEST(GetParam, SubstitutesInPlaceAndNeverRescans) {
    EngineFixture f;
    f.SetVar(U'A', "%B,@X(");
    f.SetVar(U'B', "bee");
    f.SetLine("[%A],%B");
    EXPECT_EQ(GetParam(f.engine), U"[%B,@X(]");
    EXPECT_EQ(GetParam(f.engine), U"bee");
    // The values are written into the line itself, and the "%B" that came from A stays as it is.
    EXPECT_EQ(f.Line(), "[%B,@X(],bee");
}

TEST(GetParam, CasesOfVariablesAndQuotes) {
    struct Case {
        const char* line;
        const char* param;
    };
    const Case cases[] = {
        {"%A", "1,2"},          // a comma from a variable does not split
        {"x%Uy", "xy"},         // unset
        {"x%Ey", "xy"},         // empty
        {"%", "%"},             // % at the end of the line
        {"%0%", "%0%"},         // not a variable
        {"\"%A\"%A", "%A1,2"},  // quoted stays, after the quote substituted
        {"\"  in  \"", "  in  "},
        {"  out  ", "out"},
        {"\"", ""},     // a lone quote
        {"a\"", "a"},   // a quote that closes nothing
        {"%a", "1,2"},  // lower-case name
        {"%A%A%A", "1,21,21,2"},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, since GetParam changes the line and its position.
        EngineFixture f;
        f.SetVar(U'A', "1,2");
        f.SetVar(U'E', "");
        EXPECT_EQ(f.Param(c.line), c.param) << c.line;
    }
}

TEST(GetParam, AVariableAtTheStartThatIsUnsetLeavesNothingBehind) {
    EngineFixture f;
    f.SetLine("%U,next");
    EXPECT_EQ(GetParam(f.engine), U"");
    EXPECT_EQ(GetParam(f.engine), U"next");
}

TEST(GetParam, ALongSubstitutionCutsTheLineAndDropsLaterParameters) {
    EngineFixture f;
    f.SetVar(U'A', std::string(200, 'a'));
    // The two values make 400 characters, more than kMaxText, so the cut also removes ",x" and the
    // second call finds nothing.
    f.SetLine("%A%A,x");
    const Text p = GetParam(f.engine);
    EXPECT_EQ(p.size(), kMaxText);
    EXPECT_EQ(GetParam(f.engine), U"");
}

}  // namespace
}  // namespace brenvik::engine
