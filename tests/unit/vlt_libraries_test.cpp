// vlt loads the libraries of the window system, of the key store and of SZDD expansion only when
// a script first uses them: a run is watched through the dynamic loader's own report
// (LD_DEBUG=libs), which names every library it initialises, those linked in as well as those
// loaded later.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"

#ifndef VLT_PATH
#error "VLT_PATH must name the vlt binary"
#endif

namespace {

using brenvik::testing::ReadFile;
using brenvik::testing::TempDir;

// Far more than any of these scripts needs; reaching it means vlt hangs.
constexpr auto kTimeLimit = std::chrono::seconds(20);

// The libraries that a script which uses no window, key, clipboard, screen, key store or SZDD
// expansion must not cost.
const std::vector<std::string> kLazyLibraries = {
    "libX11.so",       "libxcb.so",     "libXtst.so",   "libXRes.so", "libwayland-client.so",
    "libxkbcommon.so", "libsqlite3.so", "libmspack.so",
};

// What the dynamic loader reported for a run of the script (each $DIR in it the directory of the
// run, which holds packed.tx_, an empty file in SZDD format): its "calling init" lines.
std::string LoadedBy(std::string script) {
    TempDir dir("vlt-libraries");
    dir.write("packed.tx_", std::string("SZDD\x88\xF0\x27\x33"
                                        "At\0\0\0\0",
                                        14));
    for (std::size_t at; (at = script.find("$DIR")) != std::string::npos;)
        script.replace(at, 4, dir.path());
    const std::string path = dir.write("script.vlt", script);
    const std::string reportPath = dir.file("ld");
    // An X display that is not there: vlt takes the session for X11 and its window commands fail.
    std::vector<std::string> env = {
        "LD_DEBUG=libs",      "LD_DEBUG_OUTPUT=" + reportPath, "DISPLAY=:99",
        "HOME=" + dir.path(), "XDG_CONFIG_HOME=" + dir.path(), "PATH=/usr/bin:/bin"};
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        env.push_back(std::string("ASAN_OPTIONS=") + asan);
    if (const char* lsan = std::getenv("LSAN_OPTIONS"))
        env.push_back(std::string("LSAN_OPTIONS=") + lsan);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char name[] = "vlt";
    std::vector<char*> argv = {name, const_cast<char*>(path.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, VLT_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        ADD_FAILURE() << "cannot start " << VLT_PATH;
        return "";
    }
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "vlt did not end within the time limit";
            return "";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loader writes its report to report.PID.
    std::istringstream report(ReadFile(reportPath + "." + std::to_string(pid)));
    std::string lines;
    for (std::string line; std::getline(report, line);) {
        if (line.find("calling init:") != std::string::npos) lines += line + "\n";
    }
    return lines;
}

struct Case {
    const char* what;
    const char* script;
    std::vector<std::string> loaded;  // of kLazyLibraries, the ones the script needs
};

TEST(VltLibraries, AScriptLoadsOnlyTheLibrariesOfWhatItUses) {
    const std::vector<std::string> desktop = {
        "libX11.so",      "libxcb.so", "libXtst.so", "libXRes.so", "libwayland-client.so",
        "libxkbcommon.so"};
    const Case cases[] = {
        {"an empty script", "", {}},
        {"a loop of text and numbers",
         "%I = 0\nREPEAT\n%I = @SUCC(%I)\n%T = %T%I\nUNTIL @EQUAL(%I,20)\nINFO @LEN(%T)\n",
         {}},
        {"a window function", "%A = @WINEXISTS(No such window)\n", desktop},
        {"the clipboard", "%A = @CLIPBRD()\n", desktop},
        {"a registry read", "%A = @REGREAD(CUR,Software\\Nothing)\n", {"libsqlite3.so"}},
        {"a copy that expands",
         "COPY $DIR/packed.tx_, $DIR/plain.txt\nINFO @OK()\n",
         {"libmspack.so"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string loaded = LoadedBy(c.script);
        // The loader's report names at least the C library, or it was not read at all.
        ASSERT_NE(loaded.find("libc.so"), std::string::npos) << loaded;
        for (const std::string& lib : kLazyLibraries) {
            const bool needed = std::find(c.loaded.begin(), c.loaded.end(), lib) != c.loaded.end();
            EXPECT_EQ(loaded.find(lib) != std::string::npos, needed) << lib << " in\n" << loaded;
        }
    }
}

}  // namespace
