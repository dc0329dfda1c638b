// vlt as a real process: waits in real time, Ctrl+C (SIGINT) and SIGTERM as Stop, exit statuses
// and the error report on standard error. Every wait for the child is bounded; a child that does
// not finish in time is killed and the test fails.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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
    explicit VltProcess(const std::string& scriptPath, bool openInput = false)
        : VltProcess(std::vector<std::string>{scriptPath}, openInput) {}
    // vlt with these arguments.
    explicit VltProcess(const std::vector<std::string>& args, bool openInput = false) {
        std::vector<char*> argv{const_cast<char*>("vlt")};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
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
            execv(VLT_PATH, argv.data());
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
    EXPECT_EQ(
        o.err,
        path + ":2: Invalid Command\nBOGUS x\n^\nhint: unknown command BOGUS (help: cmdref)\n");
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

// A FIFO or a device is not read as a file: COPY, LOADFILE and @INIREAD fail at once through
// @OK (or give the empty text) and the run goes on.
TEST_F(VltRunTest, FilesThatAreNotRegularFailAtOnce) {
    const std::string fifo = dir_.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string copy = dir_.file("copy");
    const std::string path = WriteScript(
        "COPY " + fifo + ", " + copy + "\nINFO [@OK()]\n" +
        "LIST 1, CREATE\nLIST 1, ADD, kept\nLIST 1, LOADFILE, " + fifo +
        "\nINFO [@OK()] @COUNT(1)\n" + "LIST 1, LOADFILE, /dev/zero\nINFO [@OK()] @COUNT(1)\n" +
        "INIFILE OPEN, " + fifo + "\nINFO [@INIREAD(S, k)]\nINIFILE WRITE, S, k, v\nINFO end\n");
    VltProcess vlt(path);
    ASSERT_TRUE(vlt.started());
    const Outcome o = vlt.finish();
    std::remove(fifo.c_str());
    ASSERT_TRUE(o.finished) << "vlt blocked on the FIFO or read /dev/zero without end";
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "[]\n[] 1\n[] 1\n[]\nend\n");
    EXPECT_EQ(o.err, path + ":11: INIFILE WRITE to " + fifo +
                         " not done: the file cannot be read or written\n");
    EXPECT_EQ(access(copy.c_str(), F_OK), -1);
}

// A script is a regular file of at most 16 MiB: a device, a FIFO that nobody writes, a directory
// or a larger file are refused at once with status 66 and the reason, by a run and by --check.
TEST_F(VltRunTest, AScriptThatIsNoRegularFileOrTooLargeIsRefusedAtOnce) {
    const std::string fifo = dir_.file("pipe.vlt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = dir_.file("large.vlt");
    {
        std::ofstream out(large);
        out << "INFO first\n";
    }
    std::filesystem::resize_file(large, (std::size_t{16} << 20) + 1);  // sparse
    const std::string limit = dir_.write("limit.vlt", "INFO fits\n");
    std::filesystem::resize_file(limit, std::size_t{16} << 20);
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
        {dir_.path(), "Is a directory"},
        {large, "larger than 16 MiB, the most a script may have"},
    };
    for (const auto& c : cases) {
        for (const bool check : {false, true}) {
            SCOPED_TRACE(c.path + (check ? " (--check)" : ""));
            VltProcess vlt(check ? std::vector<std::string>{"--check", c.path}
                                 : std::vector<std::string>{c.path});
            ASSERT_TRUE(vlt.started());
            const Outcome o = vlt.finish();
            ASSERT_TRUE(o.finished) << "vlt read without end or waited for a writer";
            EXPECT_EQ(o.status, 66);
            EXPECT_EQ(o.err, "vlt: cannot read script '" + c.path + "': " + c.why + "\n");
            EXPECT_EQ(o.out, "");
        }
    }
    // A script of exactly 16 MiB runs (its padding is NUL bytes on one line after the first).
    VltProcess vlt(std::vector<std::string>{"--check", limit});
    ASSERT_TRUE(vlt.started());
    const Outcome o = vlt.finish();
    ASSERT_TRUE(o.finished);
    EXPECT_NE(o.status, 66) << o.err;
    std::remove(fifo.c_str());
}

