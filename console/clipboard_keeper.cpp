#include "console/clipboard_keeper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>

#include "console/desktop_drivers.h"
#include "platform/linux/fd_io.h"

extern char** environ;

namespace brenvik::console {
namespace {

// How long vlt waits at its end for the keeper to hold the clipboard.
constexpr int kKeeperReadyMs = 3000;

void CloseBoth(int fds[2]) {
    for (int i = 0; i < 2; ++i) {
        if (fds[i] >= 0) close(fds[i]);
        fds[i] = -1;
    }
}

}  // namespace

void StartClipboardKeeper(const std::string& text) {
    int in[2] = {-1, -1};
    int ready[2] = {-1, -1};
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(ready, O_CLOEXEC) != 0) {
        CloseBoth(in);
        CloseBoth(ready);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A session of its own: no terminal's signals reach it, and nothing waits for it.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char name[] = "vlt";
    char option[64];
    std::snprintf(option, sizeof option, "%s", kServeClipboardOption);
    char* argv[] = {name, option, nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(in[0]);
    close(ready[1]);
    in[0] = ready[1] = -1;
    if (failed == 0) {
        platform::WriteAll(in[1], text.data(), text.size());
        close(in[1]);
        in[1] = -1;
        // The keeper says so once it holds the clipboard; an end of the pipe means it failed.
        // One that is not ready in time is ended: later it might take the clipboard of another
        // display that has taken over the name of this one.
        pollfd p{ready[0], POLLIN, 0};
        char byte = 0;
        if (poll(&p, 1, kKeeperReadyMs) <= 0 || read(ready[0], &byte, 1) != 1) {
            kill(pid, SIGKILL);
        }
    }
    CloseBoth(in);
    CloseBoth(ready);
}

int ServeClipboard(std::FILE* in, std::FILE* out) {
    std::string text;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        text.append(buf, n);
    // Nothing of the program that started it is held: not its working directory, not a
    // descriptor beyond the pipe that says it is ready.
    [[maybe_unused]] const int changed = chdir("/");
    const int readyFd = fileno(out);
    close_range(3, ~0U, 0);
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (devNull >= 0) {
        dup2(devNull, 0);
        close(devNull);
    }
    return ServeSessionClipboard(text, readyFd);
}

}  // namespace brenvik::console
