// The POSIX program launcher: which program runs for a request, and real starts of a small
// recording script (its words passed literally, standard input, process group, reaping). Every
// wait for a started process is bounded.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/posix_program_launcher.h"
#include "tests/support/files.h"

namespace brenvik::platform {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text, bool executable) {
    std::ofstream(path) << text;
    fs::permissions(
        path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

using testing::ReadFile;

// Polls until done() holds, for at most five seconds.
template <class Done>
bool WaitFor(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class ProgramLauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir_ / "bin");
        fs::create_directories(dir_ / "work" / "folder");
        previous_ = fs::current_path();
        fs::current_path(dir_ / "work");
        WriteFile(dir_ / "bin" / "tool", "#!/bin/sh\n", true);
        WriteFile(dir_ / "bin" / "xdg-open", "#!/bin/sh\n", true);
        WriteFile(dir_ / "bin" / "lp", "#!/bin/sh\n", true);
        WriteFile(dir_ / "bin" / "readme", "not a program\n", false);
        WriteFile(dir_ / "work" / "setup", "#!/bin/sh\n", true);
        WriteFile(dir_ / "work" / "notes.txt", "text\n", false);
        WriteFile(dir_ / "work" / "-dash.txt", "text\n", false);
    }
    void TearDown() override { fs::current_path(previous_); }

    std::string bin() const { return (dir_ / "bin").string(); }

    testing::TempDir tmp_{"brenvik-launch"};
    fs::path dir_ = tmp_.path();
    fs::path previous_;
};

TEST_F(ProgramLauncherTest, PlansTheProgramForEachKindOfFile) {
    const std::string tool = bin() + "/tool";
    const std::string opener = bin() + "/xdg-open";
    const std::string printer = bin() + "/lp";
    const std::string work = (dir_ / "work").string();
    struct Case {
        LaunchOperation op;
        std::string file;
        std::string path;  // the search path
        LaunchError error;
        std::string program;
        std::vector<std::string> argv;
    };
    const std::vector<std::string> words{"a b", ";"};
    const auto open = LaunchOperation::kOpen;
    const auto print = LaunchOperation::kPrint;
    const auto none = LaunchError::kNone;
    const std::vector<Case> cases{
        // A name without "/": the search path first (a non-executable file there is skipped),
        // then the current directory, where a document is opened rather than run.
        {open, "tool", bin(), none, tool, {tool, "a b", ";"}},
        {open, "setup", bin(), none, "./setup", {"./setup", "a b", ";"}},
        {open, "notes.txt", bin(), none, opener, {"xdg-open", "./notes.txt"}},
        {open, "folder", bin(), none, opener, {"xdg-open", "./folder"}},
        {open, "readme", bin(), LaunchError::kNotFound, "", {}},
        {open, "missing", bin(), LaunchError::kNotFound, "", {}},
        {open, "", bin(), LaunchError::kNotFound, "", {}},
        // A path: run when executable, else opened; a missing one is not found.
        {open, work + "/setup", bin(), none, work + "/setup", {work + "/setup", "a b", ";"}},
        {open, work + "/notes.txt", bin(), none, opener, {"xdg-open", work + "/notes.txt"}},
        {open, "./-dash.txt", bin(), none, opener, {"xdg-open", "./-dash.txt"}},
        {open, work + "/gone", bin(), LaunchError::kNotFound, "", {}},
        // URLs go to the desktop as they are; a drive letter is no scheme.
        {open,
         "https://example.org/?q=a;b",
         bin(),
         none,
         opener,
         {"xdg-open", "https://example.org/?q=a;b"}},
        {open,
         "mailto:ann@example.org",
         bin(),
         none,
         opener,
         {"xdg-open", "mailto:ann@example.org"}},
        {open, "C:x", bin(), LaunchError::kNotFound, "", {}},
        {open, "https://example.org", "/nonexistent", LaunchError::kNoHandler, "", {}},
        {open, "notes.txt", "/nonexistent", LaunchError::kNoHandler, "", {}},
        // Printing: lp with the document, never the words; a name lp would read as an option
        // is given with "./" in front.
        {print, "notes.txt", bin(), none, printer, {"lp", "notes.txt"}},
        {print, "-dash.txt", bin(), none, printer, {"lp", "./-dash.txt"}},
        {print, "missing.txt", bin(), LaunchError::kNotFound, "", {}},
        {print, "folder", bin(), LaunchError::kNotPermitted, "", {}},
        {print, "notes.txt", "/nonexistent", LaunchError::kNoHandler, "", {}},
    };
    for (const Case& c : cases) {
        const LaunchPlan plan = PlanLaunch(c.op, c.file, words, c.path);
        EXPECT_EQ(plan.error, c.error) << c.file;
        if (c.error != none) continue;
        EXPECT_EQ(plan.program, c.program) << c.file;
        EXPECT_EQ(plan.argv, c.argv) << c.file;
    }
}

