// Calendar dates and times of day, and their packed form: the 32-bit time stamp of a DOS
// directory entry, in which scripts pass file times to the date and time functions.
//
//   bits 25..31  year - 1980      bits 11..15  hours
//   bits 21..24  month (1..12)    bits  5..10  minutes
//   bits 16..20  day (1..31)      bits  0..4   seconds / 2
#pragma once

#include <cstdint>

namespace brenvik::functions {

struct CivilTime {
    int year = 1980;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;   // 0..59
    int second = 0;   // 0..59
    int weekday = 3;  // 1 for Sunday .. 7 for Saturday
};

// The date and time that seconds since 1970-01-01 00:00 name, on the proleptic Gregorian
// calendar (pass local seconds for local time).
CivilTime CivilFromSeconds(std::int64_t seconds);

// The date and time of a packed value, its weekday filled in; false when the fields do not form
// a valid date and time (month not 1..12, no such day in that month, hours above 23, minutes or
// seconds above 59).
bool UnpackDateTime(std::uint32_t packed, CivilTime& t);

// The packed value of a date and time: seconds rounded down to even, years before 1980 as
// 1980-01-01 00:00:00 and years after 2107 as 2107-12-31 23:59:58, the first and last values the
// layout holds.
std::uint32_t PackDateTime(const CivilTime& t);

}  // namespace brenvik::functions
