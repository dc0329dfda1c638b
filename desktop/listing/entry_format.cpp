#include "desktop/listing/entry_format.h"

#include <algorithm>
#include <string>

#include "functions/datetime/packed_time.h"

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
    // Within the years the layout holds before the calendar sees it, so that no year overflows.
    constexpr std::int64_t kFirst = 315532800;  // 1980-01-01 00:00:00
    constexpr std::int64_t kLast = 4354819199;  // 2107-12-31 23:59:59
    const std::int64_t t = std::clamp(localSeconds, kFirst, kLast);
    return static_cast<std::int32_t>(functions::PackDateTime(functions::CivilFromSeconds(t)));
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
