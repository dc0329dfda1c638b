/*
 * Answers questions about windows by joining two sources: the compositor's toplevel list gives
 * ids, titles and the active state, sway's tree adds process and frame. Both are opened at the
 * first underPointer or active call and kept; facts relies on that earlier call.
 */
#include "platform/wayland/wayland_window_probe.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/wayland/sway_ipc.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_session.h"

namespace brenvik::platform::wayland {
namespace {

// sway's window for a toplevel: the one with its title and app id, the focused one first when the
// toplevel is the active window (the window list and sway's tree share no name for a window).
const SwayWindow* Match(const std::vector<SwayWindow>& list, const Toplevel& t) {
    const SwayWindow* found = nullptr;
    for (const SwayWindow& w : list) {
        if (w.title != t.title || w.appId != t.appId) continue;
        // With two windows of equal title and app id, the first is kept unless the second is
        // focused and t is active. The result points into list, which must outlive it.
        if (found == nullptr || (t.activated && w.focused)) found = &w;
    }
    return found;
}

}  // namespace

// Defaulted here, where the types held by the unique_ptr members are complete.
WaylandWindowProbe::WaylandWindowProbe() = default;
WaylandWindowProbe::~WaylandWindowProbe() = default;

WaylandConnection* WaylandWindowProbe::connection() {
    if (!tried_) {
        tried_ = true;
        std::string why;
        c_ = WaylandConnection::Open(why, IgnoredInterfaces());
        if (c_ && c_->toplevelManager() == nullptr) c_.reset();
        sway_ = SwayIpc::Open();
    }
    // The roundtrip brings the window list up to date at each call. A lost connection is dropped
    // for good, as tried_ stays true.
    if (c_ && (c_->lost() || !c_->roundtrip())) c_.reset();
    return c_.get();
}

bool WaylandWindowProbe::pointer(int&, int&) {
    return false;
}

WindowId WaylandWindowProbe::underPointer() {
    WaylandConnection* c = connection();
    if (c == nullptr) return 0;
    const std::vector<const Toplevel*> list = c->windows();
    // Without sway no process is known, so this program's own window cannot be passed over.
    if (!sway_) return list.empty() ? 0 : list.front()->id;
    const std::vector<SwayWindow> tree = sway_->windows();
    const auto self = static_cast<std::uint32_t>(getpid());
    for (const Toplevel* t : list) {
        const SwayWindow* s = Match(tree, *t);
        // A toplevel with no match in the tree is skipped too, so 0 can come back although windows
        // are listed.
        if (s != nullptr && s->pid != self) return t->id;
    }
    return 0;
}

WindowId WaylandWindowProbe::active() {
    WaylandConnection* c = connection();
    if (c == nullptr) return 0;
    for (const Toplevel* t : c->windows()) {
        if (t->activated) return t->id;
    }
    return 0;
}

bool WaylandWindowProbe::facts(WindowId w, WindowFacts& out) {
    // Reads c_ directly, without a roundtrip: false until underPointer or active has connected.
    if (w == 0 || !c_) return false;
    const Toplevel* t = c_->window(w);
    if (t == nullptr) return false;
    // Cleared first, so pid and frame keep their defaults when sway has no match.
    out = {};
    out.id = w;
    out.title = t->title;
    out.windowClass = t->appId;
    if (sway_) {
        const std::vector<SwayWindow> tree = sway_->windows();
        if (const SwayWindow* s = Match(tree, *t)) {
            out.pid = s->pid;
            out.frame = s->frame;
        }
    }
    return true;
}

}  // namespace brenvik::platform::wayland
