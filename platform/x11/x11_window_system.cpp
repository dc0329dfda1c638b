#include "platform/x11/x11_window_system.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/linux/signals_blocked.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_window_connection.h"

namespace brenvik::platform::x11 {
namespace {

// How long after a program's start its first window is still given the show command.
constexpr auto kShowWindowWithin = std::chrono::seconds(5);
// How often the watcher looks at the client list when nothing wakes it.
constexpr int kWatchSliceMs = 50;

// The parent of a process, or 0.
std::uint32_t ParentOf(std::uint32_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    std::uint32_t ppid = 0;
    rest >> state >> ppid;
    return ppid;
}

// Whether pid is ancestor or one of its descendants.
bool IsProcessOrChild(std::uint32_t pid, std::uint32_t ancestor) {
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        if (pid == ancestor) return true;
        pid = ParentOf(pid);
    }
    return false;
}

}  // namespace

X11WindowSystem::X11WindowSystem(std::function<void(const std::string& why)> noDisplay)
    : noDisplay_(std::move(noDisplay)) {}

X11WindowSystem::~X11WindowSystem() {
    {
        std::lock_guard lock(pendingMutex_);
        stopping_ = true;
    }
    if (watcher_.joinable()) watcher_.join();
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
    return true;
}

WindowId X11WindowSystem::findWindow(const std::function<bool(std::string_view title)>& matches) {
    if (!connect()) return 0;
    std::vector<Window> seen = x_->clients();
    for (Window w : seen) {
        const std::string* t = x_->title(w);
        if (t != nullptr && matches(*t)) return w;
    }
    // The windows hidden through this service, the latest first, unless the manager holds them
    // again.
    for (Window w : x_->hiddenWindows()) {
        if (std::find(seen.begin(), seen.end(), w) != seen.end()) continue;
        seen.push_back(w);
        const std::string* t = x_->title(w);
        if (t != nullptr && matches(*t)) return w;
    }
    for (Window w : x_->ownWindows(seen)) {
        const std::string* t = x_->title(w);
        if (t != nullptr && matches(*t)) return w;
    }
    return 0;
}

bool X11WindowSystem::isIconic(WindowId w) {
    return connect() && x_->iconic(w);
}

void X11WindowSystem::raise(WindowId w) {
    if (connect()) x_->raise(w);
}

void X11WindowSystem::show(WindowId w, ShowMode how) {
    if (connect()) x_->show(w, how);
}

void X11WindowSystem::setTopmost(WindowId w) {
    if (connect()) x_->setTopmost(w);
}

void X11WindowSystem::close(WindowId w) {
    if (connect()) x_->close(w);
}

bool X11WindowSystem::frameRect(WindowId w, WindowRect& r) {
    return connect() && x_->frameRect(w, r);
}

void X11WindowSystem::moveResize(WindowId w, const WindowRect& r) {
    if (connect()) x_->moveResize(w, r);
}

std::uint32_t X11WindowSystem::processOf(WindowId w) {
    return connect() ? x_->pid(w) : 0;
}

void X11WindowSystem::showFirstWindowOf(std::uint32_t pid, ShowMode how) {
    if (!connect()) return;
    std::vector<Window> clients = x_->clients();
    std::lock_guard lock(pendingMutex_);
    pending_.push_back({pid, how, std::vector<WindowId>(clients.begin(), clients.end()),
                        std::chrono::steady_clock::now() + kShowWindowWithin});
    if (watching_) return;
    if (watcher_.joinable()) watcher_.join();
    watching_ = true;
    const SignalsBlocked blocked;
    watcher_ = std::thread(&X11WindowSystem::watch, this);
}

// The watcher's thread: on a connection of its own, looks for the first new client of each
// pending program and applies its show command. The end of the program (stopping_) drops what is
// still pending: a program that never maps a window must not hold it up.
void X11WindowSystem::watch() {
    std::string why;
    std::unique_ptr<X11Connection> x = X11Connection::Open(why);
    while (true) {
        std::vector<PendingShow> work;
        {
            std::lock_guard lock(pendingMutex_);
            const auto now = std::chrono::steady_clock::now();
            std::erase_if(pending_, [&](const PendingShow& p) {
                return !x || x->lost() || stopping_ || now >= p.deadline;
            });
            if (pending_.empty()) {
                watching_ = false;
                return;
            }
            work = pending_;
        }
        const std::vector<Window> clients = x->clients();
        std::vector<std::uint32_t> done;
        for (const PendingShow& p : work) {
            for (Window w : clients) {
                if (std::find(p.existing.begin(), p.existing.end(), w) != p.existing.end()) {
                    continue;
                }
                const std::uint32_t owner = x->pid(w);
                if (owner == 0 || !IsProcessOrChild(owner, p.pid)) continue;
                x->show(w, p.how);
                done.push_back(p.pid);
                break;
            }
        }
        {
            std::lock_guard lock(pendingMutex_);
            std::erase_if(pending_, [&](const PendingShow& p) {
                return std::find(done.begin(), done.end(), p.pid) != done.end();
            });
        }
        x->waitFor([] { return false; }, kWatchSliceMs);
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
