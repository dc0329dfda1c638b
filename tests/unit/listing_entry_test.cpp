// Directory entries: attribute letters, DOS attributes and time stamps of Linux files, the entry
// text, and DOS wildcards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/listing/directory_search.h"
#include "desktop/listing/entry_format.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {
namespace {

using platform::FileInfo;
using platform::FileKind;

// Letters are read without regard to case, and each of the six attribute letters adds its own bit,
// so "rhsvda" gives 63. F, Z and T leave the mask at 0 and set only their own flags. In the row of
// dots the D is the 16th character, so it falls past the cut and its bit stays clear.
TEST(ListingEntry, AttributeLettersSetTheMaskAndTheParts) {
    struct Case {
        std::u32string letters;
        unsigned mask;
        bool full, size, time;
    };
    const std::vector<Case> cases = {
        {U"", 0, false, false, false},
        {U"rhsvda", 63, false, false, false},
        {U"D", kAttrDirectory, false, false, false},
        {U"fzt", 0, true, true, true},
        {U"Z", 0, false, true, false},
        {U"xq1 *D", kAttrDirectory, false, false, false},  // other characters are ignored
        {U"...............D", 0, false, false, false},     // cut to 15 characters
        {U"HA", kAttrHidden | kAttrArchive, false, false, false},
    };
    for (const Case& c : cases) {
        const ListingOptions o = ParseAttributes(c.letters);
        EXPECT_EQ(o.mask, c.mask) << engine::EncodeUtf8(c.letters);
        EXPECT_EQ(o.full, c.full) << engine::EncodeUtf8(c.letters);
        EXPECT_EQ(o.size, c.size) << engine::EncodeUtf8(c.letters);
        EXPECT_EQ(o.time, c.time) << engine::EncodeUtf8(c.letters);
    }
}

// The kind of entry picks the base attribute: archive for regular files, directory for
// directories, system for other kinds. A false second member of FileInfo adds read-only, and a
// leading dot adds hidden. The names "." and ".." are exempt from the dot rule, yet "..x" is not,
// so the test must be on the whole name and not on its first two characters.
TEST(ListingEntry, LinuxEntriesMapToDosAttributes) {
    struct Case {
        std::string name;
        FileInfo info;
        unsigned attributes;
    };
    const std::vector<Case> cases = {
        {"a.txt", {FileKind::kRegular, true}, kAttrArchive},
        {"ro.txt", {FileKind::kRegular, false}, kAttrArchive | kAttrReadOnly},
        {".profile", {FileKind::kRegular, true}, kAttrArchive | kAttrHidden},
        {".git", {FileKind::kDirectory, true}, kAttrDirectory | kAttrHidden},
        {".", {FileKind::kDirectory, true}, kAttrDirectory},
        {"..", {FileKind::kDirectory, false}, kAttrDirectory | kAttrReadOnly},
        {"fifo", {FileKind::kOther, true}, kAttrSystem},
        {"..x", {FileKind::kRegular, true}, kAttrArchive | kAttrHidden},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DosAttributes(c.name, c.info), c.attributes) << c.name;
}

// The first argument is the mask asked for, the second what the entry has. Archive and read-only
// never keep an entry out, while directory, hidden and system must each be in the mask. A hidden
// directory therefore needs both bits, and surplus bits in the mask, such as volume in the last
// check, do no harm.
TEST(ListingEntry, SearchesReportSpecialEntriesOnlyWhenAskedForEachOfTheirAttributes) {
    const unsigned hiddenDir = kAttrDirectory | kAttrHidden;
    EXPECT_TRUE(SearchReports(0, kAttrArchive | kAttrReadOnly));
    EXPECT_FALSE(SearchReports(0, kAttrDirectory));
    EXPECT_TRUE(SearchReports(kAttrDirectory, kAttrDirectory));
    EXPECT_FALSE(SearchReports(kAttrDirectory, hiddenDir));
    EXPECT_TRUE(SearchReports(kAttrDirectory | kAttrHidden, hiddenDir));
    EXPECT_FALSE(SearchReports(kAttrHidden, kAttrSystem));
    EXPECT_TRUE(SearchReports(kAttrSystem | kAttrVolume, kAttrSystem));
}

// The date fills the high 16 bits as (year - 1980) << 9 | month << 5 | day, the time the low 16 as
// hour << 11 | minute << 5 | second / 2. The first moment of 1980 is thus (1 << 5 | 1) << 16 =
// 2162688. From 2044 on the year offset is at least 64, which reaches the sign bit. Times outside
// 1980 to 2107 are clamped to the nearest end, not wrapped.
TEST(ListingEntry, TimeStampsPackTheLocalTimeInTheDosLayout) {
    struct Case {
        std::int64_t local;
        std::int32_t stamp;
    };
    const std::vector<Case> cases = {
        {315532800, 2162688},       // 1980-01-01 00:00:00
        {1797918227, 1570123127},   // 2026-12-22 05:43:47: the odd second goes
        {951868799, 677232509},     // 2000-02-29 23:59:59
        {1709251200, 1482752000},   // 2024-03-01 00:00:00
        {2335219200, -2145320960},  // 2044-01-01: the 32-bit number turns negative
        {0, 2162688},               // before 1980: the first time the layout holds
        {-86400 * 365, 2162688},
        {4354819198, -6307971},  // 2107-12-31 23:59:58
        {4354819199, -6307971},  // 2107-12-31 23:59:59
        {9999999999, -6307971},  // after 2107: the last one
    };
    for (const Case& c : cases)
        EXPECT_EQ(DosTimeStamp(c.local), c.stamp) << c.local;
}

// The letters do two jobs here: the mask decides whether the entry is listed, and the flags decide
// its text. An empty mask lets the entry through; otherwise one shared bit is enough, so "RA"
// lists this archive file and "RH" does not. Size and time follow the name only with F, in a fixed
// order whatever the order of the letters.
TEST(ListingEntry, EntriesAreFormattedByTheSwitches) {
    EntryFacts e;
    e.name = engine::TextFromUtf8("Ein langer Dateiname.txt");
    e.attributes = kAttrArchive;
    e.size = 5'000'000'000ULL;  // above 4 GiB
    e.timeStamp = 1570123127;
    struct Case {
        std::u32string letters;
        bool listed;
        std::string text;
    };
    const std::vector<Case> cases = {
        {U"", true, "Ein langer Dateiname.txt"},
        {U"FZT", true, "Ein langer Dateiname.txt /S=5000000000 /T=1570123127"},
        {U"TFZ", true, "Ein langer Dateiname.txt /S=5000000000 /T=1570123127"},
        {U"F", true, "Ein langer Dateiname.txt"},
        {U"FT", true, "Ein langer Dateiname.txt /T=1570123127"},
        {U"FZ", true, "Ein langer Dateiname.txt /S=5000000000"},
        {U"Z", true, "5000000000"},
        {U"T", true, "1570123127"},
        {U"ZT", true, "1570123127"},  // without F the time stamp wins
        {U"A", true, "Ein langer Dateiname.txt"},
        {U"RA", true, "Ein langer Dateiname.txt"},
        {U"D", false, ""},
        {U"RH", false, ""},
        {U"V", false, ""},
    };
    for (const Case& c : cases) {
        // Old text in the output shows that FormatEntry replaces it rather than appending, and
        // that it leaves the output empty when it returns false.
        engine::Text out = engine::TextFromUtf8("junk");
        EXPECT_EQ(FormatEntry(ParseAttributes(c.letters), e, out), c.listed)
            << engine::EncodeUtf8(c.letters);
        EXPECT_EQ(engine::EncodeUtf8(out.view()), c.text) << engine::EncodeUtf8(c.letters);
    }
}

// A pattern ending in ".*" also fits a name without a dot, so "README.*" takes "readme" but not
// "readme2". Elsewhere the dot is literal: "*.txt" refuses "txt". A "?" needs exactly one
// character, whereas "*" may stand for none, so "**" matches even the empty name.
TEST(ListingEntry, DosWildcardsMatchWithoutCase) {
    struct Case {
        std::u32string pattern, name;
        bool match;
    };
    const std::vector<Case> cases = {
        {U"*.*", U"README", true},
        {U"*.*", U"a.b.c", true},
        {U"*.*", U".", true},
        {U"*", U"x.txt", true},
        {U"*.TXT", U"notes.txt", true},
        {U"*.txt", U"notes.txt~", false},
        {U"*.txt", U"txt", false},
        {U"?.c", U"a.c", true},
        {U"?.c", U"ab.c", false},
        {U"?.c", U".c", false},
        {U"a*b*c", U"axxbyyc", true},
        {U"a*b*c", U"axxbyy", false},
        {U"README.*", U"readme", true},
        {U"README.*", U"readme.md", true},
        {U"README.*", U"readme2", false},
        {U"data", U"DATA", true},
        {U"ÄRGER*", U"ärger.txt", true},
        {U"*x*", U"", false},
        {U"**", U"", true},
        {U"a?", U"a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match)
            << engine::EncodeUtf8(c.pattern) << " ~ " << engine::EncodeUtf8(c.name);
    }
}

}  // namespace
}  // namespace brenvik::desktop
