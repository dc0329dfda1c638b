#include "platform/x11/x11_event_source.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>

#include "platform/x11/x11_display_loss.h"

namespace brenvik::platform::x11 {
namespace {

// Windows vanish at any moment; a request on one that has gone is no failure of the program.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

void IgnoreXErrors() {
    static std::once_flag once;
    std::call_once(once, [] {
        XInitThreads();
        XSetErrorHandler(IgnoreErrors);
    });
}

X11EventSource::X11EventSource(ReadableWatch& loop, std::function<void(XEvent&)> handle,
                               std::function<void()> done)
    : loop_(loop), handle_(std::move(handle)), done_(std::move(done)) {}

X11EventSource::~X11EventSource() {
    listen(false);
    if (wakeFd_ >= 0) close(wakeFd_);
    if (dpy_ != nullptr) CloseDisplay(dpy_);
}

Display* X11EventSource::display() {
    if (!tried_) {
        tried_ = true;
        IgnoreXErrors();
        dpy_ = OpenDisplay();
        if (dpy_ != nullptr) wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }
    if (dpy_ == nullptr || DisplayLost(dpy_)) return nullptr;
    return dpy_;
}

void X11EventSource::listen(bool on) {
    if (on == listening_) return;
    if (on) {
        if (display() == nullptr) return;
        // What came while nobody listened is old news.
        while (XPending(dpy_) > 0) {
            XEvent ev;
            XNextEvent(dpy_, &ev);
        }
        loop_.watch(ConnectionNumber(dpy_), [this] { ready(); });
        if (wakeFd_ >= 0) loop_.watch(wakeFd_, [this] { ready(); });
        listening_ = true;
        return;
    }
    listening_ = false;
    if (dpy_ == nullptr) return;
    loop_.unwatch(ConnectionNumber(dpy_));
    if (wakeFd_ >= 0) loop_.unwatch(wakeFd_);
}

void X11EventSource::afterRequests() {
    if (!listening_ || dpy_ == nullptr || wakeFd_ < 0) return;
    if (XEventsQueued(dpy_, QueuedAlready) == 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

void X11EventSource::ready() {
    if (wakeFd_ >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(wakeFd_, &count, sizeof count);
    }
    if (dpy_ == nullptr || DisplayLost(dpy_)) {
        // A lost display stays readable: it is no longer watched.
        listen(false);
        return;
    }
    bool any = false;
    while (listening_ && XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        any = true;
        handle_(ev);
    }
    if (any && listening_ && done_) done_();
}

}  // namespace brenvik::platform::x11
