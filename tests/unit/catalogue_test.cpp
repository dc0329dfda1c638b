#include "functions/catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace brenvik::functions {
namespace {

std::u32string Wide(std::string_view s) {
    return std::u32string(s.begin(), s.end());
}

TEST(Catalogue, EveryFunctionIsFoundByItsFullName) {
    for (int i = 0; i < kFunctionCount; ++i) {
        const auto f = static_cast<Function>(i);
        const std::string_view name = FunctionName(f);
        ASSERT_FALSE(name.empty()) << "function " << i << " has no name";
        Function found = Function::kCount_;
        ASSERT_TRUE(LookupFunction(Wide(name), found)) << name;
        EXPECT_EQ(found, f) << name;
    }
}

TEST(Catalogue, ShortAndRunOnNamesSelectByPosition) {
    struct Case {
        const char* name;
        bool found;
        Function function;
    };
    const Case cases[] = {
        {"C", true, Function::kChr},       {"F", true, Function::kFile},
        {"REG", true, Function::kRegKeys}, {"L", true, Function::kLen},
        {"NOTNULL", true, Function::kNot}, {"ASCH", true, Function::kAsc},
        {"D", true, Function::kDd},        {"YEARWINPOS", true, Function::kYear},
        {"R", false, Function::kAsc},      {"B", false, Function::kAsc},
        {"XYZ", false, Function::kAsc},    {"SUCCX", false, Function::kAsc},
        {"", false, Function::kAsc},       {"LENGTH", false, Function::kAsc},
    };
    for (const Case& c : cases) {
        Function found = Function::kCount_;
        EXPECT_EQ(LookupFunction(Wide(c.name), found), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(found, c.function) << c.name;
        }
    }
    Function found;
    EXPECT_FALSE(LookupFunction(U"S\u0155CC", found));  // a character above 255
}

}  // namespace
}  // namespace brenvik::functions
