#include "platform/linux/posix_program_launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/linux/signals_blocked.h"

extern char** environ;

namespace brenvik::platform {
namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool Exists(const std::string& path, bool& regular) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    regular = S_ISREG(st.st_mode);
    return true;
}

// The first executable file called name in the directories of searchPath, or "".
std::string FindOnPath(const std::string& name, const std::string& searchPath) {
    std::size_t i = 0;
    while (i <= searchPath.size()) {
        std::size_t j = searchPath.find(':', i);
        if (j == std::string::npos) j = searchPath.size();
        const std::string dir = searchPath.substr(i, j - i);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        i = j + 1;
    }
    return {};
}

// A file name an option parser cannot take for an option.
std::string NotAnOption(const std::string& file) {
    return !file.empty() && file[0] == '-' ? "./" + file : file;
}

LaunchPlan Handler(const char* tool, const std::string& target, const std::string& searchPath) {
    LaunchPlan plan;
    plan.program = FindOnPath(tool, searchPath);
    if (plan.program.empty()) {
        plan.error = LaunchError::kNoHandler;
        return plan;
    }
    plan.argv = {tool, NotAnOption(target)};
    return plan;
}

LaunchPlan Direct(const std::string& program, const std::vector<std::string>& words) {
    LaunchPlan plan;
    plan.program = program;
    plan.argv.push_back(program);
    plan.argv.insert(plan.argv.end(), words.begin(), words.end());
    return plan;
}

LaunchPlan Failure(LaunchError error) {
    LaunchPlan plan;
    plan.error = error;
    return plan;
}

// The environment of a started program: this program's own, with Qt's accessibility turned on,
// so that the controls of a Qt program that a script starts can be found in the accessibility
// tree (GTK programs publish theirs anyway). A value the user set is kept.
class ChildEnvironment {
  public:
    ChildEnvironment() {
        for (char** p = environ; *p != nullptr; ++p) {
            if (std::strncmp(*p, kQtAccessibility, sizeof kQtAccessibility - 1) == 0) {
                has_ = true;
            }
            entries_.push_back(*p);
        }
        if (!has_) entries_.push_back(const_cast<char*>(kQtAccessibilityOn));
        entries_.push_back(nullptr);
    }
    char** get() { return entries_.data(); }

  private:
    static constexpr char kQtAccessibility[] = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=";
    static constexpr char kQtAccessibilityOn[] = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1";
    bool has_ = false;
    std::vector<char*> entries_;
};

LaunchError ErrorOfSpawn(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return LaunchError::kNotFound;
        case EACCES:
        case EPERM:
        case ENOEXEC:
            return LaunchError::kNotPermitted;
        default:
            return LaunchError::kStartFailed;
    }
}

// Whether the descriptor is a pipe or a socket (or not open at all): what a started program must
// not inherit, since it would hold the reader's end open after vlt has ended.
bool IsPipeOrClosed(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return true;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

}  // namespace

// The processes started and not yet reaped, by handle.
struct PosixProgramLauncher::Table {
    // The first handle; the numbers up to 32 are the error numbers of a failed start.
    static constexpr std::uint32_t kFirstHandle = 33;

    struct Child {
        pid_t pid;
        bool reaper;  // a thread waits for it; otherwise isRunning reaps it
    };
    std::mutex mutex;
    std::map<std::uint32_t, Child> running;
    std::uint32_t next = kFirstHandle;

    std::uint32_t add(pid_t pid) {
        std::lock_guard lock(mutex);
        const auto advance = [this] {
            next = next == std::numeric_limits<std::uint32_t>::max() ? kFirstHandle : next + 1;
        };
        // A handle still in the table after the numbers have gone round once is skipped.
        while (running.count(next) != 0)
            advance();
        const std::uint32_t handle = next;
        advance();
        running[handle] = Child{pid, true};
        return handle;
    }

    // Reaps the process if it has ended (waiting for it when wait), and then forgets it.
    static void Reap(const std::shared_ptr<Table>& table, std::uint32_t handle, pid_t pid,
                     bool wait) {
        int status = 0;
        pid_t result;
        do {
            result = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (result < 0 && errno == EINTR);
        if (result == 0) return;  // still running
        std::lock_guard lock(table->mutex);
        table->running.erase(handle);
    }
};

PosixProgramLauncher::PosixProgramLauncher() : table_(std::make_shared<Table>()) {}

PosixProgramLauncher::~PosixProgramLauncher() = default;

LaunchPlan PlanLaunch(LaunchOperation operation, const std::string& file,
                      const std::vector<std::string>& words, const std::string& searchPath) {
    if (file.empty()) return Failure(LaunchError::kNotFound);
    bool regular = false;
    if (operation == LaunchOperation::kPrint) {
        if (!Exists(file, regular)) return Failure(LaunchError::kNotFound);
        if (!regular) return Failure(LaunchError::kNotPermitted);
        return Handler("lp", file, searchPath);
    }
    if (LooksLikeUrl(file)) return Handler("xdg-open", file, searchPath);
    if (file.find('/') == std::string::npos) {
        const std::string program = FindOnPath(file, searchPath);
        if (!program.empty()) return Direct(program, words);
        if (!Exists(file, regular)) return Failure(LaunchError::kNotFound);
        if (regular && IsExecutableFile(file)) return Direct("./" + file, words);
        return Handler("xdg-open", "./" + file, searchPath);
    }
    if (!Exists(file, regular)) return Failure(LaunchError::kNotFound);
    if (regular && IsExecutableFile(file)) return Direct(file, words);
    return Handler("xdg-open", file, searchPath);
}

LaunchResult PosixProgramLauncher::start(LaunchOperation operation, const std::string& file,
                                         const std::vector<std::string>& words, ShowCommand show) {
    const char* path = std::getenv("PATH");
    const LaunchPlan plan =
        PlanLaunch(operation, file, words, path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    if (plan.error != LaunchError::kNone) return {false, 0, 0, plan.error};

    std::vector<char*> argv;
    argv.reserve(plan.argv.size() + 1);
    for (const std::string& a : plan.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (IsPipeOrClosed(fd)) {
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
        }
    }
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t pid = 0;
    ChildEnvironment environment;
    const int error =
        posix_spawn(&pid, plan.program.c_str(), &actions, &attr, argv.data(), environment.get());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return {false, 0, 0, ErrorOfSpawn(error)};

    const std::uint32_t handle = table_->add(pid);
    try {
        const SignalsBlocked blocked;
        std::thread([table = table_, handle, pid] {
            Table::Reap(table, handle, pid, true);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: isRunning reaps it when asked, the end of the program otherwise.
        std::lock_guard lock(table_->mutex);
        if (auto it = table_->running.find(handle); it != table_->running.end()) {
            it->second.reaper = false;
        }
    }
    const auto processId = static_cast<std::uint32_t>(pid);
    reportStarted(processId, show);
    return {true, handle, processId, LaunchError::kNone};
}

bool PosixProgramLauncher::isRunning(std::uint32_t handle) {
    pid_t pid = 0;
    {
        std::lock_guard lock(table_->mutex);
        const auto it = table_->running.find(handle);
        if (it == table_->running.end()) return false;
        if (it->second.reaper) return true;
        pid = it->second.pid;
    }
    // Nobody else reaps it, so the pid is still this process's and cannot name another.
    Table::Reap(table_, handle, pid, false);
    std::lock_guard lock(table_->mutex);
    return table_->running.count(handle) != 0;
}

}  // namespace brenvik::platform
