#include "platform/linux/posix_event_loop.h"

#include "platform/emergency_exit.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace brenvik::platform {
namespace {

// Signals that can be watched: one bit each in the pending mask.
constexpr int kMaxSignal = 64;

// State the signal handler reaches. Only lock-free atomics are touched inside the handler.
std::atomic<std::uint64_t> g_pending{0};  // signals that arrived and were not yet handled
std::atomic<int> g_wakeFd{-1};            // write end of the owner's pipe
std::atomic<int> g_arrivals{0};           // watched signals that arrived since watching began
std::atomic<int> g_repeatExitStatus{-1};  // >= 0: a repeated signal ends the process
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

// The loop that watches signals, and the dispositions it replaced.
PosixEventLoop* g_owner = nullptr;
struct sigaction g_oldActions[kMaxSignal];
bool g_saved[kMaxSignal] = {};

void OnSignal(int signo) {
    const int savedErrno = errno;
    const int exitStatus = g_repeatExitStatus.load();
    if (g_arrivals.fetch_add(1) > 0 && exitStatus >= 0) {
        RunEmergencyHooks();
        _exit(exitStatus);
    }
    g_pending.fetch_or(std::uint64_t{1} << signo);
    const int fd = g_wakeFd.load();
    if (fd >= 0) {
        const char byte = 0;
        const ssize_t written = write(fd, &byte, 1);  // a full pipe already wakes the loop
        (void)written;
    }
    errno = savedErrno;
}

}  // namespace

void PosixTimer::arm(int intervalMs) {
    interval_ = intervalMs > 0 ? intervalMs : 0;
    enabled_ = true;
    due_ = Clock::now() + std::chrono::milliseconds(interval_);
}

std::optional<PosixTimer::Clock::duration> PosixTimer::timeUntilDue() const {
    if (!enabled_) return std::nullopt;
    const Clock::time_point now = Clock::now();
    return due_ > now ? due_ - now : Clock::duration::zero();
}

bool PosixTimer::fireIfDue() {
    if (!enabled_) return false;
    const Clock::time_point now = Clock::now();
    if (now < due_) return false;
    // Ticks that fell due while the previous handler ran are not made up for.
    due_ = now + std::chrono::milliseconds(interval_);
    // A copy, so that the handler may replace itself.
    const std::function<void()> handler = handler_;
    if (handler) handler();
    return true;
}

PosixEventLoop::PosixEventLoop() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "event loop pipe");
    }
    pipeRead_ = fds[0];
    pipeWrite_ = fds[1];
}

PosixEventLoop::~PosixEventLoop() {
    if (g_owner == this) {
        for (const Watched& w : watched_) {
            if (g_saved[w.signo]) sigaction(w.signo, &g_oldActions[w.signo], nullptr);
            g_saved[w.signo] = false;
        }
        g_wakeFd.store(-1);
        g_pending.store(0);
        g_arrivals.store(0);
        g_repeatExitStatus.store(-1);
        g_owner = nullptr;
    }
    close(pipeRead_);
    close(pipeWrite_);
}

void PosixEventLoop::watchSignal(int signo, std::function<void()> handler) {
    if (signo <= 0 || signo >= kMaxSignal) throw std::invalid_argument("signal out of range");
    if (g_owner != nullptr && g_owner != this) {
        throw std::logic_error("another event loop watches signals");
    }
    g_owner = this;
    g_wakeFd.store(pipeWrite_);
    for (Watched& w : watched_) {
        if (w.signo == signo) {
            w.handler = std::move(handler);
            return;
        }
    }
    watched_.push_back({signo, std::move(handler)});
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking call returns, and the stop takes effect
    if (sigaction(signo, &action, &g_oldActions[signo]) != 0) {
        watched_.pop_back();
        throw std::system_error(errno, std::generic_category(), "sigaction");
    }
    g_saved[signo] = true;
}

void PosixEventLoop::exitOnRepeatedSignal(int status) {
    g_repeatExitStatus.store(status);
}

