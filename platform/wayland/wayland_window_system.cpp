#include "platform/wayland/wayland_window_system.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/linux/signals_blocked.h"
#include "platform/wayland/sway_ipc.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_keyboard.h"
#include "platform/wayland/wayland_session.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace brenvik::platform::wayland {
namespace {

// How long the compositor has to show what it made of a request for a window's state; one that
// it refuses (a tiling compositor asked to minimise) sends nothing.
constexpr int kStateWaitMs = 500;
// How long a window found by its title may take to become the active one before keys are typed.
constexpr int kInputWaitMs = 3000;
// How long a window has to close when asked to.
constexpr int kCloseWaitMs = 2000;
// How long after a program's start its first window is still given the show command.
constexpr auto kShowWindowWithin = std::chrono::seconds(5);
// How long a window's new frame has to settle, and how it is looked at meanwhile.
constexpr int kSettleMs = 1000;
constexpr int kSettleSliceMs = 20;
constexpr int kSettledLooks = 3;
// How long a window of this program's may take to be listed after it is shown, or to be gone
// after it is closed.
constexpr int kOwnSettleMs = 2000;
// How often the watcher looks for a program's first window.
constexpr int kWatchSliceMs = 50;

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

bool IsProcessOrChild(std::uint32_t pid, std::uint32_t ancestor) {
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        if (pid == ancestor) return true;
        pid = ParentOf(pid);
    }
    return false;
}

// sway's window for a toplevel: the one with its title and app id, the focused one first when
// the toplevel is the active window. The window list and sway's tree share no name for a window.
const SwayWindow* Match(const std::vector<SwayWindow>& list, const Toplevel& t) {
    const SwayWindow* found = nullptr;
    for (const SwayWindow& w : list) {
        if (w.title != t.title || w.appId != t.appId) continue;
        if (found == nullptr || (t.activated && w.focused)) found = &w;
    }
    return found;
}

std::string Criteria(const SwayWindow& w) {
    return "[con_id=" + std::to_string(w.conId) + "] ";
}

// Asks the compositor to show t as how says, and waits for the state it reports.
void Apply(WaylandConnection& c, SwayIpc* sway, const Toplevel& t, ShowMode how) {
    zwlr_foreign_toplevel_handle_v1* h = t.handle;
    if (h == nullptr) return;
    const std::uint64_t before = t.stateChanges;
    std::vector<SwayWindow> tree;
    if (sway != nullptr) tree = sway->windows();
    const SwayWindow* w = sway != nullptr ? Match(tree, t) : nullptr;
    const bool hidden = w != nullptr && w->scratchpad;
    // A window that is as asked already gets no request: activating the active window again
    // makes some clients take the focus for lost.
    bool already = false;
    switch (how) {
        case ShowMode::kHide:
            already = hidden;
            break;
        case ShowMode::kShowMinimized:
            already = t.minimized;
            break;
        case ShowMode::kShowMaximized:
            already = !hidden && t.maximized && t.activated;
            break;
        case ShowMode::kShowNormal:
            already = !hidden && !t.minimized && !t.maximized && !t.fullscreen && t.activated;
            break;
        case ShowMode::kRestore:
            already = !hidden && !t.minimized && t.activated;
            break;
    }
    if (already) return;
    if (how == ShowMode::kHide && w != nullptr) {
        sway->command(Criteria(*w) + "move scratchpad");
        c.roundtrip();
        return;
    }
    if (hidden && how != ShowMode::kShowMinimized && how != ShowMode::kHide)
        sway->command(Criteria(*w) + "scratchpad show");
    switch (how) {
        case ShowMode::kHide:
        case ShowMode::kShowMinimized:
            zwlr_foreign_toplevel_handle_v1_set_minimized(h);
            break;
        case ShowMode::kShowMaximized:
            if (t.minimized) zwlr_foreign_toplevel_handle_v1_unset_minimized(h);
            zwlr_foreign_toplevel_handle_v1_set_maximized(h);
            zwlr_foreign_toplevel_handle_v1_activate(h, c.seat());
            break;
        case ShowMode::kShowNormal:
            if (t.minimized) zwlr_foreign_toplevel_handle_v1_unset_minimized(h);
            if (t.maximized) zwlr_foreign_toplevel_handle_v1_unset_maximized(h);
            if (t.fullscreen) zwlr_foreign_toplevel_handle_v1_unset_fullscreen(h);
            if (!t.activated) zwlr_foreign_toplevel_handle_v1_activate(h, c.seat());
            break;
        case ShowMode::kRestore:
            if (t.minimized) zwlr_foreign_toplevel_handle_v1_unset_minimized(h);
            if (!t.activated) zwlr_foreign_toplevel_handle_v1_activate(h, c.seat());
            break;
    }
    c.roundtrip();
    c.waitFor([&] { return t.closed || t.stateChanges != before; }, kStateWaitMs);
}

}  // namespace

