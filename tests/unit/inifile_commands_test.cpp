// INIFILE and @INIREAD run through the run loop against the fake file system: the current INI
// file from a fresh start on, the default section, the errors, okFlag, and the buffer cuts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/error_codes.h"
#include "engine/run_loop.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect.h"

namespace brenvik::engine {
namespace {

using testing::EngineFixture;

constexpr const char* kSettingsIni = "/config/brenvik/VELTRA.INI";

struct Case {
    std::string script;
    std::map<char32_t, std::string> vars;
    int error = 0;
    int line = 0;
    std::map<std::string, std::string> files{};  // what files hold afterwards
};

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EngineFixture f;
        f.files.addFile(kSettingsIni, "[Other]\nGreeting=wrong\n[Scripts]\nGreeting=hello\n");
        f.files.addDirectory("/work");
        testing::ExpectRun(f, c.script, c.error, c.line, c.vars);
        for (const auto& [path, bytes] : c.files) {
            EXPECT_TRUE(f.files.hasFile(path)) << c.script << " " << path;
            EXPECT_EQ(f.files.contents(path), bytes) << c.script << " " << path;
        }
    }
}

TEST(IniRead, SectionsKeysAndErrors) {
    const std::string key70(70, 'k');
    RunCases({
        // Right after a fresh start: section "Scripts" of VELTRA.INI in the settings directory.
        {"%A = @INIREAD(,Greeting)\n%B = @INIREAD(scripts, GREETING)\n"
         "%C = @INIREAD(Other,greeting)\n",
         {{'A', "hello"}, {'B', "hello"}, {'C', "wrong"}}},
        {"%A = @INIREAD(Scripts,NoSuchKey)\n%B = @INIREAD(NoSuchSection,Greeting)\n",
         {{'A', ""}, {'B', ""}}},
        // okFlag stays as it was, true or false.
        {"%A = @OK(@INIREAD(Scripts,NoSuchKey))\n%Z = @CHR(x)\n%B = @INIREAD(,Greeting)\n"
         "%C = @OK()\n",
         {{'A', "1"}, {'B', "hello"}, {'C', ""}}},
        {"%A = @INIREAD(Sec,)\n", {}, kMissingFunctionArguments, 1},
        {"%A = @INIREAD()\n", {}, kMissingFunctionArguments, 1},
        // A file that does not exist reads as empty.
        {"INIFILE OPEN, nothing.ini\n%A = @INIREAD(,Greeting)\n", {{'A', ""}}},
        // Section and key are cut to 63 characters.
        {"INIFILE WRITE, , " + key70.substr(0, 63) + ", cut\n%A = @INIREAD(," + key70 + ")\n",
         {{'A', "cut"}}},
    });
}

TEST(IniFileCommand, OpenAndWrite) {
    const std::string value200(200, 'v');
    RunCases({
        {"INIFILE OPEN, /work/my.ini\nINIFILE WRITE, , Colour, blue\nINIFILE W, Sec, Size, 10\n"
         "%A = @INIREAD(,Colour)\n%B = @INIREAD(sec,size)\n",
         {{'A', "blue"}, {'B', "10"}},
         0,
         0,
         {{"/work/my.ini", "[Scripts]\nColour=blue\n\n[Sec]\nSize=10\n"}}},
        // A name without a directory lives in the settings directory.
        {"INIFILE OPEN, mine.ini\nINIFILE WRITE, S, K, V\n",
         {},
         0,
         0,
         {{"/config/brenvik/mine.ini", "[S]\nK=V\n"}}},
        {"INIFILE WRITE, , Greeting, bye\n%A = @INIREAD(,Greeting)\n", {{'A', "bye"}}},
        // The texts of a write are cut to 127 characters, and a character 0 ends one.
        {"INIFILE OPEN, /work/cut.ini\nINIFILE WRITE, S, K, " + value200 +
             "\nINIFILE WRITE, S, Z, a@CHR(0)b\n",
         {},
         0,
         0,
         {{"/work/cut.ini", "[S]\nK=" + value200.substr(0, 127) + "\nZ=a\n"}}},
        {"INIFILE CLOSE\n", {}, kInvalidCommandParameter, 1},
        {"INIFILE\n", {}, kMissingParameter, 1},
        {"INIFILE OPEN\n", {}, kMissingParameter, 1},
        {"INIFILE OPEN, \"\"\n", {}, kMissingParameter, 1},
        // A name that a failing call emptied is error 2, over the call's error.
        {"INIFILE OPEN, @REGREAD(nope,x)\n", {}, kMissingParameter, 1},
        {"INIFILE OPEN, @SYSINFO(S)\n", {}, kMissingParameter, 1},
        // An error in a parameter stops the write.
        {"INIFILE WRITE, S, @XYZ(), V\n", {}, kInvalidFunction, 1},
    });
}

// A name that a failing call left is taken, as every command takes the texts its parameters gave;
// the call's error stands and ends the run.
TEST(IniFileCommand, OpenTakesTheNameAFailingCallLeft) {
    EngineFixture f;
    f.Run("INIFILE OPEN, /work/left.ini@SYSINFO(S)\n");
    EXPECT_EQ(f.engine.state.errorCode, kInvalidFunctionArgument);
    EXPECT_EQ(f.engine.state.iniFileName, U"/work/left.ini");
}

TEST(IniFileCommand, NeverChangesOkFlag) {
    for (const bool failWrites : {false, true}) {
        for (const std::string first : {"%Z = @CHR(x)\n", ""}) {
            EngineFixture f;
            f.files.failWrites = failWrites;
            f.Run(first + "INIFILE WRITE, S, K, V\nINIFILE OPEN, x.ini\n%A = @OK()\n");
            EXPECT_EQ(f.engine.state.errorCode, 0);
            EXPECT_EQ(f.Var(U'A'), first.empty() ? "1" : "") << failWrites;
        }
    }
}

TEST(IniFileCommand, AFreshStartGoesBackToTheSettingsFile) {
    EngineFixture f;
    f.files.addFile(kSettingsIni, "[Scripts]\nKey=settings\n");
    f.files.addFile("/work/other.ini", "[Scripts]\nKey=other\n");
    f.Run("INIFILE OPEN, /work/other.ini\n%A = @INIREAD(,Key)\n");
    EXPECT_EQ(f.Var(U'A'), "other");
    f.Run("%A = @INIREAD(,Key)\n");
    EXPECT_EQ(f.Var(U'A'), "settings");
}

// A file name is as long as a text may be: ordinary Linux paths of more than 95 characters are
// written under their own name, not a cut one. (The line, whose parameters are substituted in
// place, holds 255 characters too: the name is put together in a variable and fills the rest.)
TEST(IniFileCommand, TheFileNameIsNotCut) {
    EngineFixture f;
    f.files.addDirectory("/work");
    const std::string name = "/work/" + std::string(235, 'n');
    f.Run("%A = " + name.substr(0, 126) + "\n%B = %A" + name.substr(126) +
          "\nINIFILE OPEN, %B\nINIFILE WRITE, S, k, v\n");
    EXPECT_EQ(EncodeUtf8(f.engine.state.iniFileName.view()), name);
    EXPECT_EQ(f.files.contents(name), "[S]\nk=v\n");
    EXPECT_FALSE(f.files.hasFile(name.substr(0, 95)));
}

}  // namespace
}  // namespace brenvik::engine
