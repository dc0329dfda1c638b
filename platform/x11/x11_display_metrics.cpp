#include "platform/x11/x11_display_metrics.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <string_view>
#include "platform/x11/x11_display_loss.h"

namespace brenvik::platform::x11 {
namespace {

// The logical resolution of a desktop that sets none (as Qt and the toolkits take it), whatever
// the screen's size in millimetres says.
constexpr int kDefaultDpi = 96;

}  // namespace

X11DisplayMetrics::~X11DisplayMetrics() {
    CloseDisplay(dpy_);
}

Display* X11DisplayMetrics::display() {
    if (!tried_) {
        tried_ = true;
        dpy_ = OpenDisplay();
    }
    // A round trip, so that a display that has gone since is noticed now.
    if (dpy_ != nullptr && !DisplayLost(dpy_)) XSync(dpy_, False);
    return dpy_ != nullptr && !DisplayLost(dpy_) ? dpy_ : nullptr;
}

int X11DisplayMetrics::XftDpi(const char* resources) {
    if (resources == nullptr) return 0;
    std::string_view rest(resources);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        constexpr std::string_view kKey = "Xft.dpi:";
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // The value may be a decimal fraction ("96.5"): rounded.
        const std::string value(line);
        char* stop = nullptr;
        const double dpi = std::strtod(value.c_str(), &stop);
        if (stop == value.c_str() || !(dpi > 0) || dpi > 10000) return 0;
        return static_cast<int>(std::lround(dpi));
    }
    return 0;
}

ScreenFigures X11DisplayMetrics::screen() {
    std::lock_guard lock(mutex_);
    Display* dpy = display();
    if (dpy == nullptr) return {};
    const int s = DefaultScreen(dpy);
    ScreenFigures f;
    f.width = DisplayWidth(dpy, s);
    f.height = DisplayHeight(dpy, s);
    f.pixelsPerInch = XftDpi(XResourceManagerString(dpy));
    if (f.pixelsPerInch == 0) f.pixelsPerInch = kDefaultDpi;
    return f;
}

Version X11DisplayMetrics::windowSystemVersion() {
    std::lock_guard lock(mutex_);
    Display* dpy = display();
    if (dpy == nullptr) return {};
    return {ProtocolVersion(dpy), ProtocolRevision(dpy)};
}

}  // namespace brenvik::platform::x11
