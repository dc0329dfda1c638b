/*
 * Converts between Linux file facts and the DOS view of them that scripts see. ParseAttributes
 * turns letters into a mask and a choice of parts, DosAttributes and DosTimeStamp derive the
 * values of an entry, and FormatEntry filters by the mask and builds the text. The functions keep
 * no state between calls.
 */
#include "desktop/listing/entry_format.h"

#include <algorithm>
#include <string>

namespace brenvik::desktop {
namespace {

// Ignored letters use up places too, so a D after fifteen spaces is not read.
constexpr int kMaxLetters = 15;

void AppendDecimal(engine::Text& out, std::uint64_t n) {
    const std::string digits = std::to_string(n);
    for (char c : digits)
        out.push_back(static_cast<char32_t>(c));
}

void AppendStamp(engine::Text& out, std::int32_t stamp) {
    out.append(engine::IntToText(stamp));
}

// Year, month (1..12) and day (1..31) of a count of days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t days, std::int64_t& y, unsigned& m, unsigned& d) {
    // Counts from 1 March of year 0, so that a leap day falls at the end of its year. Day 0
    // becomes 719468, which is era 4, year 369 of it and day 306 from March; that is month index
    // 10, so 1 January, and the year goes up by one to 1970.
    days += 719468;
    // Division truncates toward zero, so negative counts are shifted first to round down to the
    // right era.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

}  // namespace

ListingOptions ParseAttributes(std::u32string_view letters) {
    ListingOptions o;
    const std::size_t n = std::min<std::size_t>(letters.size(), kMaxLetters);
    for (std::size_t i = 0; i < n; ++i) {
        switch (engine::UpperChar(letters[i])) {
            case U'R':
                o.mask |= kAttrReadOnly;
                break;
            case U'H':
                o.mask |= kAttrHidden;
                break;
            case U'S':
                o.mask |= kAttrSystem;
                break;
            case U'V':
                o.mask |= kAttrVolume;
                break;
            case U'D':
                o.mask |= kAttrDirectory;
                break;
            case U'A':
                o.mask |= kAttrArchive;
                break;
            case U'F':
                o.full = true;
                break;
            case U'Z':
                o.size = true;
                break;
            case U'T':
                o.time = true;
                break;
            default:
                break;
        }
    }
    return o;
}

unsigned DosAttributes(std::string_view name, const platform::FileInfo& info) {
    unsigned a = 0;
    if (!info.ownerMayWrite) a |= kAttrReadOnly;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= kAttrHidden;
    switch (info.kind) {
        case platform::FileKind::kRegular:
            a |= kAttrArchive;
            break;
        case platform::FileKind::kDirectory:
            a |= kAttrDirectory;
            break;
        case platform::FileKind::kOther:
            a |= kAttrSystem;
            break;
    }
    return a;
}

std::int32_t DosTimeStamp(std::int64_t localSeconds) {
    std::int64_t days = localSeconds / 86400;
    std::int64_t rest = localSeconds % 86400;
    // Times before 1970 leave a negative remainder: -1 becomes second 86399 of day -1.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    unsigned hour = static_cast<unsigned>(rest / 3600);
    unsigned minute = static_cast<unsigned>(rest / 60 % 60);
    unsigned second = static_cast<unsigned>(rest % 60);
    if (year < 1980) {
        year = 1980;
        month = day = 1;
        hour = minute = second = 0;
    } else if (year > 2107) {
        year = 2107;
        month = 12;
        day = 31;
        hour = 23;
        minute = second = 59;
    }
    const std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) | (month << 5) | day;
    // Seconds are kept in steps of two, so 59 is stored as 29.
    const std::uint32_t time = (hour << 11) | (minute << 5) | (second / 2);
    // From 2044 on the year offset reaches 64 and sets the top bit, so the stamp turns negative as
    // a signed number.
    return static_cast<std::int32_t>((date << 16) | time);
}

bool FormatEntry(const ListingOptions& options, const EntryFacts& entry, engine::Text& out) {
    out.clear();
    // Stricter than SearchReports: with a mask of H alone, an ordinary file (32) passes the search
    // but shares no bit with 2 and is dropped here. The text is already cleared by then.
    if (options.mask != 0 && (entry.attributes & options.mask) == 0) return false;
    if (options.full) {
        out = entry.name;
        if (options.size) {
            out.append(U" /S=");
            AppendDecimal(out, entry.size);
        }
        if (options.time) {
            out.append(U" /T=");
            AppendStamp(out, entry.timeStamp);
        }
    } else if (options.time) {
        AppendStamp(out, entry.timeStamp);
    } else if (options.size) {
        AppendDecimal(out, entry.size);
    } else {
        out = entry.name;
    }
    return true;
}

}  // namespace brenvik::desktop
