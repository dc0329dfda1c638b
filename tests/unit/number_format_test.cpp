/*
 * Checks ParseReal, FormatGeneral and FormatFixed against tables of exact results. A case struct
 * holds one row, a parameterized test compares that row with the function's output, and an
 * instantiation at the end of each section feeds the table in. Comparisons are exact, down to
 * trailing blanks and the sign of zero, with no tolerance for rounding. Past its table, the
 * FormatGeneral section also feeds texts through ParseReal and back, so a failure there can come
 * from either function.
 */
#include "functions/number_format.h"

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace brenvik::functions {
namespace {

// Fills up with blanks on the right. The size test is needed because the subtraction is unsigned:
// for a text longer than width it would wrap to a huge count. Such a text comes back whole, not
// cut.
std::string Pad(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Undoes the padding of FormatGeneral. The empty test comes first because back() on an empty
// string is undefined, which a text of blanks alone would reach.
std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// ---------------------------------------------------------------------------------------------
// ParseReal

struct ParseCase {
    std::string text;
    // No value means that ParseReal must refuse the text, which is different from reading it as 0.
    std::optional<double> expected;
};

class ParseRealTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRealTest, Parses) {
    const ParseCase& c = GetParam();
    const std::optional<double> got = ParseReal(c.text);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << "text: \"" << c.text << "\"";
    // Both sides are known to agree here, so this leaves the refused texts before either empty
    // optional is dereferenced.
    if (!got) return;
    EXPECT_EQ(*got, *c.expected) << "text: \"" << c.text << "\"";
    // Needed beside the comparison above because -0.0 == 0.0 is true: without it "-." and
    // "-1E-400" would pass even if the minus sign were lost.
    EXPECT_EQ(std::signbit(*got), std::signbit(*c.expected)) << "text: \"" << c.text << "\"";
}

// The exponent has a limit of its own, apart from the size of the number: "0E4998" reads as 0, yet
// "0E4999" is refused although it would be 0 too. Within that limit only the final value counts,
// not the parts. In "0." with 400 zeros and "1e400" the digit stands for 1e-401, which is below
// the smallest double, and still the result must be 0.1.
const std::vector<ParseCase> kParseCases = {
    // Mantissa forms.
    {"5", 5.0},
    {"5.", 5.0},
    {".5", 0.5},
    {"-0.25", -0.25},
    {".", 0.0},
    {"-.", -0.0},
    {"+3", 3.0},
    {"007", 7.0},
    {"0000000000000000000000000001", 1.0},
    {"123456789.125", 123456789.125},
    {"0.1", 0.1},
    {"-1.5", -1.5},
    // Leading blanks are spaces only, and must come before the sign.
    {"  7", 7.0},
    {" -5", -5.0},
    {"\t7", std::nullopt},
    {"- 5", std::nullopt},
    // Nothing may follow the number.
    {"7 ", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1,5", std::nullopt},
    {"1e2.5", std::nullopt},
    {"12abc", std::nullopt},
    // Not numbers at all.
    {"", std::nullopt},
    {" ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    {"0x10", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"E5", std::nullopt},
    {"e", std::nullopt},
    // Exponents.
    {"1E3", 1000.0},
    {"2.5e-4", 2.5e-4},
    {"1E+2", 100.0},
    {"1e0000000000000000000002", 100.0},
    {"5.E1", 50.0},
    {".E5", 0.0},
    {"1E", std::nullopt},
    {"1E+", std::nullopt},
    {"1E-", std::nullopt},
    {"1E 2", std::nullopt},
    {"1EE2", std::nullopt},
    // Exponent range.
    {"0E4998", 0.0},
    {"1E-4998", 0.0},
    {"1E4999", std::nullopt},
    {"0E4999", std::nullopt},
    {"1E-4999", std::nullopt},
    {"1e99999999999999999999", std::nullopt},
    // Overflow is not a number; underflow gives zero or a denormal.
    {"1E5000", std::nullopt},
    {"1E400", std::nullopt},
    {"-1E400", std::nullopt},
    {"1E4998", std::nullopt},
    {"1.797693134862316e308", std::nullopt},
    {"1.7976931348623157e308", DBL_MAX},
    {"1" + std::string(400, '0'), std::nullopt},
    {"0.000001E314", 1e308},
    {"0." + std::string(400, '0') + "1e400", 0.1},
    {"1E-400", 0.0},
    {"-1E-400", -0.0},
    {"4e-320", 4e-320},
    {"5e-324", 5e-324},
    {"2e-324", 0.0},
};

// Every row becomes a test named by its position, such as Cases/ParseRealTest.Parses/0, so a row
// inserted in the middle renumbers those after it. The failure messages therefore quote the text
// itself.
INSTANTIATE_TEST_SUITE_P(Cases, ParseRealTest, ::testing::ValuesIn(kParseCases));

// ---------------------------------------------------------------------------------------------
// FormatGeneral

struct GeneralCase {
    double value;
    std::string expected;  // without the padding to 14 characters
};

class FormatGeneralTest : public ::testing::TestWithParam<GeneralCase> {};

// Fourteen is a minimum width, not a limit: "3" is expected with 13 blanks after it, while
// "0.333333333333333" has 17 characters and gets none.
TEST_P(FormatGeneralTest, Formats) {
    const GeneralCase& c = GetParam();
    EXPECT_EQ(FormatGeneral(c.value), Pad(c.expected, 14)) << "value: " << c.value;
}

// The notation is chosen after rounding to 15 digits: 999999999999999.4 stays plain, but
// 999999999999999.5 carries to a sixteenth digit and turns into "1E15". For 0.1927513907277775 the
// expansion reads 192751390727777500; its 16th digit is 5, so the 15th goes from 7 to 8, although
// the double itself lies slightly below the half.
const std::vector<GeneralCase> kGeneralCases = {
    {3.0, "3"},
    {0.0, "0"},
    {-0.0, "0"},
    {1.5, "1.5"},
    {0.25, "0.25"},
    {-0.5, "-0.5"},
    {100.0, "100"},
    {-42.0, "-42"},
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {-2.0 / 3, "-0.666666666666667"},
    {0.1 + 0.2, "0.3"},
    // Carries through the rounding to 15 digits.
    {std::nextafter(10.0, 0.0), "10"},
    {9.9999999999999999, "10"},
    {std::nextafter(1.0, 0.0), "1"},
    {-std::nextafter(1.0, 0.0), "-1"},
    {999999999999999.4, "999999999999999"},
    {999999999999999.5, "1E15"},
    // Only the 16th digit of the 18-digit expansion decides: these are just below a 5 in the
    // 16th place, but their 18-digit expansions end in "500".
    {0.1927513907277775, "0.192751390727778"},
    {1.529270399623055, "1.52927039962306"},
    // Boundaries between plain and scientific notation.
    {123456789012345.0, "123456789012345"},
    {100000000000000.0, "100000000000000"},
    {1e15, "1E15"},
    {1234567890123456.0, "1.23456789012346E15"},
    {-2.5e16, "-2.5E16"},
    {1e20, "1E20"},
    {12345678901234567890.0, "1.23456789012346E19"},
    {0.001, "0.001"},
    {0.0001, "0.0001"},
    {-0.00012345, "-0.00012345"},
    {0.00001, "1E-5"},
    {1.5e-7, "1.5E-7"},
    {-1.5e-7, "-1.5E-7"},
    // Extremes.
    {1e308, "1E308"},
    {DBL_MAX, "1.79769313486232E308"},
    {-DBL_MAX, "-1.79769313486232E308"},
    {1e-320, "9.99988867182683E-321"},
    {5e-324, "4.94065645841247E-324"},
    {DBL_MIN, "2.2250738585072E-308"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormatGeneralTest, ::testing::ValuesIn(kGeneralCases));

// Texts already in the general form survive a parse and a format unchanged.
TEST(FormatGeneralTest, CanonicalTextsRoundTrip) {
    // A text belongs here only if it has at most 15 significant digits, no needless zeros and the
    // notation FormatGeneral would choose; "1.50" or "1E3" would come back changed.
    const std::vector<std::string> texts = {
        "0",
        "1",
        "-1",
        "0.1",
        "123.456",
        "-3.5",
        "0.001",
        "0.0001",
        "1E-5",
        "2E-300",
        "1E15",
        "9.87654321098765E100",
        "1E308",
        "0.123456789012345",
        "999999999999999",
        "-1.00000000000001",
    };
    for (const std::string& text : texts) {
        const std::optional<double> value = ParseReal(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(TrimRight(FormatGeneral(*value)), text);
    }
    // Every multiple of 0.001 in a range, written out by hand: "-0.005", "12.34", "7".
    for (int n = -20000; n <= 20000; ++n) {
        const int magnitude = n < 0 ? -n : n;
        std::string text = std::to_string(magnitude / 1000);
        // The sign is added by hand because the whole part can be 0 and would lose it: for n = -5
        // the quotient is 0, and the text must start "-0". Zero itself gets no sign.
        if (n < 0) text.insert(text.begin(), '-');
        if (magnitude % 1000 != 0) {
            // Adding 1000 keeps the leading zeros of the fraction: 5 becomes "1005" and then
            // "005", 340 becomes "1340" and then "340". The loop below cuts that to "34"; it
            // cannot empty the string, as the remainder is not 0 here.
            std::string frac = std::to_string(1000 + magnitude % 1000).substr(1);
            while (frac.back() == '0')
                frac.pop_back();
            text += "." + frac;
        }
        const std::optional<double> value = ParseReal(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(TrimRight(FormatGeneral(*value)), text);
    }
}

// ---------------------------------------------------------------------------------------------
// FormatFixed

struct FixedCase {
    double value;
    std::string layout;
    // No value means the layout or number is refused; an empty string is a successful result with
    // no text. The optionals are compared whole, so one cannot pass for the other.
    std::optional<std::string> expected;
};

class FormatFixedTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, Formats) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, c.layout), c.expected)
        << "value: " << c.value << " layout: \"" << c.layout << "\"";
}

// Decimals count up to 18; a larger number falls back to the default of 2, as ".19" shows. Halves
// are judged on the stored double, not on the decimal text: 2.675 is stored slightly below the
// half and gives "2.67", while 0.125 is exact and gives "0.13". With ".18", 1234.5678 spends 4 of
// its 18 digits before the point, so 14 decimals are real and the last 4 are zeros. A negative
// number that rounds to zero loses its sign.
const std::vector<FixedCase> kFixedCases = {
    // Layout forms.
    {3.14159, "8.2", "3.14    "},
    {3.14159, ".3", "3.142"},
    {3.14159, "", "3.14"},
    {3.14159, "8", "3.14    "},
    {3.14159, "08", "3.14    "},
    {3.14159, ".0", "3"},
    {3.14159, ".00", "3"},
    {3.14159, ".19", "3.14"},
    {3.14159, ".999", "3.14"},
    {3.14159, "1.23", "3.14"},
    {3.14159, "1.18", "3.141589999999999880"},
    {0.5, "", "0.50"},
    {1234.5, "", "1234.50"},
    {1234.5, "2", "1234.50"},
    {-1234.5, "9.1", "-1234.5  "},
    // Rounding to the decimals, half away from zero.
    {2.5, ".0", "3"},
    {-2.5, ".0", "-3"},
    {0.5, ".0", "1"},
    {0.49, ".0", "0"},
    {0.125, ".2", "0.13"},
    {-0.125, ".2", "-0.13"},
    {2.675, ".2", "2.67"},
    {1.005, ".2", "1.00"},
    {0.006, ".2", "0.01"},
    {0.004, ".2", "0.00"},
    {0.0001, ".2", "0.00"},
    {-0.004, ".2", "0.00"},
    {-0.005, ".2", "-0.01"},
    {-0.0, ".2", "0.00"},
    {0.0, ".0", "0"},
    // Carries.
    {9.9999999999999999, ".2", "10.00"},
    {9.9999, ".3", "10.000"},
    {99.995, ".2", "100.00"},
    {99.996, "", "100.00"},
    {-999.9996, ".3", "-1000.000"},
    {std::nextafter(1.0, 0.0), ".15", "1.000000000000000"},
    // Only the digit after the kept ones in the 18-digit expansion decides.
    {1.529270399623055, ".14", "1.52927039962306"},
    // All 18 digits of the expansion are kept; digits beyond them are zeros.
    {0.1, ".18", "0.100000000000000006"},
    {1.0 / 3, ".18", "0.333333333333333315"},
    {2.0 / 3, ".18", "0.666666666666666630"},
    {1234.5678, ".18", "1234.567800000000030000"},
    {123456789012345678.0, ".2", "123456789012345680.00"},
    {-1e17, "", "-100000000000000000.00"},
    {1e-30, ".18", "0.000000000000000000"},
    {5e-324, "", "0.00"},
    // From 10^18 on, the general notation with 18 digits.
    {1e18, ".2", "1E18"},
    {1e20, ".2", "1E20"},
    {1e20, "8", "1E20    "},
    {-1e20, "", "-1E20"},
    {-1.2345678901234567e25, ".5", "-1.23456789012345661E25"},
    {DBL_MAX, "", "1.79769313486231571E308"},
    // Width and the 255 character limit.
    {1.5, "300", std::string("1.50") + std::string(251, ' ')},
    {1.5, "9999", std::string("1.50") + std::string(251, ' ')},
    {1.5, "255", std::string("1.50") + std::string(251, ' ')},
    {1.5, "254", std::string("1.50") + std::string(250, ' ')},
    // A specification cut before its 'f' gives the empty text.
    {1.0, "10.10", std::string{}},
    {1.0, "12.345", std::string{}},
    {1.0, "1.234", std::string{}},
    {1.0, "12345", std::string{}},
    {1.0, "8.2.1", std::string{}},
    {1.0, "abcdef", std::string{}},
    // ... while the five characters kept may end in the 'f' of the layout itself.
    {1.0, "1234f", std::string("1.00") + std::string(251, ' ')},
    // Unsupported layouts.
    {1.0, "a", std::nullopt},
    {1.0, "*", std::nullopt},
    {1.0, "-8", std::nullopt},
    {1.0, "+8", std::nullopt},
    {1.0, " 8", std::nullopt},
    {1.0, "8 ", std::nullopt},
    {1.0, "8f", std::nullopt},
    {1.0, "l", std::nullopt},
    {1.0, "1.2.", std::nullopt},
    {1.0, "..2", std::nullopt},
    {1.0, ".", std::nullopt},
    {1.0, "8.", std::nullopt},
    {1.0, ".-2", std::nullopt},
    // Values that are not finite.
    {INFINITY, "", std::nullopt},
    {-INFINITY, "8.2", std::nullopt},
    {NAN, ".0", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormatFixedTest, ::testing::ValuesIn(kFixedCases));

}  // namespace
}  // namespace brenvik::functions
