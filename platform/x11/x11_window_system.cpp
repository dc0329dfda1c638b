#include "platform/x11/x11_window_system.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/linux/signals_blocked.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_window_connection.h"

namespace brenvik::platform::x11 {
namespace {

// The watcher looks at the client list when the X server tells it of a change (the window
// manager lists a new client), when a program it watches ends, and when it is woken for a new
// program or the end; without a way to learn of a program's end (no pidfd), also this often.
constexpr int kWatchWithoutPidfdMs = 200;
// The longest the watcher sleeps before it looks again all the same.
constexpr int kWatchBoundMs = 10000;
// How long a lookup waits at most for the window manager to take over or let go of a window of
// this program's that was just shown or closed.
constexpr int kOwnSettleMs = 5000;
// How long a client may take to answer a ping before the keyboard goes by its clock instead.
constexpr int kPingWaitMs = 2000;

// The parent of a process and its start time (in clock ticks since boot); false when there is no
// such process, or it has ended and waits to be reaped.
bool ProcessOf(std::uint32_t pid, std::uint32_t& parent, unsigned long long& started) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses; the start time is
    // the 22nd field.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    rest >> state >> parent;
    if (state == "Z" || state == "X") return false;
    std::string skip;
    for (int field = 5; field < 22; ++field)
        rest >> skip;
    rest >> started;
    return !rest.fail();
}

// Whether pid is the process started at started, or one of its descendants.
bool IsProcessOrChild(std::uint32_t pid, std::uint32_t ancestor, unsigned long long started) {
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        std::uint32_t parent = 0;
        unsigned long long since = 0;
        if (!ProcessOf(pid, parent, since)) return false;
        // A process started before the program cannot be its descendant (nor the program, its
        // number used again).
        if (since < started) return false;
        if (pid == ancestor) return since == started;
        pid = parent;
    }
    return false;
}

// A descriptor that becomes readable when the process pid ends, or -1 where the system has no
// such thing.
int ProcessEndDescriptor(std::uint32_t pid) {
#ifdef SYS_pidfd_open
    const long fd = syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0);
    if (fd >= 0) {
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#else
    (void)pid;
#endif
    return -1;
}

}  // namespace

X11WindowSystem::X11WindowSystem(std::function<void(const std::string& why)> noDisplay)
    : noDisplay_(std::move(noDisplay)) {}

X11WindowSystem::~X11WindowSystem() {
    {
        std::lock_guard lock(pendingMutex_);
        stopping_ = true;
        if (wake_ >= 0) eventfd_write(wake_, 1);
    }
    if (watcher_.joinable()) watcher_.join();
    for (const PendingShow& p : pending_) {
        if (p.ended >= 0) ::close(p.ended);
    }
    if (wake_ >= 0) ::close(wake_);
    keyboard_.reset();
    x_.reset();
}

bool X11WindowSystem::connect() {
    if (tried_) return x_ != nullptr && !x_->lost();
    tried_ = true;
    std::string why;
    x_ = X11Connection::Open(why);
    if (!x_) {
        if (noDisplay_) noDisplay_(why);
        return false;
    }
    keyboard_ = std::make_unique<X11Keyboard>(x_->display());
    // The keys typed on a spare keycode have been read once the window they went to answers a
    // ping; the keyboard goes by its clock for a window that does not take pings.
    keyboard_->setReadCheck(
        [this] { return keyTarget_ != 0 && x_->ping(keyTarget_, kPingWaitMs); });
    return true;
}

const X11WindowSystem::OwnWindow* X11WindowSystem::own(WindowId w) const {
    for (const OwnWindow& o : own_) {
        if (o.id == w) return &o;
    }
    return nullptr;
}

bool X11WindowSystem::closed(WindowId w) const {
    for (const ClosedWindow& c : closed_) {
        if (c.id == w) return true;
    }
    return false;
}

void X11WindowSystem::settleOwnWindows() {
    std::erase_if(closed_, [&](const ClosedWindow& c) { return !x_->exists(c.id); });
    const bool manager = x_->hasWindowManager();
    const auto listed = [&](Window w) {
        const std::vector<Window> clients = x_->clients();
        return std::find(clients.begin(), clients.end(), w) != clients.end();
    };
    for (OwnWindow& o : own_) {
        if (o.settled) continue;
        o.settled = true;
        if (!manager) continue;
        if (o.shown) {
            x_->waitOn(
                o.id, [&] { return x_->managed(o.id) && listed(o.id); }, kOwnSettleMs);
        } else {
            x_->waitOn(
                o.id, [&] { return !listed(o.id) && !x_->viewable(o.id); }, kOwnSettleMs);
        }
    }
    for (ClosedWindow& c : closed_) {
        if (c.settled) continue;
        c.settled = true;
        x_->waitFor([&] { return !x_->exists(c.id) || (!listed(c.id) && !x_->viewable(c.id)); },
                    kOwnSettleMs);
    }
}

