// @SYSINFO, @WINDIR, @ENV, @CURDIR and @SPACE against fakes, and the Linux system information
// beneath them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/error_codes.h"
#include "platform/linux/posix_system_info.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect.h"
#include "tests/support/scoped_env.h"

namespace brenvik::functions {
namespace {

using testing::EngineFixture;

struct Case {
    std::string text;
    std::string result;
    bool ok = true;  // okFlag afterwards
    int error = 0;
    bool okBefore = true;
};

template <class Setup>
void RunCases(const std::vector<Case>& cases, Setup setup) {
    for (const Case& c : cases) {
        EngineFixture f;
        setup(f);
        f.engine.state.okFlag = c.okBefore;
        testing::ExpectCall(f, c.text, c.result, c.ok, c.error);
    }
}

void Figures(EngineFixture& f) {
    f.systemInfo.kernel = {6, 12};
    f.systemInfo.windowSystem = {11, 0};
    f.systemInfo.mem = {8ULL << 30, 6ULL << 30};  // 75 % available
    f.systemInfo.fileHandles = {1000, 100};       // 90 % free
    f.systemInfo.display = {1920, 1080, 96};
}

TEST(SystemFunctions, SysInfoItemsAndAbbreviations) {
    constexpr int k13 = engine::kInvalidFunctionArgument;
    RunCases(
        {
            {"@SYSINFO(DOSVER)", "6.12"},
            {"@SYSINFO(D)", "6.12"},
            {"@SYSINFO(DOSVERWIN)", "6.12"},  // runs on into the next item
            {"@SYSINFO(WINVER)", "11.0"},
            {"@SYSINFO(winver)", "11.0"},
            {"@SYSINFO(W)", "11.0"},
            {"@SYSINFO(FSR)", "75"},  // the lower of memory and handles
            {"@SYSINFO(F)", "75"},
            {"@SYSINFO(GDIRES)", "75"},
            {"@SYSINFO(G)", "75"},
            {"@SYSINFO(USERRES)", "90"},
            {"@SYSINFO(USER)", "90"},
            {"@SYSINFO(FREEMEM)", "6291456"},
            {"@SYSINFO(FREE)", "6291456"},
            {"@SYSINFO(SCREENWIDTH)", "1920"},
            {"@SYSINFO(SCREEN)", "1920"},
            {"@SYSINFO(SCREENHEIGHT)", "1080"},
            {"@SYSINFO(SCREENH)", "1080"},
            {"@SYSINFO(PIXPERIN)", "96"},
            {"@SYSINFO(P)", "96"},
            {"@SYSINFO(WIN32)", "1"},
            {"@SYSINFO(WIN3)", "1"},
            {"@SYSINFO(S)", "", true, k13},  // position 3, inside DOSVER
            {"@SYSINFO()", "", true, k13},
            {"@SYSINFO(XYZ)", "", true, k13},
            {"@SYSINFO(ER)", "", true, k13},
            {"@SYSINFO(\" DOSVER\")", "", true, k13},
            // A figure the system gives leaves okFlag as it was.
            {"@SYSINFO(FREEMEM)", "6291456", false, 0, false},
        },
        Figures);
}

TEST(SystemFunctions, SysInfoFiguresTheSystemCannotGive) {
    // Without a display, without memory figures, without handle figures.
    RunCases(
        {
            {"@SYSINFO(SCREENWIDTH)", "0", false},
            {"@SYSINFO(SCREENHEIGHT)", "0", false},
            {"@SYSINFO(PIXPERIN)", "0", false},
            {"@SYSINFO(WINVER)", "0.0", false},
            {"@SYSINFO(GDIRES)", "0", false},
            {"@SYSINFO(FREEMEM)", "0", false},
            {"@SYSINFO(USERRES)", "0", false},
            {"@SYSINFO(FSR)", "0", false},
            {"@SYSINFO(DOSVER)", "6.1"},  // still known
        },
        [](EngineFixture& f) {
            f.systemInfo.display = {};
            f.systemInfo.windowSystem = {};
            f.systemInfo.memoryKnown = false;
            f.systemInfo.handlesKnown = false;
        });
    // No system information at all.
    RunCases({{"@SYSINFO(DOSVER)", "0.0", false},
              {"@SYSINFO(FREEMEM)", "0", false},
              {"@SYSINFO(WIN32)", "1"},
              {"@SYSINFO(S)", "", true, engine::kInvalidFunctionArgument}},
             [](EngineFixture& f) { f.engine.platform.systemInfo = nullptr; });
    // More memory than 32 bits count in KiB; no handle limit at all.
    RunCases({{"@SYSINFO(FREEMEM)", "17179869184"},
              {"@SYSINFO(GDIRES)", "50"},
              {"@SYSINFO(USERRES)", "100"},
              {"@SYSINFO(FSR)", "50"}},
             [](EngineFixture& f) {
                 f.systemInfo.mem = {32ULL << 40, 16ULL << 40};
                 f.systemInfo.fileHandles = {~0ULL, 12};
             });
    // Shares are rounded to the nearest whole percent.
    RunCases({{"@SYSINFO(GDIRES)", "67"}, {"@SYSINFO(USERRES)", "33"}, {"@SYSINFO(FSR)", "33"}},
             [](EngineFixture& f) {
                 f.systemInfo.mem = {3 << 20, 2 << 20};
                 f.systemInfo.fileHandles = {3000, 2000};
             });
}

TEST(SystemFunctions, EnvMatchesWholeNamesWithoutRegardToCase) {
    const std::string name63(63, 'N');
    const std::string name64(64, 'N');
    RunCases(
        {
            {"@ENV(PATH)", "/usr/bin:/bin"},
            {"@ENV(path)", "/usr/bin:/bin"},  // the first match wins
            {"@ENV(Path)", "/usr/bin:/bin"},
            {"@ENV(PAT)", ""},     // the character after PAT is not "="
            {"@ENV(PATHS)", "x"},  // a name of its own
            {"@ENV(NOSUCHNAME)", ""},
            {"@ENV(opts)", "a=b"},
            {"@ENV(EMPTY)", ""},
            {"@ENV(GREETING)", "grüß"},
            {"@ENV(äx)", ""},  // only a..z are compared without regard to case
            {"@ENV(ÄX)", "1"},
            {"@ENV(" + name63 + ")", "63"},
            {"@ENV(" + name64 + ")", ""},  // longer than 63 characters: never matches
            {"@ENV(PATH)", "/usr/bin:/bin", false, 0, false},  // okFlag is left alone
            {"@ENV()", "nameless"},
        },
        [&](EngineFixture& f) {
            f.systemInfo.env = {
                "PATH=/usr/bin:/bin", "path=second", "PATHS=x",      "OPTS=a=b",     "EMPTY=",
                "GREETING=grüß",      "ÄX=1",        name63 + "=63", name64 + "=64", "=nameless"};
        });
    // A value longer than a text is cut to 255 characters.
    RunCases({{"@ENV(LONG)", std::string(255, 'v')}},
             [](EngineFixture& f) { f.systemInfo.env = {"LONG=" + std::string(400, 'v')}; });
}

TEST(SystemFunctions, WinDirIsTheSettingsDirectory) {
    RunCases({{"@WINDIR()", "/config/brenvik"}, {"@WINDIR(ignored)", "/config/brenvik"}},
             [](EngineFixture&) {});
    RunCases({{"@WINDIR()", "/" + std::string(254, 'd')}},
             [](EngineFixture& f) { f.files.settings = "/" + std::string(300, 'd'); });
    RunCases({{"@WINDIR()", "", false}},
             [](EngineFixture& f) { f.engine.platform.files = nullptr; });
}

// Drives C, D (written with a slash at its end) and E, which lies inside C.
void Drives(EngineFixture& f, const std::string& cwd) {
    f.files.addFile("/config/brenvik/VELTRA.INI",
                    "[Drives]\nC=/home/ann\nD=/mnt/data/\nE=/home/ann/projects\nG=/gone\n");
    for (const char* dir :
         {"/home/ann/docs", "/home/ann/projects/x", "/mnt/data/sub dir", "/home/annex", "/tmp"}) {
        f.files.addDirectory(dir);
    }
    ASSERT_TRUE(f.files.setCurrentDirectory(cwd)) << cwd;
}

TEST(SystemFunctions, CurDirOfEachDrive) {
    struct Row {
        std::string cwd;
        std::vector<Case> cases;
    };
    const std::vector<Row> rows = {
        {"/home/ann/docs",
         {{"@CURDIR()", "C:\\docs"},
          {"@CURDIR(c)", "C:\\docs"},
          {"@CURDIR(C:\\other)", "C:\\docs"},  // only the first character counts
          {"@CURDIR(D)", "D:\\"},
          {"@CURDIR(E)", "E:\\"},
          {"@CURDIR(Q)", "Q:\\"},  // no such drive
          {"@CURDIR(1)", "1:\\"}}},
        {"/home/ann/projects/x", {{"@CURDIR()", "E:\\x"}, {"@CURDIR(C)", "C:\\projects\\x"}}},
        {"/home/ann", {{"@CURDIR()", "C:\\"}, {"@CURDIR(c)", "C:\\"}}},
        {"/mnt/data/sub dir", {{"@CURDIR()", "D:\\sub dir"}, {"@CURDIR(d)", "D:\\sub dir"}}},
        // Not on any drive: the current directory as it is.
        {"/home/annex", {{"@CURDIR()", "/home/annex"}, {"@CURDIR(C)", "C:\\"}}},
        {"/tmp", {{"@CURDIR()", "/tmp"}, {"@CURDIR(G)", "G:\\"}}},
    };
    for (const Row& r : rows) {
        RunCases(r.cases, [&](EngineFixture& f) { Drives(f, r.cwd); });
    }
    // Without the drive map every directory is off the drives.
    RunCases({{"@CURDIR()", "/tmp"}, {"@CURDIR(C)", "C:\\"}}, [](EngineFixture& f) {
        f.files.addDirectory("/tmp");
        f.files.setCurrentDirectory("/tmp");
    });
}

TEST(SystemFunctions, SpaceInKibibytes) {
    struct Row {
        std::uint64_t freeBytes;
        std::vector<Case> cases;
    };
    const std::vector<Row> rows = {
        {1536, {{"@SPACE(C)", "1", true, 0, false}, {"@SPACE(c)", "1"}, {"@SPACE()", "1"}}},
        {1023, {{"@SPACE(D)", "0", true, 0, false}}},
        {2ULL << 30, {{"@SPACE(C)", "2097152"}}},        // 2 GiB exactly
        {5'000'000'000ULL, {{"@SPACE(E)", "4882812"}}},  // truncated
        {20ULL << 40, {{"@SPACE(C)", "21474836480"}}},   // past 32 bits of KiB
        {1536,
         {{"@SPACE(Q)", "0", false},    // no such drive
          {"@SPACE(G)", "0", false},    // mapped to a directory that is not there
          {"@SPACE(1)", "0", false}}},  // not a drive letter
    };
    for (const Row& r : rows) {
        RunCases(r.cases, [&](EngineFixture& f) {
            Drives(f, "/home/ann/docs");
            f.files.freeBytes = r.freeBytes;
        });
    }
    RunCases({{"@SPACE(C)", "0", false}, {"@SPACE()", "0", false}},
             [](EngineFixture& f) { f.engine.platform.files = nullptr; });
}

TEST(PosixSystemInfo, ReleaseAndMeminfoTexts) {
    struct Release {
        std::string text;
        int major, minor;
    };
    for (const Release& r : std::vector<Release>{{"6.1.0-18-amd64", 6, 1},
                                                 {"5.15.153.1-microsoft-standard-WSL2", 5, 15},
                                                 {"4.19", 4, 19},
                                                 {"3", 3, 0},
                                                 {"6.x", 6, 0},
                                                 {"", 0, 0},
                                                 {"v6.1", 0, 0}}) {
        const platform::Version v = platform::PosixSystemInfo::ParseRelease(r.text);
        EXPECT_EQ(v.major, r.major) << r.text;
        EXPECT_EQ(v.minor, r.minor) << r.text;
    }

    struct Meminfo {
        std::string text;
        bool ok;
        std::uint64_t total, available;
    };
    for (const Meminfo& m : std::vector<Meminfo>{
             {"MemTotal:       16314888 kB\nMemFree:         1000000 kB\n"
              "MemAvailable:   12000000 kB\nBuffers:          200 kB\n",
              true, 16314888ULL * 1024, 12000000ULL * 1024},
             // An old kernel: free, buffers and cached together.
             {"MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 30 kB\n", true,
              1000 * 1024, 150 * 1024},
             // MemTotalX is not MemTotal.
             {"MemTotalX: 5 kB\nMemFree: 1 kB\n", false, 0, 0},
             {"", false, 0, 0},
         }) {
        platform::MemoryFigures f;
        ASSERT_EQ(platform::PosixSystemInfo::ParseMeminfo(m.text, f), m.ok) << m.text;
        if (!m.ok) continue;
        EXPECT_EQ(f.totalBytes, m.total);
        EXPECT_EQ(f.availableBytes, m.available);
    }
}

TEST(PosixSystemInfo, ThisMachine) {
    platform::PosixSystemInfo info;
    {
        testing::ScopedEnv variable("BRENVIK_SYSINFO_TEST", "seen here");
        const std::vector<std::string> env = info.environment();
        EXPECT_NE(std::find(env.begin(), env.end(), "BRENVIK_SYSINFO_TEST=seen here"), env.end());
    }

    EXPECT_GE(info.kernelVersion().major, 3);
    platform::MemoryFigures m;
    ASSERT_TRUE(info.memory(m));
    EXPECT_GT(m.totalBytes, 0u);
    EXPECT_LE(m.availableBytes, m.totalBytes);
    platform::HandleFigures h;
    ASSERT_TRUE(info.handles(h));
    EXPECT_GE(h.used, 3u);  // standard input, output and error at least
    EXPECT_LE(h.used, h.limit);
    // Without a display provider the screen is unknown.
    EXPECT_EQ(info.screen().width, 0);
    EXPECT_EQ(info.windowSystemVersion().major, 0);
}

}  // namespace
}  // namespace brenvik::functions
