/*
 * Pins down the conversions between integers and texts, the trimming and cutting helpers, and the
 * fixed-capacity Text type. Number texts are checked in both directions: a table of accepted and
 * refused spellings, exact decimal output, then a round trip through IntToText and TextToInt. The
 * Text cases fix one rule: edits that would pass kMaxText lose characters from the end, and
 * positions beyond the end yield nothing.
 */
#include "engine/text.h"

#include <gtest/gtest.h>

#include <string>

namespace brenvik::engine {
namespace {

TEST(TextToInt, ReadsIntegerTextsAndFlagsTheRest) {
    struct Case {
        std::u32string text;
        std::int32_t value;
    };
    // Spaces are accepted in front but not behind, and a text of blanks alone is refused although
    // the empty text reads as 0. Decimal values must fit a signed 32-bit integer, while "$" digits
    // give its bit pattern, so $FFFFFFFF is -1. Leading zeros do not count towards the 32 bits:
    // $0000000000001 is 1, but $100000000 needs 33. "/" and ":" are the characters just outside
    // "0" to "9".
    const Case cases[] = {
        {U"", 0},
        {U"12", 12},
        {U"$1F", 31},
        {U"$1f", 31},
        {U" 7", 7},
        {U"   -5", -5},
        {U"+8", 8},
        {U"7 ", kNotANumber},
        {U"x", kNotANumber},
        {U" ", kNotANumber},
        {U"-", kNotANumber},
        {U"$", kNotANumber},
        {U"1.5", kNotANumber},
        {U"2147483647", 2147483647},
        {U"-2147483648", INT32_MIN},
        {U"2147483648", kNotANumber},
        {U"-2147483649", kNotANumber},
        {U"99999999999999999999", kNotANumber},
        {U"$FFFFFFFF", -1},
        {U"$80000000", INT32_MIN},
        {U"$100000000", kNotANumber},
        {U"$0000000000001", 1},
        {U"- 5", kNotANumber},
        {U"-0", 0},
        {U"007", 7},
        {U"123456789", 123456789},
        {U"-123456789", -123456789},
        {U"1234567890", 1234567890},
        {U"12a", kNotANumber},
        {U"1-", kNotANumber},
        {U"--1", kNotANumber},
        {U"9/", kNotANumber},
        {U"0:", kNotANumber},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToInt(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(IntToText, WritesDecimalWithoutPadding) {
    EXPECT_EQ(IntToText(0), U"0");
    EXPECT_EQ(IntToText(-7), U"-7");
    EXPECT_EQ(IntToText(1000000), U"1000000");
    EXPECT_EQ(IntToText(INT32_MIN), U"-2147483648");
    EXPECT_EQ(IntToText(INT32_MAX), U"2147483647");
}

// Every length of decimal text, both signs, through both directions.
TEST(IntToText, AgreesWithTheLibraryAndReadsBack) {
    // Values on both sides of a change in digit count, such as 99 and 100, where a wrong length
    // would show. INT32_MIN has no positive counterpart here, so the exact-output test covers it.
    std::int64_t magnitudes[] = {0,         1,         9,          10,        11,       99,
                                 100,       101,       999,        1000,      65535,    99999,
                                 100000,    999999,    1000000,    9999999,   10000000, 99999999,
                                 100000000, 999999999, 1000000000, 2147483647};
    for (std::int64_t m : magnitudes) {
        for (std::int64_t v : {m, -m}) {
            const auto n = static_cast<std::int32_t>(v);
            const std::string expected = std::to_string(n);
            const Text text = IntToText(n);
            EXPECT_EQ(std::string(text.begin(), text.end()), expected);
            EXPECT_EQ(TextToInt(text.view()), n) << expected;
        }
    }
}

TEST(TrimBlanks, RemovesOnlySpacesAtBothEnds) {
    EXPECT_EQ(TrimBlanks(U"  a b  "), U"a b");
    EXPECT_EQ(TrimBlanks(U"\ta\t"), U"\ta\t");
    EXPECT_EQ(TrimBlanks(U"   "), U"");
    EXPECT_EQ(TrimBlanks(U""), U"");
    EXPECT_EQ(SkipBlanks(U"  a b  "), U"a b  ");
    EXPECT_EQ(SkipBlanks(U"\t a"), U"\t a");
    EXPECT_EQ(TrimTrailingBlanks(U"  a b  "), U"  a b");
    EXPECT_EQ(TrimTrailingBlanks(U"a \t"), U"a \t");
}

TEST(CutAtNul, KeepsWhatComesBeforeTheFirstNulUpToTheMaximum) {
    // The explicit length keeps the NUL inside the view; built from the bare literal, it would end
    // at "ab".
    EXPECT_EQ(CutAtNul(Text(std::u32string_view(U"ab\0cd", 5)), 10), U"ab");
    EXPECT_EQ(CutAtNul(Text(U"abcdef"), 3), U"abc");
    // The maximum of 2 is reached before the NUL at index 4.
    EXPECT_EQ(CutAtNul(Text(std::u32string_view(U"abcd\0e", 6)), 2), U"ab");
    EXPECT_EQ(CutAtNul(Text(std::u32string_view(U"\0a", 2)), 5), U"");
    EXPECT_EQ(CutAtNul(Text(U""), 5), U"");
}

TEST(Text, GrowingPastTheLimitCutsTheEnd) {
    Text t(std::u32string(300, U'a'));
    EXPECT_EQ(t.size(), kMaxText);

    Text line(std::u32string(250, U'x'));
    // 250 + 10 makes 260, so of the 240 x behind the insertion 235 remain, starting at index 20.
    line.insert(10, std::u32string(10, U'y'));  // the last five x are lost
    ASSERT_EQ(line.size(), kMaxText);
    EXPECT_EQ(line[9], U'x');
    EXPECT_EQ(line[10], U'y');
    EXPECT_EQ(line[19], U'y');
    EXPECT_EQ(line[20], U'x');

    Text near(std::u32string(250, U'x'));
    near.insert(250, std::u32string(10, U'z'));  // only five z fit
    EXPECT_EQ(near.size(), kMaxText);
    EXPECT_EQ(near[254], U'z');

    Text full(std::u32string(255, U'x'));
    full.push_back(U'y');
    full.append(U"more");
    EXPECT_EQ(full.size(), kMaxText);
    EXPECT_EQ(full[254], U'x');
}

TEST(Text, EraseAndSubstrStayInsideTheText) {
    Text t(U"abcdef");
    t.erase(1, 2);
    EXPECT_EQ(t, U"adef");
    t.erase(3, 100);
    EXPECT_EQ(t, U"ade");
    // Start 7 lies past the length of 3.
    t.erase(7, 1);  // beyond the end: nothing
    EXPECT_EQ(t, U"ade");
    EXPECT_EQ(t.substr(1, 10), U"de");
    EXPECT_EQ(t.substr(5, 1), U"");
}

TEST(Text, UpperChangesOnlyAsciiLetters) {
    // "{" directly follows "z" in ASCII, so it catches a range that reaches one too far.
    Text t(U"abz\u00e4\u00ff{xyz}");
    t.upper();
    EXPECT_EQ(t, U"ABZ\u00e4\u00ff{XYZ}");
}

}  // namespace
}  // namespace brenvik::engine
