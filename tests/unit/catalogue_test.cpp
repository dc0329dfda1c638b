#include "functions/catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/engine_fixture.h"

namespace brenvik::functions {
namespace {

// Widens char by char without decoding, so it suits ASCII names only.
std::u32string Wide(std::string_view s) {
    return std::u32string(s.begin(), s.end());
}

TEST(Catalogue, EveryFunctionIsFoundByItsFullName) {
    for (int i = 0; i < kFunctionCount; ++i) {
        const std::string_view name = kFunctionNames[i];
        int found = -1;
        ASSERT_TRUE(LookupFunction(Wide(name), found)) << name;
        EXPECT_EQ(found, i) << name;
    }
}

TEST(Catalogue, ShortAndRunOnNamesSelectByPosition) {
    struct Case {
        const char* name;
        std::string_view function;  // empty for a name that selects none
    };
    const Case cases[] = {
        {"C", "CHR"},       {"F", "FILE"},   {"REG", "REGKEYS"}, {"L", "LEN"},
        {"NOTNULL", "NOT"}, {"ASCH", "ASC"}, {"D", "DD"},        {"YEARWINPOS", "YEAR"},
        {"sUcC", "SUCC"},   {"R", ""},       {"B", ""},          {"XYZ", ""},
        {"SUCCX", ""},      {"", ""},        {"LENGTH", ""},
    };
    for (const Case& c : cases) {
        // Starting at -1 keeps the table from being indexed when a lookup that should succeed sets
        // nothing.
        int found = -1;
        EXPECT_EQ(LookupFunction(Wide(c.name), found), !c.function.empty()) << c.name;
        if (!c.function.empty() && found >= 0) {
            EXPECT_EQ(kFunctionNames[found], c.function) << c.name;
        }
    }
    int found;
    // The low byte of U+0155 is 0x55, the letter U, so a lookup that cut characters to bytes would
    // wrongly find SUCC.
    EXPECT_FALSE(LookupFunction(U"S\u0155CC", found));  // a character above 255
}

// Each row's argument count is what its handler reads: with one argument more, the extra one is
// left in the line as text (the comma before it goes with the call); with exactly that many, the
// last is read too.
TEST(Catalogue, EveryRowSaysHowManyArgumentsItsHandlerReads) {
    for (int i = 0; i < kFunctionCount; ++i) {
        const std::string name(kFunctionNames[i]);
        const int args = kFunctionArguments[i];
        SCOPED_TRACE(name + " with " + std::to_string(args));
        ASSERT_GE(args, 1);
        std::string call = "@" + name + "(";
        for (int a = 1; a < args; ++a)
            call += "1,";
        {
            testing::EngineFixture f;
            f.SetLine(call + "q9)");
            engine::GetParam(f.engine);
            EXPECT_EQ(f.Line().find("q9)"), std::string::npos) << f.Line();
        }
        {
            testing::EngineFixture f;
            f.SetLine(call + "1,q9)");
            engine::GetParam(f.engine);
            EXPECT_NE(f.Line().find("q9)"), std::string::npos) << f.Line();
        }
    }
}

}  // namespace
}  // namespace brenvik::functions
