/*
 * Sums up the compositor's outputs as one bounding rectangle at a fixed 96 pixels per inch. The
 * first question opens the connection, and both public methods hold mutex_ while they use it,
 * since a connection serves one thread. The rectangle is worked out by a free function that needs
 * no compositor, only a list of rectangles.
 */
#include "platform/wayland/wayland_display_metrics.h"

#include <wayland-version.h>

#include <algorithm>
#include <climits>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_session.h"

namespace brenvik::platform::wayland {
namespace {

// Wayland's logical pixel at scale 1.
constexpr int kLogicalDpi = 96;

}  // namespace

ScreenFigures DesktopFigures(const std::vector<OutputRect>& outputs) {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const OutputRect& o : outputs) {
        // An output without a size yet would otherwise stretch the rectangle to its origin.
        if (o.width <= 0 || o.height <= 0) continue;
        left = std::min(left, o.x);
        top = std::min(top, o.y);
        right = std::max(right, o.x + o.width);
        bottom = std::max(bottom, o.y + o.height);
    }
    // No output counted, so left is still INT_MAX.
    if (left > right) return {};
    return {right - left, bottom - top, kLogicalDpi};
}

WaylandDisplayMetrics::WaylandDisplayMetrics() = default;
WaylandDisplayMetrics::~WaylandDisplayMetrics() = default;

WaylandConnection* WaylandDisplayMetrics::connection() {
    // Opening is tried once: neither a failure nor a later loss leads to another attempt.
    if (!tried_) {
        tried_ = true;
        std::string why;
        c_ = WaylandConnection::Open(why, IgnoredInterfaces());
    }
    if (c_ && c_->lost()) return nullptr;
    return c_.get();
}

ScreenFigures WaylandDisplayMetrics::screen() {
    std::lock_guard lock(mutex_);
    WaylandConnection* c = connection();
    if (c == nullptr) return {};
    // Outputs come and go and change their modes: the news up to now.
    c->roundtrip();
    std::vector<OutputRect> rects;
    for (const auto& o : c->outputs()) {
        OutputRect r{o->x, o->y, o->width, o->height};
        // A 3840 wide mode at scale 2 counts as 1920; the max keeps a zero scale from dividing.
        if (!o->logical) {
            r.width = o->modeWidth / std::max(o->scale, 1);
            r.height = o->modeHeight / std::max(o->scale, 1);
        }
        rects.push_back(r);
    }
    return DesktopFigures(rects);
}

Version WaylandDisplayMetrics::windowSystemVersion() {
    std::lock_guard lock(mutex_);
    if (connection() == nullptr) return {};
    return {WAYLAND_VERSION_MAJOR, WAYLAND_VERSION_MINOR};
}

}  // namespace brenvik::platform::wayland
