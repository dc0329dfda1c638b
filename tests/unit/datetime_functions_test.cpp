// The date and time functions on packed date-times and on the clock's local time, and the
// calendar arithmetic beneath them.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/error_codes.h"
#include "functions/datetime/packed_time.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect.h"

namespace brenvik::functions {
namespace {

using testing::EngineFixture;

// The packed layout written out: year-1980 in bits 25..31, month 21..24, day 16..20, hours
// 11..15, minutes 5..10, seconds/2 0..4; printed as the signed number a script would write.
std::string Packed(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    const std::uint32_t v =
        (static_cast<std::uint32_t>(y - 1980) << 25) | (static_cast<std::uint32_t>(mo) << 21) |
        (static_cast<std::uint32_t>(d) << 16) | (static_cast<std::uint32_t>(h) << 11) |
        (static_cast<std::uint32_t>(mi) << 5) | static_cast<std::uint32_t>(s / 2);
    return std::to_string(static_cast<std::int32_t>(v));
}

struct Case {
    std::string text;  // a parameter text holding the call
    std::string result;
    int error = 0;
};

void RunCases(const std::vector<Case>& cases, std::int64_t epoch = 1'700'000'000, int offset = 0) {
    for (const Case& c : cases) {
        EngineFixture f;
        f.clock.epochSeconds = epoch;
        f.clock.utcOffset = offset;
        testing::ExpectCall(f, c.text, c.result, true, c.error);  // okFlag is never cleared
    }
}

TEST(DateTimeFunctions, EveryComponentOfOnePackedValue) {
    // 440598528 is 1993-02-03 00:00:00, a Wednesday.
    RunCases({
        {"@YEAR(440598528)", "1993"},
        {"@YY(440598528)", "93"},
        {"@MN(440598528)", "02"},
        {"@DD(440598528)", "03"},
        {"@DATE(440598528)", "3rd"},
        {"@MONTH(440598528)", "February"},
        {"@DAY(440598528)", "Wednesday"},
        {"@HH(440598528)", "00"},
        {"@MM(440598528)", "00"},
        {"@SS(440598528)", "00"},
        {"@DD($1A430000)", "03"},  // the same value in hexadecimal
        // 1993-02-03 13:45:58: the seconds are stored halved.
        {"@HH(440626621)", "13"},
        {"@MM(440626621)", "45"},
        {"@SS(440626621)", "58"},
        // Years from 2044 on have the top bit set: a negative number.
        {"@YEAR(" + Packed(2050, 6, 15, 23, 59, 58) + ")", "2050"},
        {"@DAY(" + Packed(2050, 6, 15, 23, 59, 58) + ")", "Wednesday"},
        {"@MONTH(" + Packed(2050, 6, 15) + ")", "June"},
        {"@YY(" + Packed(2107, 12, 31) + ")", "07"},
        {"@DAY(" + Packed(2107, 12, 31) + ")", "Saturday"},
        {"@YY(" + Packed(1980, 1, 1) + ")", "80"},
        {"@DAY(" + Packed(1980, 1, 1) + ")", "Tuesday"},
        {"@YY(" + Packed(2000, 1, 1) + ")", "00"},
        {"@DAY(" + Packed(1992, 2, 29) + ")", "Saturday"},  // a leap day
        {"@MONTH(" + Packed(1993, 12, 1) + ")", "December"},
        {"a@MN(" + Packed(1993, 9, 1) + ")b", "a09b"},
    });
}

TEST(DateTimeFunctions, OrdinalEndings) {
    const std::vector<std::pair<int, std::string>> days = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {9, "9th"},   {10, "10th"},
        {11, "11th"}, {12, "12th"}, {13, "13th"}, {14, "14th"}, {19, "19th"}, {20, "20th"},
        {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {24, "24th"}, {30, "30th"}, {31, "31st"},
    };
    std::vector<Case> cases;
    for (const auto& [day, text] : days)
        cases.push_back({"@DATE(" + Packed(2024, 1, day) + ")", text});
    RunCases(cases);
}

TEST(DateTimeFunctions, InvalidPackedValuesAreError13) {
    RunCases({
        {"@HH(0)", "", engine::kInvalidFunctionArgument},  // month 0
        {"@HH(x)", "", engine::kInvalidFunctionArgument},  // -32767: month 15
        {"@YEAR(-32767)", "", engine::kInvalidFunctionArgument},
        {"@DD(-1)", "", engine::kInvalidFunctionArgument},
        {"@DATE(1.5)", "", engine::kInvalidFunctionArgument},
        {"@DD(" + Packed(1993, 2, 29) + ")", "", engine::kInvalidFunctionArgument},
        {"@DD(" + Packed(2100, 2, 29) + ")", "", engine::kInvalidFunctionArgument},  // no leap year
        {"@DD(" + Packed(1993, 4, 31) + ")", "", engine::kInvalidFunctionArgument},
        {"@DD(" + Packed(1993, 2, 0) + ")", "", engine::kInvalidFunctionArgument},
        {"@MN(" + Packed(1993, 13, 1) + ")", "", engine::kInvalidFunctionArgument},
        {"@HH(" + Packed(1993, 2, 3, 24) + ")", "", engine::kInvalidFunctionArgument},
        {"@MM(" + Packed(1993, 2, 3, 0, 60) + ")", "", engine::kInvalidFunctionArgument},
        {"@SS(440598558)", "", engine::kInvalidFunctionArgument},  // seconds field 30: 60 s
        {"[@DAY(0)]", "[]", engine::kInvalidFunctionArgument},
    });
}

TEST(DateTimeFunctions, EmptyArgumentIsTheClocksLocalTime) {
    // 2023-12-31 23:59:59 UTC; an hour ahead of UTC it is already 2024.
    RunCases(
        {
            {"@YEAR()", "2024"},
            {"@YY()", "24"},
            {"@MN()", "01"},
            {"@DATE()", "1st"},
            {"@DAY()", "Monday"},
            {"@MONTH()", "January"},
            {"@HH()", "00"},
            {"@MM()", "59"},
            {"@SS()", "59"},
        },
        1'704'067'199, 3600);
    // 2024-01-01 01:00:00 UTC, five hours behind UTC: still the last day of 2023.
    RunCases({{"@YEAR()", "2023"}, {"@DD()", "31"}, {"@HH()", "20"}, {"@DAY()", "Sunday"}},
             1'704'070'800, -5 * 3600);
    // 2000-01-01 00:00:00 UTC.
    RunCases({{"@YY()", "00"}, {"@YEAR()", "2000"}, {"@DAY()", "Saturday"}}, 946'684'800);
    // 1969-12-31 23:59:59 UTC, before the epoch.
    RunCases({{"@YEAR()", "1969"}, {"@YY()", "69"}, {"@SS()", "59"}, {"@DAY()", "Wednesday"}}, -1);
    // Years the packed form cannot hold still print: 1799 gives -1 for @YY, 10000 five digits.
    RunCases({{"@YY()", "-1"}, {"@YEAR()", "1799"}}, -5'364'748'800);
    RunCases({{"@YEAR()", "10000"}, {"@YY()", "200"}}, 253'402'300'800);
}

TEST(PackedTime, CivilFromSecondsAndPackingAgree) {
    struct Row {
        std::int64_t seconds;
        CivilTime civil;
    };
    const std::vector<Row> rows = {
        {0, {1970, 1, 1, 0, 0, 0, 5}},
        {728'697'600, {1993, 2, 3, 0, 0, 0, 4}},
        {951'782'400, {2000, 2, 29, 0, 0, 0, 3}},
        {1'709'190'303, {2024, 2, 29, 7, 5, 3, 5}},
        {-86'400, {1969, 12, 31, 0, 0, 0, 4}},
        {4'102'444'799, {2099, 12, 31, 23, 59, 59, 5}},
    };
    for (const Row& r : rows) {
        const CivilTime t = CivilFromSeconds(r.seconds);
        EXPECT_EQ(t.year, r.civil.year) << r.seconds;
        EXPECT_EQ(t.month, r.civil.month) << r.seconds;
        EXPECT_EQ(t.day, r.civil.day) << r.seconds;
        EXPECT_EQ(t.hour, r.civil.hour) << r.seconds;
        EXPECT_EQ(t.minute, r.civil.minute) << r.seconds;
        EXPECT_EQ(t.second, r.civil.second) << r.seconds;
        EXPECT_EQ(t.weekday, r.civil.weekday) << r.seconds;
        if (t.year < 1980) continue;
        // Packed and unpacked again: the same, but for the odd second.
        CivilTime back;
        ASSERT_TRUE(UnpackDateTime(PackDateTime(t), back)) << r.seconds;
        EXPECT_EQ(back.day, t.day);
        EXPECT_EQ(back.weekday, t.weekday);
        EXPECT_EQ(back.second, t.second / 2 * 2);
    }
    EXPECT_EQ(PackDateTime(CivilTime{1993, 2, 3, 13, 45, 59, 4}), 440626621u);
    // Outside the years the layout holds: its first and last values.
    EXPECT_EQ(PackDateTime(CivilTime{1979, 12, 31, 23, 59, 59, 2}),
              static_cast<std::uint32_t>(std::stoll(Packed(1980, 1, 1))));
    EXPECT_EQ(PackDateTime(CivilTime{2108, 1, 1, 0, 0, 0, 1}),
              static_cast<std::uint32_t>(std::stoll(Packed(2107, 12, 31, 23, 59, 58))));
}

}  // namespace
}  // namespace brenvik::functions