void PosixEventLoop::run() {
    while (!quit_) {
        timer_.fireIfDue();
        if (quit_) break;
        dispatchSignals();
        if (quit_) break;

        if (windowPump_) runWindowPump();
        if (quit_) break;
        timespec timeout{};
        timespec* wait = nullptr;  // none: sleep until a signal arrives
        std::optional<PosixTimer::Clock::duration> left = timer_.timeUntilDue();
        if (windowPump_ && (!left || *left > windowPollMs_)) left = windowPollMs_;
        if (left) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*left).count();
            timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
            wait = &timeout;
        }
        serveReadables(wait);
    }
    quit_ = false;
}

void PosixEventLoop::Readables::watch(int fd, std::function<void()> ready) {
    for (Entry& e : entries) {
        if (e.fd == fd) {
            e.ready = std::move(ready);
            return;
        }
    }
    entries.push_back({fd, std::move(ready)});
}

void PosixEventLoop::Readables::unwatch(int fd) {
    std::erase_if(entries, [fd](const Entry& e) { return e.fd == fd; });
}

void PosixEventLoop::serveReadables(const timespec* wait) {
    std::vector<pollfd> fds;
    fds.reserve(readables_.entries.size() + 1);
    fds.push_back({pipeRead_, POLLIN, 0});
    for (const Readables::Entry& e : readables_.entries)
        fds.push_back({e.fd, POLLIN, 0});
    if (ppoll(fds.data(), fds.size(), wait, nullptr) <= 0) return;
    if ((fds[0].revents & POLLIN) != 0) drainPipe();
    for (std::size_t i = 1; i < fds.size(); ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        // Looked up again: an earlier handler may have stopped watching this one.
        for (const Readables::Entry& e : readables_.entries) {
            if (e.fd != fds[i].fd) continue;
            const std::function<void()> ready = e.ready;
            if (ready) ready();
            break;
        }
    }
}

bool PosixEventLoop::dispatchSignals() {
    if (g_owner != this || g_pending.load(std::memory_order_relaxed) == 0) return false;
    // Drained before the mask is taken: a signal that comes in between leaves its byte, which
    // only wakes the loop once more.
    drainPipe();
    const std::uint64_t arrived = g_pending.exchange(0);
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        const int signo = watched_[i].signo;
        if ((arrived & (std::uint64_t{1} << signo)) == 0) continue;
        const std::function<void()> handler = watched_[i].handler;
        if (handler) handler();
    }
    return arrived != 0;
}

void PosixEventLoop::drainPipe() {
    char buf[64];
    while (read(pipeRead_, buf, sizeof buf) > 0) {
    }
}

void PosixEventLoop::addWindowPump(std::function<void()> pump, int pollMs) {
    windowPump_ = std::move(pump);
    windowPollMs_ = std::chrono::milliseconds(pollMs > 0 ? pollMs : 1);
}

bool PosixEventLoop::windowPumpDue() const {
    return std::chrono::steady_clock::now() - windowPumpRan_ >= windowPollMs_;
}

void PosixEventLoop::runWindowPump() {
    windowPumpRan_ = std::chrono::steady_clock::now();
    // A copy, so that the pump may replace itself.
    const std::function<void()> pump = windowPump_;
    pump();
}

void PosixEventLoop::Pump::processPending() {
    // The run loop calls this before every line: with nothing pending it reads one flag (and
    // the clock only while the timer is enabled, which it is not during a pass, or once a
    // window pump is there).
    if (g_pending.load(std::memory_order_relaxed) != 0) loop_.dispatchSignals();
    if (loop_.timer_.enabled()) loop_.timer_.fireIfDue();
    if (loop_.windowPump_ && loop_.windowPumpDue()) loop_.runWindowPump();
    // The watched descriptors at most once per tick of the coarse clock (a few milliseconds),
    // which is read without a system call.
    if (!loop_.readables_.entries.empty()) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        timespec& last = loop_.readables_.lastLook;
        if (now.tv_sec != last.tv_sec || now.tv_nsec != last.tv_nsec) {
            last = now;
            const timespec none{};
            loop_.serveReadables(&none);
        }
    }
}

}  // namespace brenvik::platform
