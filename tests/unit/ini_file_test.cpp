// The INI text layer: reads with the profile semantics, writes that touch only the one value.
#include <gtest/gtest.h>

#include <string>

#include "engine/ini_file.h"

namespace brenvik::engine {
namespace {

const std::string kHandWritten =
    "; Settings written by hand\n"
    "[Program]\n"
    "  DefaultDir =  /home/ann/scripts   \n"
    "MinOnRun=1\n"
    "\n"
    "[ scripts ]\n"
    "Count=1\n"
    "count=2\n"
    "Quoted=\"  padded  \"\n"
    "; the end of scripts\n"
    "\n"
    "[Drives]\n"
    "C=/home/ann";

TEST(IniFile, ReadsWithTheProfileRules) {
    struct Case {
        const char* section;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"Program", "DefaultDir", true, "/home/ann/scripts"},  // blanks around removed
        {"PROGRAM", "defaultdir", true, "/home/ann/scripts"},  // names without case
        {"Scripts", "COUNT", true, "1"},                       // the first match wins
        {"Scripts", "Quoted", true, "  padded  "},             // quotes keep the blanks
        {"Drives", "C", true, "/home/ann"},                    // last line without a line feed
        {"Scripts", "MinOnRun", false, ""},                    // a key of another section
        {"Missing", "Count", false, ""},
        {"Program", "the end of scripts", false, ""},  // comments are no keys
    };
    for (const Case& c : cases) {
        std::string value = "untouched";
        EXPECT_EQ(IniRead(kHandWritten, c.section, c.key, value), c.found)
            << c.section << "/" << c.key;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
        }
    }
}

TEST(IniFile, ReplacingAValueKeepsEveryOtherByte) {
    std::string expected = kHandWritten;
    expected.replace(expected.find("Count=1") + 6, 1, "42");
    EXPECT_EQ(IniWrite(kHandWritten, "SCRIPTS", "count", "42"), expected);

    expected = kHandWritten;
    const std::size_t at = expected.find("/home/ann/scripts   ");
    expected.replace(at, std::string("/home/ann/scripts   ").size(), "/tmp");
    EXPECT_EQ(IniWrite(kHandWritten, "Program", "DefaultDir", "/tmp"), expected);
}

TEST(IniFile, NewKeysAndSectionsGoWhereAReaderLooks) {
    // After the last value of the section, before its comment and blank line.
    std::string expected = kHandWritten;
    expected.insert(expected.find("; the end"), "Total=7\n");
    EXPECT_EQ(IniWrite(kHandWritten, "Scripts", "Total", "7"), expected);

    // The last section has no line feed at the end: one comes before the new key.
    EXPECT_EQ(IniWrite(kHandWritten, "Drives", "D", "/mnt"), kHandWritten + "\nD=/mnt\n");

    // A new section at the end, after a blank line.
    EXPECT_EQ(IniWrite("[A]\nx=1\n", "B", "y", "2"), "[A]\nx=1\n\n[B]\ny=2\n");
    EXPECT_EQ(IniWrite("", "B", "y", "2"), "[B]\ny=2\n");

    // A file with CR LF line ends gets CR LF lines.
    EXPECT_EQ(IniWrite("[A]\r\nx=1\r\n", "A", "y", "2"), "[A]\r\nx=1\r\ny=2\r\n");
    EXPECT_EQ(IniWrite("[A]\r\nx=1\r\n", "A", "x", "3"), "[A]\r\nx=3\r\n");
}

TEST(IniFile, AByteOrderMarkIsNotPartOfTheFirstSection) {
    const std::string withBom = "\xEF\xBB\xBF[A]\nx=1\n";
    std::string value;
    EXPECT_TRUE(IniRead(withBom, "A", "x", value));
    EXPECT_EQ(value, "1");
    EXPECT_EQ(IniWrite(withBom, "A", "x", "2"), "\xEF\xBB\xBF[A]\nx=2\n");
}

// Texts that would add lines or could never be read back are refused; everything else is
// written and reads back as itself.
TEST(IniFile, TextsThatWouldChangeTheStructureAreRefused) {
    struct Case {
        std::string section, key, value;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"Users", "Name", "bob\n[Drives]\nC=/etc", true},
        {"Users", "Name", "bob\r", true},
        {"Users", "a=b", "x", true},
        {"Users", ";note", "x", true},
        {"Users", "  #note", "x", true},
        {"Users", "[x", "x", true},
        {"Users", "k\ney", "x", true},
        {"Users", "   ", "x", true},
        {"Us]ers", "k", "x", true},
        {"Us\ners", "k", "x", true},
        {"Users", "k;ey#[]", "a=b;c#d[e]", false},
        {"[Users", "k", "", false},
        {"", "k", "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section + "|" + c.key + "|" + c.value);
        EXPECT_EQ(!IniWriteRefusal(c.section, c.key, c.value).empty(), c.refused);
        if (c.refused) continue;
        const std::string text = IniWrite("[Other]\nk=1\n", c.section, c.key, c.value);
        std::string value;
        EXPECT_TRUE(IniRead(text, c.section, c.key, value));
        EXPECT_EQ(value, c.value);
        EXPECT_TRUE(IniRead(text, "Other", "k", value));
        EXPECT_EQ(value, "1");
    }
}

}  // namespace
}  // namespace brenvik::engine
