/*
 * Carries a signal from handler context into ordinary code: OnSignal writes one byte to a
 * non-blocking pipe, the notifier sees it readable, and readPipe calls the stored handler from the
 * event loop. File-level atomics link the plain function OnSignal to the object that owns the
 * pipe.
 */
#include "ide/signal_stop.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/emergency_exit.h"

namespace brenvik::ide {
namespace {

constexpr int kWatched[] = {SIGTERM, SIGINT};

std::atomic<int> g_writeFd{-1};
std::atomic<int> g_arrivals{0};
struct sigaction g_old[2];

void OnSignal(int signo) {
    // Both signals share one count: SIGTERM after SIGINT is already the second, and 128 + 15 gives
    // status 143.
    if (g_arrivals.fetch_add(1) > 0) {
        platform::RunEmergencyHooks();
        _exit(128 + signo);
    }
    // The interrupted code may be about to read errno, which write can change.
    const int savedErrno = errno;
    const int fd = g_writeFd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signo);
        const ssize_t written = write(fd, &byte, 1);
        (void)written;
    }
    errno = savedErrno;
}

}  // namespace

SignalStop::SignalStop(std::function<void(int)> handler) : handler_(std::move(handler)) {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "veltra: cannot watch signals: %s\n", std::strerror(errno));
        return;
    }
    // Reset before OnSignal is installed, or a later object's first signal would count as a
    // second.
    g_arrivals = 0;
    g_writeFd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readPipe(); });
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocking call returns, and the stop takes effect
    for (int i = 0; i < 2; ++i)
        sigaction(kWatched[i], &sa, &g_old[i]);
}

SignalStop::~SignalStop() {
    if (pipe_[0] < 0) return;
    // Dispositions go back first, so later signals no longer reach OnSignal while the pipe is
    // closed.
    for (int i = 0; i < 2; ++i)
        sigaction(kWatched[i], &g_old[i], nullptr);
    g_writeFd = -1;
    delete notifier_;
    close(pipe_[0]);
    close(pipe_[1]);
}

void SignalStop::readPipe() {
    unsigned char bytes[16];
    ssize_t n;
    // Drains the pipe until read fails for lack of data; a blocking pipe would hang the event loop
    // here.
    while ((n = read(pipe_[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (handler_) handler_(bytes[i]);
        }
    }
}

}  // namespace brenvik::ide