std::string DesktopName() {
    const char* d = std::getenv("XDG_CURRENT_DESKTOP");
    if (d == nullptr || *d == '\0') return "Wayland";
    std::string name(d);
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(0, colon);
}

WaylandWindowSystem::WaylandWindowSystem(std::function<void(const std::string& line)> missing)
    : missing_(std::move(missing)) {}

WaylandWindowSystem::~WaylandWindowSystem() {
    {
        std::lock_guard lock(pendingMutex_);
        stopping_ = true;
    }
    if (watcher_.joinable()) watcher_.join();
    keyboard_.reset();
    c_.reset();
}

WaylandConnection* WaylandWindowSystem::connection() {
    if (tried_) return c_ != nullptr && !c_->lost() ? c_.get() : nullptr;
    tried_ = true;
    std::string why;
    c_ = WaylandConnection::Open(why, IgnoredInterfaces());
    if (!c_ && missing_) missing_(why + ": no window can be found and no key typed");
    if (c_) windowsReported_ = keysReported_ = false;
    return c_.get();
}

bool WaylandWindowSystem::windowsAvailable() {
    WaylandConnection* c = connection();
    if (c == nullptr) return false;
    if (c->toplevelManager() != nullptr) return true;
    if (!windowsReported_ && missing_) {
        missing_("no window list on this desktop (" + DesktopName() +
                 "): the compositor offers no zwlr_foreign_toplevel_manager_v1 (wlroots "
                 "compositors such as sway, labwc, Wayfire and Hyprland do)");
    }
    windowsReported_ = true;
    return false;
}

bool WaylandWindowSystem::keysAvailable() {
    WaylandConnection* c = connection();
    if (c == nullptr) return false;
    if (!keyboard_) keyboard_ = std::make_unique<WaylandKeyboard>(*c);
    if (keyboard_->usable()) return true;
    if (!keysReported_ && missing_) {
        missing_("no keys can be typed on this desktop (" + DesktopName() +
                 "): the compositor offers no zwp_virtual_keyboard_manager_v1 (wlroots "
                 "compositors such as sway, labwc, Wayfire and Hyprland do)");
    }
    keysReported_ = true;
    return false;
}

SwayIpc* WaylandWindowSystem::sway() {
    if (!swayTried_) {
        swayTried_ = true;
        sway_ = SwayIpc::Open();
    }
    if (!sway_ && !geometryReported_ && missing_) {
        missing_("windows cannot be moved or sized, nor their place read, on this desktop (" +
                 DesktopName() + "): that needs the compositor's own IPC (sway's, SWAYSOCK)");
        geometryReported_ = true;
    }
    return sway_.get();
}

const Toplevel* WaylandWindowSystem::toplevel(WindowId w) {
    if (!windowsAvailable()) return nullptr;
    c_->dispatch();
    return c_->window(w);
}

void WaylandWindowSystem::ownWindowShown(WindowId w, std::string_view title, const WindowRect&) {
    std::erase_if(own_, [w](const OwnWindow& o) { return o.id == w && !o.closed; });
    own_.push_back({w, std::string(title), 0, false, false});
}

void WaylandWindowSystem::ownWindowClosed(WindowId w) {
    for (OwnWindow& o : own_) {
        if (o.id == w && !o.closed) {
            o.closed = true;
            o.settled = false;
        }
    }
}

