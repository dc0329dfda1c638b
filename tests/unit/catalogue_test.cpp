/*
 * Checks that looking up a function name gives its index in kFunctionNames, for full names as well
 * as shortened, overlong and mixed-case ones.
 */
#include "functions/catalogue.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace brenvik::functions