WindowId X11WindowSystem::findWindow(const std::function<bool(std::string_view title)>& matches) {
    if (!connect()) return 0;
    settleOwnWindows();
    // The program's own windows by the titles it gave them; those it closed not at all.
    const auto titleOf = [&](Window w) -> const std::string* {
        if (const OwnWindow* o = own(w)) return &o->title;
        if (closed(w)) return nullptr;
        return x_->title(w);
    };
    std::vector<Window> seen = x_->clients();
    for (Window w : seen) {
        const std::string* t = titleOf(w);
        if (t != nullptr && matches(*t)) return w;
    }
    // The windows hidden through this service, the latest first, unless the manager holds them
    // again.
    for (Window w : x_->hiddenWindows()) {
        if (std::find(seen.begin(), seen.end(), w) != seen.end()) continue;
        seen.push_back(w);
        const std::string* t = titleOf(w);
        if (t != nullptr && matches(*t)) return w;
    }
    // The own windows the manager does not list (not taken over yet, or no manager), the newest
    // first, then any other window of this process's that is not a client of the manager.
    for (auto it = own_.rbegin(); it != own_.rend(); ++it) {
        if (std::find(seen.begin(), seen.end(), it->id) != seen.end()) continue;
        seen.push_back(it->id);
        if (matches(it->title)) return it->id;
    }
    for (Window w : x_->ownWindows(seen)) {
        const std::string* t = titleOf(w);
        if (t != nullptr && matches(*t)) return w;
    }
    return 0;
}

bool X11WindowSystem::isIconic(WindowId w) {
    return connect() && x_->iconic(w);
}

void X11WindowSystem::raise(WindowId w) {
    if (!connect()) return;
    x_->catchUp(w);
    x_->raise(w);
}

void X11WindowSystem::show(WindowId w, ShowMode how) {
    if (!connect()) return;
    x_->catchUp(w);
    x_->show(w, how);
}

void X11WindowSystem::setTopmost(WindowId w) {
    if (!connect()) return;
    x_->catchUp(w);
    x_->setTopmost(w);
}

void X11WindowSystem::close(WindowId w) {
    if (connect()) x_->close(w);
}

bool X11WindowSystem::frameRect(WindowId w, WindowRect& r) {
    if (!connect()) return false;
    x_->catchUp(w);
    // An own window the manager does not hold yet: the frame it was shown with, not where its
    // inside happens to be during the hand-over.
    if (const OwnWindow* o = own(w); o != nullptr && !x_->managed(w) && x_->exists(w)) {
        r = o->frame;
        return true;
    }
    return x_->frameRect(w, r);
}

void X11WindowSystem::moveResize(WindowId w, const WindowRect& r) {
    if (!connect()) return;
    x_->catchUp(w);
    x_->moveResize(w, r);
}

bool X11WindowSystem::awaitInput(WindowId w) {
    if (!connect()) return false;
    keyTarget_ = 0;
    if (!x_->awaitInput(w)) return false;
    keyTarget_ = w;
    return true;
}

void X11WindowSystem::ownWindowShown(WindowId w, std::string_view title, const WindowRect& frame) {
    std::erase_if(closed_, [w](const ClosedWindow& c) { return c.id == w; });
    std::erase_if(own_, [w](const OwnWindow& o) { return o.id == w; });
    own_.push_back({w, std::string(title), frame, true, false});
}

void X11WindowSystem::ownWindowHidden(WindowId w, std::string_view title, const WindowRect& frame) {
    std::erase_if(closed_, [w](const ClosedWindow& c) { return c.id == w; });
    std::erase_if(own_, [w](const OwnWindow& o) { return o.id == w; });
    own_.push_back({w, std::string(title), frame, false, false});
    if (keyTarget_ == w) keyTarget_ = 0;
}

void X11WindowSystem::ownWindowClosed(WindowId w) {
    std::erase_if(own_, [w](const OwnWindow& o) { return o.id == w; });
    if (!closed(w)) closed_.push_back({w, false});
    if (keyTarget_ == w) keyTarget_ = 0;
}

