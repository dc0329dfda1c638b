// FILELIST and @FILE over the in-memory file system, and the directory search over a real
// directory (read-only, hidden and special entries, a sparse file above 2 GiB).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "desktop/listing/directory_search.h"
#include "desktop/listing/entry_format.h"
#include "desktop/lists/list_slots.h"
#include "engine/run_loop.h"
#include "platform/linux/posix_file_system.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/files.h"

namespace brenvik::desktop {
namespace {

using testing::EngineFixture;

// 2026-12-22 05:43:46 UTC; an hour ahead locally it is 06:43:46.
constexpr std::int64_t kMtime = 1797918226;
// This is the stamp for 06:43:46. The hour starts at bit 11 of a DOS stamp, so it is 2048 more
// than the stamp of 05:43:46, and a listing that used UTC would fail the comparison.
constexpr const char* kStampLocal = "1570125175";

// Holds a small tree under /data with one entry for each attribute the cases ask about. The
// current directory is /work, outside that tree, so a pattern such as "d:*.txt" finds files only
// by way of the drive mapping in the INI file.
struct ListingFixture : EngineFixture {
    ListingFixture() {
        clock.utcOffset = 3600;
        files.addFile("/config/brenvik/VELTRA.INI", "[Drives]\nD=/data\n");
        files.addFile("/data/Notes.TXT", "12345", kMtime);
        files.addFile("/data/b.txt", "", kMtime);
        files.addFile("/data/.hidden", "h", kMtime);
        files.addFile("/data/ro.doc", "abc", kMtime);
        files.setReadOnly("/data/ro.doc");
        files.addDirectory("/data/Sub");
        files.addFile("/data/Sub/deep.txt", "d");
        files.addDirectory("/data/.cache");
        files.addDirectory("/work");
        files.setCurrentDirectory("/work");
    }

