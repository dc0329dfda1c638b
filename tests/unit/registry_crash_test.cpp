// The key store survives the end of a process at any moment: vlt runs a burst of REGISTRY WRITE
// lines, each followed by INFO with its number, and is killed with SIGKILL in the middle. Every
// write whose INFO line came out had returned, so it must be in the store afterwards, and the
// store must open and pass SQLite's check.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/key_store.h"
#include "platform/sqlite/sqlite_key_store.h"
#include "tests/support/files.h"

namespace brenvik::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBurst =
    "%N = 0\n"
    "REPEAT\n"
    "%N = @SUCC(%N)\n"
    "REGISTRY WRITE, CUR, Burst\\%2\\Key%N, , value %N of %2\n"
    "INFO %N\n"
    "UNTIL @GREATER(%N, 1000000)\n";

// Runs the burst in vlt with the settings in config, kills it once `after` writes have returned
// and gives the number of the last write reported.
int KillBurst(const std::string& config, const std::string& script, const std::string& round,
              int after) {
    std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config};
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string_view(*e).substr(0, 16) != "XDG_CONFIG_HOME=") env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(VLT_PATH), const_cast<char*>(script.c_str()),
                               const_cast<char*>(round.c_str()), nullptr};
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::execve(VLT_PATH, argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string got;
    int last = 0;
    bool killed = false;
    char buf[4096];
    while (true) {
        pollfd p{out[0], POLLIN, 0};
        // A bound on a stuck run, not a measure: the burst reports far faster than this.
        if (::poll(&p, 1, 60000) <= 0) break;
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
        std::size_t nl;
        while ((nl = got.find('\n')) != std::string::npos) {
            last = std::atoi(got.substr(0, nl).c_str());
            got.erase(0, nl + 1);
        }
        if (!killed && last >= after) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    return last;
}

TEST(RegistryCrash, EveryWriteThatReturnedSurvivesKill9) {
    const testing::TempDir tmp("brenvik-crash");
    const std::string& dir = tmp.path();
    const std::string script = dir + "/burst.vlt";
    std::ofstream(script) << kBurst;
    const std::string config = dir + "/config";

    struct Round {
        std::string name;
        int killAfter;
    };
    const std::vector<Round> rounds = {{"first", 20}, {"second", 150}, {"third", 60}};
    for (const Round& r : rounds) {
        const int last = KillBurst(config, script, r.name, r.killAfter);
        ASSERT_GE(last, r.killAfter) << r.name;
        SqliteKeyStore store(config + "/brenvik");
        ASSERT_TRUE(store.check()) << r.name;
        for (int n = 1; n <= last; ++n) {
            std::string value;
            const std::string key = "Burst\\" + r.name + "\\Key" + std::to_string(n);
            ASSERT_TRUE(store.readValue(kCurrentUser, key, value)) << key;
            EXPECT_EQ(value, "value " + std::to_string(n) + " of " + r.name);
        }
        // At most the one write that was under way when the process died may be there beyond.
        std::vector<std::string> names;
        ASSERT_TRUE(store.subKeys(kCurrentUser, "Burst\\" + r.name, names));
        EXPECT_GE(static_cast<int>(names.size()), last);
        EXPECT_LE(static_cast<int>(names.size()), last + 1);
    }
}

}  // namespace
}  // namespace brenvik::platform
