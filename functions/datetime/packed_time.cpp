/*
 * Converts between second counts, calendar fields and packed stamps, leaving the calendar rules to
 * std::chrono. Both ways into CivilTime derive the weekday from the date, while packing ignores
 * it. A stamp holds only even seconds, so 12:00:59 comes back as 12:00:58.
 */
#include "functions/datetime/packed_time.h"

#include <chrono>

namespace brenvik::functions {
namespace {

using namespace std::chrono;

int WeekdayOf(const year_month_day& ymd) {
    // c_encoding starts at 0 for Sunday, CivilTime at 1.
    return static_cast<int>(weekday{sys_days{ymd}}.c_encoding()) + 1;
}

}  // namespace

CivilTime CivilFromSeconds(std::int64_t seconds) {
    // Floor division, so that an instant before 1970 lands on the day it belongs to.
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division truncates toward zero: -1 gives day 0 and rest -1, corrected to day -1 and rest
    // 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const sys_days date{std::chrono::days{days}};
    const year_month_day ymd{date};
    CivilTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    t.weekday = WeekdayOf(ymd);
    return t;
}

bool UnpackDateTime(std::uint32_t packed, CivilTime& t) {
    const int year = 1980 + static_cast<int>(packed >> 25);
    const unsigned month = (packed >> 21) & 0x0Fu;
    const unsigned day = (packed >> 16) & 0x1Fu;
    const int hour = static_cast<int>((packed >> 11) & 0x1Fu);
    const int minute = static_cast<int>((packed >> 5) & 0x3Fu);
    const int second = static_cast<int>(packed & 0x1Fu) * 2;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{month},
                             std::chrono::day{day}};
    // Five bits can hold 30 and 31, which double to 60 and 62 and fail here. Since t is filled
    // only after this test, a rejected value leaves it unchanged.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) return false;
    t.year = year;
    t.month = static_cast<int>(month);
    t.day = static_cast<int>(day);
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.weekday = WeekdayOf(ymd);
    return true;
}

std::uint32_t PackDateTime(const CivilTime& t) {
    // Month and day are 1 because UnpackDateTime rejects a zero in either.
    if (t.year < 1980) return (1u << 21) | (1u << 16);
    if (t.year > 2107) return PackDateTime(CivilTime{2107, 12, 31, 23, 59, 58, 0});
    // The fields are not masked, so one out of range would spill into its neighbour's bits.
    return (static_cast<std::uint32_t>(t.year - 1980) << 25) |
           (static_cast<std::uint32_t>(t.month) << 21) | (static_cast<std::uint32_t>(t.day) << 16) |
           (static_cast<std::uint32_t>(t.hour) << 11) |
           (static_cast<std::uint32_t>(t.minute) << 5) | (static_cast<std::uint32_t>(t.second) / 2);
}

}  // namespace brenvik::functions