    // The items of list 1 after the lines ran.
    std::vector<std::string> List(const std::string& lines) {
        // List 1 is created here first, so lines that need a sorted list must close it and create
        // it again.
        Run("LIST 1, CREATE\n" + lines);
        std::vector<std::string> items;
        EXPECT_EQ(engine.state.errorCode, 0) << lines;
        // Scripts count lists from 1 and the slots from 0. The slot's list can be null, and then
        // the result is empty.
        const ListSlot& slot = ListSlotsOf(engine).slots[0];
        if (slot.list == nullptr) return items;
        for (int i = 0; i < slot.list->count(); ++i)
            items.push_back(engine::EncodeUtf8(slot.list->item(i)));
        return items;
    }
};

using Items = std::vector<std::string>;

// An entry passes two tests: the search must report it, and its attributes must share a bit with a
// mask that is not 0. With "R" the search also reports ordinary files, but only ro.doc survives
// the second test. With "D" the directory .cache is missing because its hidden bit was not asked
// for. The items are compared in order, so the "DH" row also fixes that directories come before
// files.
TEST(ListingSearch, FileListChoosesEntriesByPatternAndLetters) {
    struct Case {
        std::string pattern, letters;
        Items items;
    };
    const std::vector<Case> cases = {
        {"/data/*.*", "", {"Notes.TXT", "b.txt", "ro.doc"}},
        {"/data/*.*", "D", {".", "..", "Sub"}},
        {"/data/*.*", "DH", {".", "..", ".cache", "Sub", ".hidden"}},
        {"/data/*.*", "H", {".hidden"}},
        {"/data/*.*", "R", {"ro.doc"}},
        {"/data/*.*", "A", {"Notes.TXT", "b.txt", "ro.doc"}},
        {"/data/*.*", "V", {}},
        {"/data/*.txt", "", {"Notes.TXT", "b.txt"}},
        {"/data/?.TXT", "", {"b.txt"}},
        {"\\DATA\\NOTES.*", "FZT", {std::string("Notes.TXT /S=5 /T=") + kStampLocal}},
        {"d:*.txt", "Z", {"5", "0"}},
        {"D:\\notes.txt", "T", {kStampLocal}},
        {"D:\\SUB\\*.*", "D", {".", ".."}},
        {"D:\\sub\\*.*", "", {"deep.txt"}},
        {"E:\\*.*", "", {}},  // an unmapped drive
        {"/nowhere/*.*", "", {}},
        {"/data/", "", {}},
        {"/data/Sub", "", {}},  // a directory, not asked for
        {"/data/Sub", "D", {"Sub"}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps items from an earlier listing out of list 1, since
        // FILELIST appends.
        ListingFixture f;
        EXPECT_EQ(f.List("LIST 1, FILELIST, " + c.pattern + ", " + c.letters + "\n"), c.items)
            << c.pattern << " " << c.letters;
    }
}

// The second pattern climbs from /data/Sub to /data, so relative parts and backslashes are
// resolved against the current directory. Its letter f alone adds neither size nor time to the
// name. The index read afterwards is still 0 although three items were added.
TEST(ListingSearch, FileListRunsInTheCurrentDirectoryAndAppendsWithoutMovingThePosition) {
    ListingFixture f;
    f.files.setCurrentDirectory("/data/Sub");
    EXPECT_EQ(f.List("LIST 1, ADD, first\nLIST 1, FILELIST, *.*\n"
                     "LIST 1, FILELIST, ..\\*.doc, f\n%A = @INDEX(1)\n"),
              (Items{"first", "deep.txt", "ro.doc"}));
    EXPECT_EQ(f.Var(U'A'), "0");
}

// The listing yields eight entries and the list already holds one, yet eight items remain:
// Notes.TXT equals NOTES.TXT without case, and the item already there is kept. The other names are
// merged into sorted order instead of staying in the order of the search.
TEST(ListingSearch, ASortedListTakesAListingInOrder) {
    ListingFixture f;
    EXPECT_EQ(f.List("LIST 1, CLOSE\nLIST 1, CREATE, SORTED\nLIST 1, ADD, NOTES.TXT\n"
                     "LIST 1, FILELIST, /data/*.*, AHD\n"),
              (Items{".", "..", ".cache", ".hidden", "b.txt", "NOTES.TXT", "ro.doc", "Sub"}));
}

TEST(ListingSearch, FileGivesTheFirstEntryFound) {
    struct Case {
        std::string call;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"@FILE(/data/notes.txt)", "Notes.TXT"},  // the name without its directory
        {"@FILE(D:\\NOTES.TXT, z)", "5"},
        {"@FILE(/data/ro.doc, fzt)", std::string("ro.doc /S=3 /T=") + kStampLocal},
        {"@FILE(/data/*.*, D)", "."},
        {"@FILE(/data/*.*)", "Notes.TXT"},
        {"@FILE(/data/*.*, R)", ""},  // the first entry found is filtered out
        {"@FILE(/data/*.zip)", ""},
        {"@FILE(/data/Sub)", ""},
        {"@FILE()", ""},
    };
    for (const Case& c : cases) {
        ListingFixture f;
        // The flag is set to false beforehand so that a call which raised it would be noticed.
        // Finding nothing is not an error either, so the error code must stay 0.
        f.engine.state.okFlag = false;
        EXPECT_EQ(f.Param(c.call), c.result) << c.call;
        EXPECT_FALSE(f.engine.state.okFlag) << c.call;
        EXPECT_EQ(f.engine.state.errorCode, 0) << c.call;
    }
}

// The real thing: a temporary directory with every kind of entry.
TEST(ListingSearch, PosixEntriesCarryTheirAttributesAndFullSizes) {
    const testing::TempDir tmp("brenvik-listing");
    const std::string& dir = tmp.path();
    std::ofstream(dir + "/plain.txt") << "hello";
    std::ofstream(dir + "/.dot") << "x";
    std::ofstream(dir + "/ro.txt") << "r";
    ASSERT_EQ(::chmod((dir + "/ro.txt").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir((dir + "/sub").c_str(), 0755), 0);
    // The link targets are relative, so they resolve against the directory that holds the links,
    // not the working directory of the test.
    std::filesystem::create_symlink("plain.txt", dir + "/link");
    std::filesystem::create_symlink("missing", dir + "/dangling");
    // The temporary stream creates the empty file before truncate gets the path, because the comma
    // operator evaluates its left side first. Truncate then extends the file without writing data.
    // If the file system refuses that length, only the size checks at the end are left out.
    const bool sparse = ::truncate((std::ofstream(dir + "/big.bin"), dir + "/big.bin").c_str(),
                                   3'000'000'000LL) == 0;

    platform::PosixFileSystem fs;
    std::map<std::string, std::pair<unsigned, std::uint64_t>> found;
    // Asking for hidden, system and directory together brings in the entries that a search with
    // mask 0 holds back. The callback returns true to go on to the next entry.
    SearchDirectory(fs, dir + "/*.*", kAttrHidden | kAttrSystem | kAttrDirectory,
                    [&](const platform::DirectoryEntry& e, unsigned attributes) {
                        found[e.name] = {attributes, e.info.size};
                        return true;
                    });
    // Without letters: ordinary and read-only files and what links lead to, nothing hidden, no
    // pipe or dangling link (system), no directory.
    std::vector<std::string> plain;
    SearchDirectory(fs, dir + "/*.*", 0, [&](const platform::DirectoryEntry& e, unsigned) {
        plain.push_back(e.name);
        return true;
    });
    // A real directory returns its entries in no fixed order, so the names are sorted before they
    // are compared.
    std::sort(plain.begin(), plain.end());
    EXPECT_EQ(plain, (std::vector<std::string>{"big.bin", "link", "plain.txt", "ro.txt"}));

    EXPECT_EQ(found["plain.txt"], (std::pair<unsigned, std::uint64_t>{kAttrArchive, 5}));
    EXPECT_EQ(found[".dot"].first, kAttrArchive | kAttrHidden);
    EXPECT_EQ(found["ro.txt"].first, kAttrArchive | kAttrReadOnly);
    EXPECT_EQ(found["pipe"].first, kAttrSystem);
    EXPECT_EQ(found["sub"].first, kAttrDirectory);
    EXPECT_EQ(found["."].first, kAttrDirectory);
    EXPECT_EQ(found["link"].first, kAttrArchive);  // links count as what they point to
    EXPECT_EQ(found["dangling"].first, kAttrSystem);
    if (sparse) {
        // The size is above 2147483647, the largest signed 32-bit number, so a narrower type
        // anywhere between the file system and the text would show up here or in the formatted
        // size below.
        EXPECT_EQ(found["big.bin"].second, 3'000'000'000ULL);
        EntryFacts e{engine::Text(U"big.bin"), kAttrArchive, found["big.bin"].second, 0};
        engine::Text out;
        FormatEntry(ParseAttributes(U"Z"), e, out);
        EXPECT_EQ(out, std::u32string_view(U"3000000000"));
    }
}

}  // namespace
}  // namespace brenvik::desktop
