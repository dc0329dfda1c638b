/*
 * Turns the compositor's window list into calls of one callback, over a single connection read
 * from the event loop. start and activeWindow both obtain it through connection(), while readable
 * compares the list's change counter with seen_. A connection that failed or was lost is not
 * opened again.
 */
#include "platform/wayland/wayland_window_watch.h"

#include <wayland-client.h>

#include <string>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_session.h"

namespace brenvik::platform::wayland {

WaylandWindowWatch::WaylandWindowWatch(ReadableWatch& loop) : loop_(loop) {}

WaylandWindowWatch::~WaylandWindowWatch() {
    if (fd_ >= 0) loop_.unwatch(fd_);
}

WaylandConnection* WaylandWindowWatch::connection() {
    if (!tried_) {
        tried_ = true;
        std::string why;
        c_ = WaylandConnection::Open(why, IgnoredInterfaces());
        // Without a toplevel manager there is no window list, so the connection is dropped before
        // its socket is watched.
        if (c_ && c_->toplevelManager() == nullptr) c_.reset();
        if (c_) {
            fd_ = wl_display_get_fd(c_->display());
            // Changes counted during opening are taken as told: if the count is 3 here, the
            // callback waits until it differs from 3.
            seen_ = c_->windowChanges();
            loop_.watch(fd_, [this] { readable(); });
        }
    }
    if (c_ && c_->lost()) {
        loop_.unwatch(fd_);
        fd_ = -1;
        c_.reset();
    }
    return c_.get();
}

void WaylandWindowWatch::readable() {
    if (!c_) return;
    c_->dispatch();
    if (c_->lost()) {
        // Nothing more will be told: the watch ends with the connection.
        loop_.unwatch(fd_);
        fd_ = -1;
        return;
    }
    if (c_->windowChanges() == seen_) return;
    seen_ = c_->windowChanges();
    // The copy keeps the running function alive if it calls stop() or start(), which replace
    // changed_.
    const std::function<void()> changed = changed_;
    if (changed) changed();
}

bool WaylandWindowWatch::start(std::function<void()> changed) {
    if (connection() == nullptr) return false;
    changed_ = std::move(changed);
    return true;
}

void WaylandWindowWatch::stop() {
    // The connection goes on being read, so that nothing piles up until the next wait.
    changed_ = nullptr;
}

WindowId WaylandWindowWatch::activeWindow(std::string& title) {
    title.clear();
    WaylandConnection* c = connection();
    if (c == nullptr || !c->roundtrip()) return 0;
    for (const Toplevel* t : c->windows()) {
        if (t->activated) {
            title = t->title;
            return t->id;
        }
    }
    return 0;
}

}  // namespace brenvik::platform::wayland