TEST_F(ProgramLauncherTest, StartsWithTheWordsAsWrittenAndReapsTheProcess) {
    const fs::path out = dir_ / "argv.txt";
    WriteFile(dir_ / "work" / "record",
              "#!/bin/sh\n"
              "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " +
                  out.string() +
                  ".part\n"
                  "readlink /proc/$$/fd/0 >> " +
                  out.string() +
                  ".part\n"
                  "cut -d' ' -f5 /proc/$$/stat >> " +
                  out.string() +
                  ".part\n"
                  "echo $$ >> " +
                  out.string() +
                  ".part\n"
                  "mv " +
                  out.string() + ".part " + out.string() + "\n",
              true);
    PosixProgramLauncher launcher;
    std::vector<std::pair<std::uint32_t, ShowCommand>> reported;
    launcher.setStartedHook(
        [&](std::uint32_t pid, ShowCommand show) { reported.emplace_back(pid, show); });

    const std::vector<std::string> words{"a;b", "$(id)", "two words", "*", "|", "`x`", ""};
    const LaunchResult r =
        launcher.start(LaunchOperation::kOpen, "./record", words, ShowCommand::kShowMinimized);
    ASSERT_TRUE(r.started);
    EXPECT_GT(r.handle, 32u);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, r.pid);
    EXPECT_EQ(reported[0].second, ShowCommand::kShowMinimized);

    ASSERT_TRUE(WaitFor([&] { return fs::exists(out); })) << "the program did not run";
    const std::string pid = std::to_string(r.pid);
    EXPECT_EQ(ReadFile(out), "[a;b]\n[$(id)]\n[two words]\n[*]\n[|]\n[`x`]\n[]\n/dev/null\n" + pid +
                                 "\n" + pid + "\n");
    // Ended and reaped without anyone asking: no zombie is left behind.
    EXPECT_TRUE(WaitFor([&] { return !fs::exists("/proc/" + pid); })) << "zombie " << pid;
    EXPECT_TRUE(WaitFor([&] { return !launcher.isRunning(r.handle); }));
}

// The handle names the process the launcher started, and nothing else: not a process of the
// same number that the launcher did not start (as after the started one ended and its number
// was given to another), and never a number of 32 or less.
TEST_F(ProgramLauncherTest, AHandleNamesOnlyTheProcessStartedWithIt) {
    WriteFile(dir_ / "work" / "waiter",
              "#!/bin/sh\nwhile [ ! -e " + (dir_ / "go").string() + " ]; do sleep 0.01; done\n",
              true);
    PosixProgramLauncher launcher;
    const auto self = static_cast<std::uint32_t>(getpid());
    const auto parent = static_cast<std::uint32_t>(getppid());
    EXPECT_FALSE(launcher.isRunning(self)) << "a live process the launcher never started";
    EXPECT_FALSE(launcher.isRunning(parent)) << "a live process the launcher never started";
    EXPECT_FALSE(launcher.isRunning(1));

    std::vector<LaunchResult> started;
    for (int i = 0; i < 3; ++i) {
        started.push_back(
            launcher.start(LaunchOperation::kOpen, "./waiter", {}, ShowCommand::kShow));
        ASSERT_TRUE(started.back().started);
        EXPECT_GT(started.back().handle, 32u);
    }
    EXPECT_NE(started[0].handle, started[1].handle);
    EXPECT_NE(started[1].handle, started[2].handle);
    for (const LaunchResult& r : started)
        EXPECT_TRUE(launcher.isRunning(r.handle));
    // Ended and reaped: the handle is not running, whatever process now has its number.
    WriteFile(dir_ / "go", "", false);
    for (const LaunchResult& r : started)
        EXPECT_TRUE(WaitFor([&] { return !launcher.isRunning(r.handle); }));
}

TEST_F(ProgramLauncherTest, TheMonitorSeesTheProgramRunUntilItEnds) {
    WriteFile(dir_ / "work" / "waiter",
              "#!/bin/sh\nwhile [ ! -e " + (dir_ / "go").string() + " ]; do sleep 0.01; done\n",
              true);
    PosixProgramLauncher launcher;
    const LaunchResult r =
        launcher.start(LaunchOperation::kOpen, "./waiter", {}, ShowCommand::kShow);
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(launcher.isRunning(r.handle));
    WriteFile(dir_ / "go", "", false);
    EXPECT_TRUE(WaitFor([&] { return !launcher.isRunning(r.handle); }));
}

TEST_F(ProgramLauncherTest, AFileThatCannotRunIsNotStarted) {
    WriteFile(dir_ / "work" / "garbage", "\x01\x02 not a program\n", true);
    PosixProgramLauncher launcher;
    int reported = 0;
    launcher.setStartedHook([&](std::uint32_t, ShowCommand) { ++reported; });
    const struct {
        std::string file;
        LaunchError error;
    } cases[] = {{"./garbage", LaunchError::kNotPermitted},
                 {"./missing", LaunchError::kNotFound},
                 {"no-such-program-anywhere", LaunchError::kNotFound}};
    for (const auto& c : cases) {
        const LaunchResult r =
            launcher.start(LaunchOperation::kOpen, c.file, {}, ShowCommand::kShow);
        EXPECT_FALSE(r.started) << c.file;
        EXPECT_EQ(r.error, c.error) << c.file;
    }
    EXPECT_EQ(reported, 0);
}

}  // namespace
}  // namespace brenvik::platform