std::uint32_t X11WindowSystem::processOf(WindowId w) {
    return connect() ? x_->pid(w) : 0;
}

void X11WindowSystem::showFirstWindowOf(std::uint32_t pid, ShowMode how) {
    if (!connect()) return;
    // No list of the windows there were before: a window that the process or a child of it
    // owns is the program's own, even when it was mapped before this call.
    std::uint32_t parent = 0;
    unsigned long long started = 0;
    if (!ProcessOf(pid, parent, started)) return;
    std::lock_guard lock(pendingMutex_);
    if (wake_ < 0) wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    pending_.push_back({pid, started, how, ProcessEndDescriptor(pid)});
    if (wake_ >= 0) eventfd_write(wake_, 1);
    if (watching_) return;
    if (watcher_.joinable()) watcher_.join();
    watching_ = true;
    const SignalsBlocked blocked;
    watcher_ = std::thread(&X11WindowSystem::watch, this);
}

// The watcher's thread: on a connection of its own, looks for the first client of each pending
// program and applies its show command, for as long as the program runs. It looks each time the
// X server tells of a change on the root window (the window manager's client list, a window made
// or mapped), and sleeps in between. The end of this program (stopping_) drops what is still
// pending: a program that never maps a window must not hold it up.
void X11WindowSystem::watch() {
    pthread_setname_np(pthread_self(), "run-watch");
    std::string why;
    std::unique_ptr<X11Connection> x = X11Connection::Open(why);
    while (true) {
        std::vector<PendingShow> work;
        {
            std::lock_guard lock(pendingMutex_);
            if (wake_ >= 0) {
                eventfd_t ignored = 0;
                eventfd_read(wake_, &ignored);
            }
            std::erase_if(pending_, [&](const PendingShow& p) {
                std::uint32_t parent = 0;
                unsigned long long started = 0;
                const bool over = !x || x->lost() || stopping_ ||
                                  !ProcessOf(p.pid, parent, started) || started != p.started;
                if (over && p.ended >= 0) ::close(p.ended);
                return over;
            });
            if (pending_.empty()) {
                watching_ = false;
                return;
            }
            work = pending_;
        }
        // What has come before the list is read is in it; what comes later, while the list is
        // read or a window shown, makes the next turn look again at once.
        x->drain();
        const unsigned long long seen = x->events();
        const std::vector<Window> clients = x->clients();
        std::vector<std::uint32_t> done;
        for (const PendingShow& p : work) {
            // The oldest client first: the program's first window.
            for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
                const std::uint32_t owner = x->pid(*it);
                if (owner == 0 || !IsProcessOrChild(owner, p.pid, p.started)) continue;
                // Listed, the window may not be held by the manager yet, which would then ignore
                // what it is asked (a minimise): it is shown once the manager has set its
                // WM_STATE, which this connection hears of.
                x->listen(*it);
                if (!x->managed(*it)) break;
                x->show(*it, p.how);
                done.push_back(p.pid);
                break;
            }
        }
        std::vector<int> wakers;
        bool everyEnd = true;
        {
            std::lock_guard lock(pendingMutex_);
            std::erase_if(pending_, [&](const PendingShow& p) {
                const bool shown = std::find(done.begin(), done.end(), p.pid) != done.end();
                if (shown && p.ended >= 0) ::close(p.ended);
                return shown;
            });
            if (wake_ >= 0) wakers.push_back(wake_);
            for (const PendingShow& p : pending_) {
                if (p.ended >= 0) {
                    wakers.push_back(p.ended);
                } else {
                    everyEnd = false;
                }
            }
            if (pending_.empty()) continue;
        }
        x->waitForEvent(seen, wakers,
                        everyEnd && wake_ >= 0 ? kWatchBoundMs : kWatchWithoutPidfdMs);
    }
}

void X11WindowSystem::beginKeys(std::u32string_view chars) {
    if (connect()) keyboard_->begin(chars);
}

bool X11WindowSystem::charKey(char32_t c, KeyStroke& out) {
    return connect() && keyboard_->charKey(c, out);
}

bool X11WindowSystem::namedKey(Key k, std::uint32_t& code) {
    return connect() && keyboard_->namedKey(k, code);
}

void X11WindowSystem::sendKey(std::uint32_t code, bool down) {
    if (connect()) keyboard_->send(code, down);
}

void X11WindowSystem::flushKeys() {
    if (connect()) keyboard_->flush();
}

void X11WindowSystem::endKeys() {
    if (connect()) keyboard_->end();
}

}  // namespace brenvik::platform::x11