void WaylandWindowSystem::settleOwnWindows() {
    const auto taken = [&](WindowId toplevel) {
        return std::any_of(own_.begin(), own_.end(),
                           [toplevel](const OwnWindow& o) { return o.toplevel == toplevel; });
    };
    for (OwnWindow& o : own_) {
        if (o.settled) continue;
        o.settled = true;
        if (o.closed) {
            // Never seen listed: there is nothing to leave out.
            if (o.toplevel == 0) continue;
            c_->waitFor(
                [&] {
                    const Toplevel* t = c_->window(o.toplevel);
                    return t == nullptr || t->closed;
                },
                kOwnSettleMs);
            continue;
        }
        const auto listed = [&] {
            for (const Toplevel* t : c_->windows()) {
                if (t->title == o.title && !taken(t->id)) {
                    o.toplevel = t->id;
                    return true;
                }
            }
            return false;
        };
        c_->waitFor(listed, kOwnSettleMs);
    }
    // Closed windows that the compositor lists no more need no record.
    std::erase_if(own_, [&](const OwnWindow& o) {
        if (!o.closed || !o.settled) return false;
        const Toplevel* t = o.toplevel != 0 ? c_->window(o.toplevel) : nullptr;
        return t == nullptr || t->closed;
    });
}

WindowId WaylandWindowSystem::findWindow(
    const std::function<bool(std::string_view title)>& matches) {
    if (!windowsAvailable()) return 0;
    // The compositor's news up to now: windows opened and titles changed a moment ago.
    c_->roundtrip();
    settleOwnWindows();
    const auto closedOwn = [&](WindowId id) {
        return std::any_of(own_.begin(), own_.end(),
                           [id](const OwnWindow& o) { return o.closed && o.toplevel == id; });
    };
    for (const Toplevel* t : c_->windows()) {
        if (!closedOwn(t->id) && matches(t->title)) return t->id;
    }
    return 0;
}

bool WaylandWindowSystem::awaitInput(WindowId w) {
    if (!windowsAvailable()) return false;
    // Keys go to the surface with the keyboard focus: wait until the compositor reports the
    // window as the active one (or it closes).
    const auto settled = [&] {
        const Toplevel* t = c_->window(w);
        return t == nullptr || t->closed || t->activated;
    };
    c_->waitFor(settled, kInputWaitMs);
    const Toplevel* t = c_->window(w);
    return t != nullptr && !t->closed && t->activated;
}

bool WaylandWindowSystem::isIconic(WindowId w) {
    const Toplevel* t = toplevel(w);
    return t != nullptr && t->minimized;
}

void WaylandWindowSystem::raise(WindowId w) {
    show(w, ShowMode::kRestore);
}

void WaylandWindowSystem::show(WindowId w, ShowMode how) {
    const Toplevel* t = toplevel(w);
    if (t == nullptr) return;
    SwayIpc* s = std::getenv("SWAYSOCK") != nullptr ? sway() : nullptr;
    Apply(*c_, s, *t, how);
}

void WaylandWindowSystem::setTopmost(WindowId w) {
    // sway keeps floating windows above the tiled ones.
    const Toplevel* t = toplevel(w);
    if (t == nullptr || sway() == nullptr) return;
    const std::vector<SwayWindow> tree = sway_->windows();
    if (const SwayWindow* s = Match(tree, *t)) sway_->command(Criteria(*s) + "floating enable");
    Apply(*c_, sway_.get(), *t, ShowMode::kRestore);
}

void WaylandWindowSystem::close(WindowId w) {
    const Toplevel* t = toplevel(w);
    if (t == nullptr || t->handle == nullptr) return;
    zwlr_foreign_toplevel_handle_v1_close(t->handle);
    c_->waitFor([t] { return t->closed; }, kCloseWaitMs);
}

bool WaylandWindowSystem::frameRect(WindowId w, WindowRect& r) {
    const Toplevel* t = toplevel(w);
    if (t == nullptr || sway() == nullptr) return false;
    const std::vector<SwayWindow> tree = sway_->windows();
    const SwayWindow* s = Match(tree, *t);
    if (s == nullptr) return false;
    r = s->frame;
    return true;
}

