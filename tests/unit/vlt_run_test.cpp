// vlt as a real process: waits in real time, Ctrl+C (SIGINT) and SIGTERM as Stop, exit statuses
// and the error report on standard error. Every wait for the child is bounded; a child that does
// not finish in time is killed and the test fails.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/files.h"

#ifndef VLT_PATH
#error "VLT_PATH must name the vlt binary"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Far more than any of these scripts needs; reaching it means vlt hangs.
constexpr auto kTimeLimit = std::chrono::seconds(10);

struct Outcome {
    bool finished = false;  // false: killed after the time limit
    bool exited = false;    // ended by exit rather than by a signal
    int status = -1;
    std::string out;
    std::string err;
};

class VltProcess {
  public:
    // Standard input is /dev/null, or with openInput a pipe that stays open with nothing in it:
    // a question on the terminal then waits for an answer that does not come.
    explicit VltProcess(const std::string& scriptPath, bool openInput = false) {
        int outPipe[2];
        int errPipe[2];
        if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return;
        int inPipe[2] = {-1, -1};
        if (openInput && pipe2(inPipe, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const int devNull = open("/dev/null", O_RDONLY);
            dup2(openInput ? inPipe[0] : devNull, STDIN_FILENO);
            dup2(outPipe[1], STDOUT_FILENO);
            dup2(errPipe[1], STDERR_FILENO);
            execl(VLT_PATH, "vlt", scriptPath.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(outPipe[1]);
        close(errPipe[1]);
        if (openInput) {
            close(inPipe[0]);
            inFd_ = inPipe[1];
        }
        outFd_ = outPipe[0];
        errFd_ = errPipe[0];
        fcntl(outFd_, F_SETFL, O_NONBLOCK);
        fcntl(errFd_, F_SETFL, O_NONBLOCK);
    }
    ~VltProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (outFd_ >= 0) close(outFd_);
        if (errFd_ >= 0) close(errFd_);
        if (inFd_ >= 0) close(inFd_);
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Reads standard output until it holds text; false when the time limit passes first.
    bool waitForOutput(const std::string& text) {
        const auto deadline = Clock::now() + kTimeLimit;
        while (out_.find(text) == std::string::npos) {
            if (Clock::now() >= deadline) return false;
            pollfd fd{outFd_, POLLIN, 0};
            poll(&fd, 1, 50);
            drain();
        }
        return true;
    }

    // Waits until the process sleeps (state S in /proc): after its last output a waiting script
    // has nothing to do but block in the event loop. False when the time limit passes first.
    bool waitUntilAsleep() const {
        const auto deadline = Clock::now() + kTimeLimit;
        const std::string statPath = "/proc/" + std::to_string(pid_) + "/stat";
        while (Clock::now() < deadline) {
            std::ifstream stat(statPath);
            std::string line;
            std::getline(stat, line);
            // The state follows the command name, which is enclosed in parentheses.
            const std::size_t close = line.rfind(')');
            if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S') {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Waits for the end of the process, killing it at the time limit.
    Outcome finish() {
        Outcome o;
        const auto deadline = Clock::now() + kTimeLimit;
        int status = 0;
        while (true) {
            drain();
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                o.finished = true;
                break;
            }
            if (Clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        reaped_ = true;
        drain();
        o.exited = WIFEXITED(status);
        o.status = o.exited ? WEXITSTATUS(status) : -1;
        o.out = out_;
        o.err = err_;
        return o;
    }

  private:
    void drain() {
        ReadAll(outFd_, out_);
        ReadAll(errFd_, err_);
    }
    static void ReadAll(int fd, std::string& into) {
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0)
            into.append(buf, static_cast<std::size_t>(n));
    }

    pid_t pid_ = -1;
    int inFd_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    bool reaped_ = false;
    std::string out_;
    std::string err_;
};

class VltRunTest : public ::testing::Test {
  protected:
    std::string WriteScript(const std::string& text) { return dir_.write("script.vlt", text); }

    brenvik::testing::TempDir dir_{"vlt_run"};
};

TEST_F(VltRunTest, WaitThenInfoEndsNormally) {
    const std::string path = WriteScript("WAIT 1\r\nINFO done\r\n");
    VltProcess vlt(path);
    ASSERT_TRUE(vlt.started());
    const Outcome o = vlt.finish();
    ASSERT_TRUE(o.finished) << "vlt did not end";
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "done\n");
    EXPECT_EQ(o.err, "");
}

TEST_F(VltRunTest, ErrorIsReportedWithFileAndLineAndEndsWithItsCode) {
    const std::string path = WriteScript("INFO a\n  BOGUS x  \nINFO b\n");
    VltProcess vlt(path);
    ASSERT_TRUE(vlt.started());
    const Outcome o = vlt.finish();
    ASSERT_TRUE(o.finished) << "vlt did not end";
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "a\n");
    EXPECT_EQ(o.err, path + ":2: Invalid Command\nBOGUS x\n");
}

TEST_F(VltRunTest, SignalStopsAWaitingOrBusyScript) {
    struct Case {
        const char* name;
        const char* script;
        bool waits;  // the script suspends: signal it once it sleeps
        int signo;
        std::string out;
        std::string errAfterPath;  // standard error after the script's path
    };
    const Case cases[] = {
        // Stop lets the line after the WAIT run, then reports the one after that.
        {"SIGINT in WAIT EVENT", "INFO ready\nWAIT EVENT\nINFO after\nINFO never\n", true, SIGINT,
         "ready\nafter\n", ":4: Stopped by user\nINFO never\n"},
        {"SIGINT in a busy loop", "INFO ready\nREPEAT\nUNTIL\n", false, SIGINT, "ready\n",
         ":3: Stopped by user\nUNTIL\n"},
        // Standard input is not a terminal here, so SIGTERM stops as well.
        {"SIGTERM in a busy loop", "INFO ready\nREPEAT\nUNTIL\n", false, SIGTERM, "ready\n",
         ":3: Stopped by user\nUNTIL\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteScript(c.script);
        VltProcess vlt(path);
        ASSERT_TRUE(vlt.started());
        ASSERT_TRUE(vlt.waitForOutput("ready\n")) << "the script did not start";
        if (c.waits) {
            ASSERT_TRUE(vlt.waitUntilAsleep()) << "the script did not suspend";
        }
        kill(vlt.pid(), c.signo);
        const Outcome o = vlt.finish();
        ASSERT_TRUE(o.finished) << "vlt did not end after the signal";
        EXPECT_TRUE(o.exited) << "vlt was ended by the signal itself";
        EXPECT_EQ(o.status, 254);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, path + c.errAfterPath);
    }
}

// One Ctrl+C stops a script that waits for an answer on the terminal: the question is answered
// as at the end of input (Cancel, No), and as after any Stop the line that was about to run
// still runs before the run stops.
TEST_F(VltRunTest, OneSignalStopsAQuestionOnTheTerminal) {
    const char* const questions[] = {"%A = @INPUT(Name)", "%A = @ASK(Go on?)", "%A = @QUERY(Name)"};
    for (const char* question : questions) {
        SCOPED_TRACE(question);
        const std::string path =
            WriteScript(std::string("INFO ready\n") + question + "\nINFO got %A\nINFO never\n");
        VltProcess vlt(path, true);
        ASSERT_TRUE(vlt.started());
        ASSERT_TRUE(vlt.waitForOutput("ready\n")) << "the script did not start";
        ASSERT_TRUE(vlt.waitUntilAsleep()) << "the script did not wait for the answer";
        kill(vlt.pid(), SIGINT);
        const Outcome o = vlt.finish();
        ASSERT_TRUE(o.finished) << "vlt did not end after one signal";
        EXPECT_TRUE(o.exited) << "vlt was ended by the signal itself";
        EXPECT_EQ(o.status, 254);
        EXPECT_EQ(o.out, "ready\ngot\n");
        EXPECT_NE(o.err.find(path + ":4: Stopped by user\nINFO never\n"), std::string::npos)
            << o.err;
    }
}

}  // namespace
