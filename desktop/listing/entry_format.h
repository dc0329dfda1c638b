// Directory entries as FILELIST and @FILE give them: the attribute letters that choose the
// entries and their form, the DOS attributes and time stamps of Linux files, and the entry text.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text.h"
#include "platform/file_system.h"

namespace brenvik::desktop {

// DOS attribute bits.
enum DosAttribute : unsigned {
    kAttrReadOnly = 1,
    kAttrHidden = 2,
    kAttrSystem = 4,
    kAttrVolume = 8,
    kAttrDirectory = 16,
    kAttrArchive = 32,
};

// What the attribute letters ask for: the search mask (R H S V D A) and the parts of each entry
// (F the name in full form, Z the size, T the time stamp).
struct ListingOptions {
    unsigned mask = 0;
    bool full = false;
    bool size = false;
    bool time = false;
};

// The letters upper-cased and cut to 15; letters other than R H S V D A F Z T are ignored.
ListingOptions ParseAttributes(std::u32string_view letters);

// The DOS attributes of a Linux entry: R when the owner may not write it, H when the name begins
// with "." (but is not "." or ".."), S when it is neither a regular file nor a directory, D for a
// directory, A for a regular file; never V.
unsigned DosAttributes(std::string_view name, const platform::FileInfo& info);

// Whether a search with mask reports an entry: ordinary entries always, one that is hidden, system
// or a directory only when the mask asks for each of those attributes it has.
inline bool SearchReports(unsigned mask, unsigned attributes) {
    return (attributes & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~mask) == 0;
}

// A local time (seconds since 1970-01-01 00:00 of the local clock) packed as DOS keeps it
// (PackDateTime): times before 1980 or after 2107 become the first or last time the layout holds.
std::int32_t DosTimeStamp(std::int64_t localSeconds);

struct EntryFacts {
    engine::Text name;  // without its directory
    unsigned attributes = 0;
    std::uint64_t size = 0;
    std::int32_t timeStamp = 0;
};

// The entry's text; false (an entry left out) when the mask is not 0 and shares no bit with the
// entry's attributes. Full form: the name, then " /S=" and the size with Z, then " /T=" and the
// time stamp with T. Otherwise the time stamp with T, else the size with Z, else the name.
bool FormatEntry(const ListingOptions& options, const EntryFacts& entry, engine::Text& out);

}  // namespace brenvik::desktop