void WaylandWindowSystem::moveResize(WindowId w, const WindowRect& r) {
    const Toplevel* t = toplevel(w);
    if (t == nullptr || sway() == nullptr) return;
    const std::vector<SwayWindow> tree = sway_->windows();
    const SwayWindow* s = Match(tree, *t);
    if (s == nullptr) return;
    const std::string on = Criteria(*s);
    const std::int64_t con = s->conId;
    if (!s->floating) sway_->command(on + "floating enable");
    // Separate commands, sizing before moving: sway centres a floating window again when it is
    // sized. The frame sway sizes and places holds the title bar. A client that was still
    // answering an earlier change (tiled to floating) may commit its old size after these,
    // which sway then takes: the frame is looked at until it has held for a few looks, and set
    // again when it moved.
    int held = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMs);
    bool send = true;
    while (held < kSettledLooks && std::chrono::steady_clock::now() < deadline) {
        if (send) {
            sway_->command(on + "resize set " + std::to_string(r.width) + " " +
                           std::to_string(r.height));
            sway_->command(on + "move position " + std::to_string(r.left) + " " +
                           std::to_string(r.top));
            send = false;
            held = 0;
        }
        c_->waitFor([] { return false; }, kSettleSliceMs);
        const std::vector<SwayWindow> now = sway_->windows();
        const auto it = std::find_if(now.begin(), now.end(),
                                     [con](const SwayWindow& w) { return w.conId == con; });
        if (it == now.end()) return;
        if (it->frame == r) {
            ++held;
        } else {
            send = true;
        }
    }
}

void WaylandWindowSystem::showFirstWindowOf(std::uint32_t pid, ShowMode how) {
    if (!windowsAvailable() || sway() == nullptr) return;
    std::vector<std::int64_t> existing;
    for (const SwayWindow& s : sway_->windows())
        existing.push_back(s.conId);
    std::lock_guard lock(pendingMutex_);
    pending_.push_back(
        {pid, how, std::move(existing), std::chrono::steady_clock::now() + kShowWindowWithin});
    if (watching_) return;
    if (watcher_.joinable()) watcher_.join();
    watching_ = true;
    const SignalsBlocked blocked;
    watcher_ = std::thread(&WaylandWindowSystem::watch, this);
}

// The watcher's thread: on connections of its own, looks in sway's tree for the first new window
// of each pending program and applies its show command to it.
void WaylandWindowSystem::watch() {
    std::string why;
    std::unique_ptr<WaylandConnection> c = WaylandConnection::Open(why, IgnoredInterfaces());
    std::unique_ptr<SwayIpc> s = SwayIpc::Open();
    while (true) {
        std::vector<PendingShow> work;
        {
            std::lock_guard lock(pendingMutex_);
            const auto now = std::chrono::steady_clock::now();
            std::erase_if(pending_, [&](const PendingShow& p) {
                return !c || c->lost() || !s || stopping_ || now >= p.deadline;
            });
            if (pending_.empty()) {
                watching_ = false;
                return;
            }
            work = pending_;
        }
        c->roundtrip();
        const std::vector<SwayWindow> tree = s->windows();
        std::vector<std::uint32_t> done;
        for (const PendingShow& p : work) {
            for (const SwayWindow& w : tree) {
                if (std::find(p.existing.begin(), p.existing.end(), w.conId) != p.existing.end())
                    continue;
                if (w.pid == 0 || !IsProcessOrChild(w.pid, p.pid)) continue;
                const Toplevel* t = nullptr;
                for (const Toplevel* candidate : c->windows()) {
                    if (candidate->title == w.title && candidate->appId == w.appId) {
                        t = candidate;
                        break;
                    }
                }
                if (t == nullptr) continue;
                Apply(*c, s.get(), *t, p.how);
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
        c->waitFor([] { return false; }, kWatchSliceMs);
    }
}

void WaylandWindowSystem::beginKeys(std::u32string_view chars) {
    if (keysAvailable()) keyboard_->begin(chars);
}

bool WaylandWindowSystem::charKey(char32_t c, KeyStroke& out) {
    return keysAvailable() && keyboard_->charKey(c, out);
}

bool WaylandWindowSystem::namedKey(Key k, std::uint32_t& code) {
    return keysAvailable() && keyboard_->namedKey(k, code);
}

void WaylandWindowSystem::sendKey(std::uint32_t code, bool down) {
    if (keysAvailable()) keyboard_->send(code, down);
}

void WaylandWindowSystem::flushKeys() {
    if (keysAvailable()) keyboard_->flush();
}

void WaylandWindowSystem::endKeys() {
    if (keysAvailable()) keyboard_->end();
}

}  // namespace brenvik::platform::wayland