// A Latin-1 "caf\xe9" beside a UTF-8 "café": FILELIST lists both, apart, and each name copies
// its own file, also when the name went through other texts of the language first.
TEST_F(VltRunTest, NamesThatAreNotUtf8NameTheirOwnFiles) {
    const std::string dir = dir_.file("names");
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    {
        std::ofstream(dir + "/caf\xe9", std::ios::binary) << "latin-1";
        std::ofstream(dir + "/caf\xc3\xa9", std::ios::binary) << "utf-8";
    }
    const std::string path =
        WriteScript("CHD " + dir +
                    "\nLIST 1, CREATE, SORTED\nLIST 1, FILELIST, caf*\nINFO @COUNT(1)\n"
                    "%A = @NEXT(1)\n%B = @NEXT(1)\nINFO [@EQUAL(%A,%B)]\n"
                    "COPY %A, a.copy\nCOPY @SUBSTR(%B,0,@LEN(%B)), b.copy\nINFO [@OK()]\n"
                    "INFO [@FILE(%A,)] [@LEN(%A)] [@LEN(%B)]\n");
    VltProcess vlt(path);
    ASSERT_TRUE(vlt.started());
    const Outcome o = vlt.finish();
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.status, 0) << o.err;
    // The sorted list has the UTF-8 name (U+00E9) first; the Latin-1 one goes out as its byte.
    EXPECT_EQ(o.out, "2\n[]\n[1]\n[caf\xc3\xa9] [4] [4]\n");
    const std::string a = brenvik::testing::ReadFile(dir + "/a.copy");
    const std::string b = brenvik::testing::ReadFile(dir + "/b.copy");
    EXPECT_EQ(a, "utf-8");
    EXPECT_EQ(b, "latin-1");
}

// One Ctrl+C ends a long COPY between two of its blocks: vlt stops at once, and neither the
// destination nor a temporary file is left.
TEST_F(VltRunTest, ASignalEndsALongCopy) {
    const std::string big = dir_.file("big");
    { std::ofstream(big, std::ios::binary) << ""; }
    // Sparse: 64 GB that take no room and read at the speed of memory.
    ASSERT_EQ(truncate(big.c_str(), 64LL << 30), 0);
    const std::string copy = dir_.file("copy");
    const std::string path =
        WriteScript("INFO ready\nCOPY " + big + ", " + copy + "\nINFO never\n");
    VltProcess vlt(path);
    ASSERT_TRUE(vlt.started());
    ASSERT_TRUE(vlt.waitForOutput("ready\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto signalled = Clock::now();
    kill(vlt.pid(), SIGINT);
    const Outcome o = vlt.finish();
    const auto took = Clock::now() - signalled;
    std::remove(big.c_str());
    ASSERT_TRUE(o.finished) << "the copy did not stop";
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(o.status, 254);
    EXPECT_EQ(o.out, "ready\n");
    // The stop is reported, as always, for the line that would have run next.
    EXPECT_EQ(o.err, path + ":3: Stopped by user\nINFO never\n");
    // Only the script is left.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
        EXPECT_EQ(e.path().filename(), "script.vlt");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// vlt killed with SIGKILL in the middle of a long COPY leaves no temporary file behind: it has no
// name until the copy is complete.
TEST_F(VltRunTest, ACopyKilledMidwayLeavesNothingBehind) {
    const std::string big = dir_.file("big");
    { std::ofstream(big, std::ios::binary) << ""; }
    ASSERT_EQ(truncate(big.c_str(), 64LL << 30), 0);
    const std::string path =
        WriteScript("INFO ready\nCOPY " + big + ", " + dir_.file("copy") + "\n");
    VltProcess vlt(path);
    ASSERT_TRUE(vlt.started());
    ASSERT_TRUE(vlt.waitForOutput("ready\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(vlt.pid(), SIGKILL);
    vlt.finish();
    std::remove(big.c_str());
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
        EXPECT_EQ(e.path().filename(), "script.vlt");
    }
}

// INIFILE reports no outcome to the script; vlt says on standard error when a write was not
// done, with the line, and the run goes on.
TEST_F(VltRunTest, ARefusedIniWriteIsToldOnStandardError) {
    const std::string ini = dir_.file("users.ini");
    const std::string path =
        WriteScript("INIFILE OPEN, " + ini +
                    "\nINIFILE WRITE, Users, Name, bob@CHR(10)[Drives]\n"
                    "INIFILE WRITE, Users, Name, ann\nINFO @INIREAD(Users, Name)\n");
    VltProcess vlt(path);
    ASSERT_TRUE(vlt.started());
    const Outcome o = vlt.finish();
    std::remove(ini.c_str());
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "ann\n");
    EXPECT_EQ(o.err,
              path + ":2: INIFILE WRITE to " + ini + " not done: the value holds a line break\n");
}

}  // namespace
