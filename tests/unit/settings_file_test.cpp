// VELTRA.INI: integers, fonts and placements; the INI files of scripts; the default directory.
#include <gtest/gtest.h>

#include <string>

#include "engine/dos_path.h"
#include "engine/profile.h"
#include "engine/script_path.h"
#include "engine/settings_file.h"
#include "platform/input_box.h"
#include "tests/support/engine_fixture.h"

namespace brenvik::engine {
namespace {

using platform::FakeFileSystem;

const std::string kIni = "/config/brenvik/VELTRA.INI";

TEST(SettingsFile, IntegersReadAsTheSettingsFileStoresThem) {
    FakeFileSystem fs;
    fs.addFile(kIni,
               "[T]\nx=X12\nempty=\nabc=abc\nbig=70000\nlong=12345678\nneg=  -5\n"
               "Color=16711680\nblueish=16711680\n");
    struct Case {
        const char* key;
        std::int32_t expected;
    } cases[] = {
        {"x", 77},  // a value beginning with X is the default
        {"missing", 77},     {"empty", 0},        {"abc", kNotANumber},
        {"big", 4464},                             // the low 16 bits of 70000
        {"long", -10617},                          // "1234567" only, then its low 16 bits
        {"neg", -5},         {"Color", 16711680},  // the colour in full 32 bits
        {"blueish", -32768},  // the same text under another key: "1671168", 16 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadIniInt(fs, "T", c.key, 77), c.expected) << c.key;
    }
}

TEST(SettingsFile, FontsSurviveAWriteAndARead) {
    FakeFileSystem fs;
    EXPECT_FALSE(HasIniFont(fs, "Sourcewin"));
    IniFont font;
    font.name = "A face name that is much longer than thirty-one characters";
    font.size = 12;
    font.color = 16711680;  // pure blue
    font.style = IniFont::kBold | IniFont::kUnderline;
    WriteIniFont(fs, "Sourcewin", font);
    EXPECT_EQ(fs.contents(kIni),
              "[Sourcewin]\nName=A face name that is much longer than thirty-one characters\n"
              "Size=12\nColor=16711680\nStyle=5\n");
    ASSERT_TRUE(HasIniFont(fs, "Sourcewin"));
    const IniFont read = ReadIniFont(fs, "Sourcewin");
    EXPECT_EQ(read.name, "A face name that is much longer");
    EXPECT_EQ(read.name.size(), 31u);
    EXPECT_EQ(read.size, 12);
    EXPECT_EQ(read.color, 16711680);
    EXPECT_EQ(read.style, 5);

    // No "Color", or a "Color" of 999: no font record.
    fs.addFile(kIni, "[A]\nName=Mono\nSize=9\nStyle=1\n[B]\nName=Mono\nColor=999\n");
    EXPECT_FALSE(HasIniFont(fs, "A"));
    EXPECT_FALSE(HasIniFont(fs, "B"));
    EXPECT_EQ(ReadIniFont(fs, "C").name, "MS Sans Serif");
}

TEST(SettingsFile, PlacementsFollowTheTopAndStateRules) {
    FakeFileSystem fs;
    IniPlacement p;
    EXPECT_FALSE(ReadIniPlacement(fs, "Main", p));

    fs.addFile(kIni, "[Main]\nTop=9999\nState=0\nLeft=5\n[Big]\nTop=10\nState=2\nLeft=5\n");
    EXPECT_FALSE(ReadIniPlacement(fs, "Main", p));  // 9999: nothing stored, whatever else says
    ASSERT_TRUE(ReadIniPlacement(fs, "Big", p));
    EXPECT_EQ(p.state, IniPlacement::kMaximized);
    EXPECT_FALSE(p.hasPosition);

    // Closing while maximised writes the state alone; the position keys stay.
    IniPlacement maximised;
    maximised.state = IniPlacement::kMaximized;
    maximised.top = 1;
    WriteIniPlacement(fs, "Big", maximised);
    EXPECT_EQ(fs.contents(kIni),
              "[Main]\nTop=9999\nState=0\nLeft=5\n[Big]\nTop=10\nState=2\nLeft=5\n");

    IniPlacement normal{IniPlacement::kNormal, true, 20, 30, 640, 480};
    WriteIniPlacement(fs, "Watch", normal);
    ASSERT_TRUE(ReadIniPlacement(fs, "Watch", p));
    EXPECT_TRUE(p.hasPosition);
    EXPECT_EQ(p.top, 20);
    EXPECT_EQ(p.left, 30);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480);
}

TEST(Profile, NamesWithoutADirectoryLiveInTheSettingsDirectory) {
    FakeFileSystem fs;
    EXPECT_FALSE(fs.hasDirectory("/config/brenvik"));
    EXPECT_TRUE(WritePrivateProfileString(fs, "Scripts", "k", "v", "MY.INI"));
    EXPECT_EQ(fs.contents("/config/brenvik/MY.INI"), "[Scripts]\nk=v\n");
    // Found again without regard to case; the buffer cuts the value.
    fs.addFile("/config/brenvik/other.ini", "[S]\nk=\xC3\xA9t\xC3\xA9 long\n");
    EXPECT_EQ(GetPrivateProfileString(fs, "S", "k", "d", 4, "OTHER.INI"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(GetPrivateProfileString(fs, "S", "none", "default", 4, "OTHER.INI"), "def");
    EXPECT_EQ(GetPrivateProfileString(fs, "S", "k", "d", 80, "NOFILE.INI"), "d");
    // A failed write leaves the file as it was and says so.
    fs.failWrites = true;
    EXPECT_FALSE(WritePrivateProfileString(fs, "Scripts", "k", "w", "MY.INI"));
    EXPECT_EQ(fs.contents("/config/brenvik/MY.INI"), "[Scripts]\nk=v\n");
}

TEST(Profile, OldFilesInWindows1252AreReadAndWrittenAsUtf8) {
    FakeFileSystem fs;
    fs.addFile("/data/old.ini", "[S]\nname=Jos\xE9\n");
    EXPECT_EQ(GetPrivateProfileString(fs, "S", "name", "", 80, "/data/old.ini"), "Jos\xC3\xA9");
    EXPECT_TRUE(WritePrivateProfileString(fs, "S", "k", "1", "/data/old.ini"));
    EXPECT_EQ(fs.contents("/data/old.ini"), "[S]\nname=Jos\xC3\xA9\nk=1\n");
}

TEST(DosPath, DrivesBackslashesAndCase) {
    FakeFileSystem fs;
    fs.addFile(kIni, "[Drives]\nC=/home/ann\nd=/mnt/disk/\n");
    fs.addFile("/home/ann/Data/Report.txt", "x");
    fs.addFile("/home/ann/twins/a.txt", "1");
    fs.addFile("/home/ann/twins/A.TXT", "2");
    struct Case {
        const char* name;
        bool ok;
        const char* path;
    } cases[] = {
        {"C:\\DATA\\REPORT.TXT", true, "/home/ann/Data/Report.txt"},
        {"c:/data/report.txt", true, "/home/ann/Data/Report.txt"},
        {"C:", true, "/home/ann"},
        {"D:\\new.txt", true, "/mnt/disk/new.txt"},
        {"C:\\DATA\\NEW.TXT", true, "/home/ann/Data/NEW.TXT"},  // the existing part found
        {"C:\\twins\\a.txt", true, "/home/ann/twins/a.txt"},    // the exact name first
        {"C:\\twins\\A.txt", true, "/home/ann/twins/A.txt"},    // two variants: none is meant
        {"Q:\\x", false, ""},                                   // a drive that is not mapped
        {"rel\\sub\\f", true, "rel/sub/f"},
    };
    for (const Case& c : cases) {
        std::string path;
        EXPECT_EQ(ExistingOrHostPath(fs, c.name, path), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(path, c.path) << c.name;
        }
    }
    const auto drives = ReadDriveMap(fs);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[1].first, 'D');
    EXPECT_EQ(drives[1].second, "/mnt/disk/");
}

// An input box that answers with a given text, or cancels.
struct ScriptedInputBox final : platform::InputBox {
    bool ask(std::string_view caption, std::string_view prompt, std::string& text) override {
        shownCaption = caption;
        shownPrompt = prompt;
        shownText = text;
        if (!confirm) return false;
        text = answer;
        return true;
    }
    bool confirm = true;
    std::string answer;
    std::string shownCaption, shownPrompt, shownText;
};

TEST(ScriptPath, ResolvesAgainstTheDefaultDirectory) {
    testing::EngineFixture f;
    Engine& e = f.engine;
    auto resolve = [&](const char* name) {
        return EncodeUtf8(ResolveScriptPath(e, TextFromUtf8(name)).view());
    };
    f.files.addFile("/work/here.wav", "");
    f.files.addFile("/scripts/here.wav", "");
    f.files.setCurrentDirectory("/work");

    EXPECT_EQ(resolve("missing.wav"), "/missing.wav");  // no VELTRA.INI: the root
    EXPECT_EQ(resolve("here.wav"), "here.wav");         // exists here: unchanged

    // The directory is read while the cache is empty, then kept.
    f.files.addFile(kIni, "[Program]\nDefaultDir=/scripts/\n");
    EXPECT_EQ(resolve("x.wav"), "/scripts//x.wav");  // a trailing separator is kept
    f.files.addFile(kIni, "[Program]\nDefaultDir=/elsewhere\n");
    EXPECT_EQ(resolve("x.wav"), "/scripts//x.wav");

    // The Default Directory command confirmed with an empty text: read again on every call.
    ScriptedInputBox box;
    e.platform.inputBox = &box;
    box.answer = "";
    EXPECT_TRUE(EditDefaultDirectory(e));
    EXPECT_EQ(box.shownCaption, "Default Directory");
    EXPECT_EQ(box.shownPrompt, "Enter directory for Brenvik:");
    EXPECT_EQ(box.shownText, "/scripts/");
    EXPECT_EQ(f.files.contents(kIni), "[Program]\nDefaultDir=\n");
    EXPECT_EQ(resolve("x.wav"), "/x.wav");
    f.files.addFile(kIni, "[Program]\nDefaultDir=/later\n");
    EXPECT_EQ(resolve("x.wav"), "/later/x.wav");
}

TEST(ScriptPath, TheDefaultDirectoryCommandStartsFromTheCurrentDirectory) {
    testing::EngineFixture f;
    ScriptedInputBox box;
    f.engine.platform.inputBox = &box;
    f.files.addDirectory("/home/ann");
    f.files.setCurrentDirectory("/home/ann");
    box.confirm = false;
    EXPECT_FALSE(EditDefaultDirectory(f.engine));
    EXPECT_EQ(box.shownText, "/home/ann");
    EXPECT_FALSE(f.files.hasFile(kIni));  // Cancel writes nothing
}

}  // namespace
}  // namespace brenvik::engine
