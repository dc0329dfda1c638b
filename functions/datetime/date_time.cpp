// @HH, @MM, @SS, @DD, @MN, @YY, @YEAR, @MONTH, @DAY, @DATE (time): a component of the current
// local date and time (empty argument) or of a packed date-time. An argument that is not a
// valid packed date-time (any text that is not an integer text, 0 included) is error 13.
#include <string_view>

#include "engine/engine.h"
#include "engine/error_codes.h"
#include "functions/datetime/packed_time.h"
#include "functions/families.h"
#include "platform/clock.h"

namespace brenvik::functions {
namespace {

constexpr std::string_view kMonthNames[12] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
constexpr std::string_view kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};

// The time the argument names; false (error 13 set) when it names none.
bool ReadTime(Engine& e, CivilTime& t) {
    const Text arg = ReadArg(e);
    if (arg.empty()) {
        const std::int64_t now = e.platform.clock->unixSeconds();
        t = CivilFromSeconds(now + e.platform.clock->utcOffsetSeconds(now));
        return true;
    }
    const auto packed = static_cast<std::uint32_t>(engine::TextToInt(arg.view()));
    if (UnpackDateTime(packed, t)) return true;
    e.state.errorCode = engine::kInvalidFunctionArgument;
    return false;
}

// The value plus 100 printed, without its first digit: two digits for 0..99.
Text TwoDigits(int value) {
    const Text t = engine::IntToText(value + 100);
    return t.substr(1, t.size() - 1);
}

// The number printed with at least width characters, blanks in front.
Text PaddedNumber(int value, int width) {
    Text t = engine::IntToText(value);
    while (t.size() < width)
        t.insert(0, U" ");
    return t;
}

template <class Format>
Text Component(Engine& e, Format format) {
    CivilTime t;
    if (!ReadTime(e, t)) return {};
    return format(t);
}

}  // namespace

Text FnHh(Engine& e) {
    return Component(e, [](const CivilTime& t) { return TwoDigits(t.hour); });
}

Text FnMm(Engine& e) {
    return Component(e, [](const CivilTime& t) { return TwoDigits(t.minute); });
}

Text FnSs(Engine& e) {
    return Component(e, [](const CivilTime& t) { return TwoDigits(t.second); });
}

Text FnDd(Engine& e) {
    return Component(e, [](const CivilTime& t) { return TwoDigits(t.day); });
}

Text FnMn(Engine& e) {
    return Component(e, [](const CivilTime& t) { return TwoDigits(t.month); });
}

// The year minus 1800 printed with at least three characters, then without its first one: the
// last two digits for the years 1900 to 2799.
Text FnYy(Engine& e) {
    return Component(e, [](const CivilTime& t) {
        const Text y = PaddedNumber(t.year - 1800, 3);
        return y.substr(1, y.size() - 1);
    });
}

Text FnYear(Engine& e) {
    return Component(e, [](const CivilTime& t) { return PaddedNumber(t.year, 4); });
}

Text FnMonth(Engine& e) {
    return Component(e,
                     [](const CivilTime& t) { return Text::FromLatin1(kMonthNames[t.month - 1]); });
}

Text FnDay(Engine& e) {
    return Component(e,
                     [](const CivilTime& t) { return Text::FromLatin1(kDayNames[t.weekday - 1]); });
}

// The day without a leading zero and its ordinal ending: 1st, 2nd, 3rd, 4th, 11th..13th, 21st.
Text FnDate(Engine& e) {
    return Component(e, [](const CivilTime& t) {
        Text d = engine::IntToText(t.day);
        const char32_t last = d[d.size() - 1];
        std::u32string_view ending = U"th";
        if (!(d.size() == 2 && d[0] == U'1')) {
            if (last == U'1') ending = U"st";
            if (last == U'2') ending = U"nd";
            if (last == U'3') ending = U"rd";
        }
        d.append(ending);
        return d;
    });
}

}  // namespace brenvik::functions
