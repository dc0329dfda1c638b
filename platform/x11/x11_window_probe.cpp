#include "platform/x11/x11_window_probe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

#include "platform/x11/x11_display_loss.h"
#include "platform/x11/x11_event_source.h"
#include "platform/x11/x11_property_longs.h"

namespace brenvik::platform::x11 {
namespace {

// Deepest nesting searched for a client under a frame.
constexpr int kMaxDepth = 4;

}  // namespace

X11WindowProbe::X11WindowProbe() = default;

X11WindowProbe::~X11WindowProbe() {
    if (dpy_ != nullptr) CloseDisplay(dpy_);
}

Display* X11WindowProbe::display() {
    if (!tried_) {
        tried_ = true;
        IgnoreXErrors();
        dpy_ = OpenDisplay();
        if (dpy_ != nullptr) {
            wmState_ = XInternAtom(dpy_, "WM_STATE", False);
            activeWindow_ = XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", False);
            netWmName_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
            utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
            pid_ = XInternAtom(dpy_, "_NET_WM_PID", False);
            frameExtents_ = XInternAtom(dpy_, "_NET_FRAME_EXTENTS", False);
        }
    }
    if (dpy_ == nullptr || DisplayLost(dpy_)) return nullptr;
    return dpy_;
}

bool X11WindowProbe::pointer(int& left, int& top) {
    Display* dpy = display();
    if (dpy == nullptr) return false;
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned int mask = 0;
    return XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &left, &top, &wx, &wy,
                         &mask) != 0;
}

Window X11WindowProbe::clientOf(Window w, int depth) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool managed = XGetWindowProperty(dpy_, w, wmState_, 0, 0, False, AnyPropertyType,
                                            &actual, &format, &count, &after, &data) == Success &&
                         actual != None;
    if (data != nullptr) XFree(data);
    if (managed) return w;
    if (depth >= kMaxDepth) return None;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(dpy_, w, &root, &parent, &children, &n) == 0) return None;
    Window found = None;
    for (unsigned int i = n; i-- > 0 && found == None;)
        found = clientOf(children[i], depth + 1);
    if (children != nullptr) XFree(children);
    return found;
}

WindowId X11WindowProbe::underPointer() {
    Display* dpy = display();
    if (dpy == nullptr) return 0;
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &x, &y, &wx, &wy, &mask) == 0 ||
        child == None) {
        return 0;
    }
    return clientOf(child, 0);
}

WindowId X11WindowProbe::active() {
    Display* dpy = display();
    if (dpy == nullptr) return 0;
    const std::vector<unsigned long> v =
        PropertyLongs(dpy, DefaultRootWindow(dpy), activeWindow_, XA_WINDOW);
    return v.empty() ? 0 : v[0];
}

bool X11WindowProbe::facts(WindowId id, WindowFacts& out) {
    Display* dpy = display();
    if (dpy == nullptr || id == 0) return false;
    const Window w = static_cast<Window>(id);
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy, w, &a) == 0) return false;
    out = WindowFacts{};
    out.id = id;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, netWmName_, 0, 512, False, utf8_, &actual, &format, &count,
                           &after, &data) == Success &&
        actual == utf8_ && format == 8 && data != nullptr) {
        out.title.assign(reinterpret_cast<const char*>(data), count);
    } else {
        XTextProperty tp{};
        if (XGetWMName(dpy, w, &tp) != 0 && tp.value != nullptr) {
            char** texts = nullptr;
            int n = 0;
            if (Xutf8TextPropertyToTextList(dpy, &tp, &texts, &n) >= Success && n > 0)
                out.title = texts[0];
            if (texts != nullptr) XFreeStringList(texts);
            XFree(tp.value);
        }
    }
    if (data != nullptr) XFree(data);
    XClassHint hint{};
    if (XGetClassHint(dpy, w, &hint) != 0) {
        if (hint.res_class != nullptr) out.windowClass = hint.res_class;
        if (hint.res_name != nullptr) XFree(hint.res_name);
        if (hint.res_class != nullptr) XFree(hint.res_class);
    }
    const std::vector<unsigned long> pid = PropertyLongs(dpy, w, pid_, XA_CARDINAL);
    if (!pid.empty()) out.pid = static_cast<std::uint32_t>(pid[0]);
    // The frame: the inside in root coordinates, widened by what the window manager puts
    // around it.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    long left = 0, right = 0, top = 0, bottom = 0;
    const std::vector<unsigned long> ext = PropertyLongs(dpy, w, frameExtents_, XA_CARDINAL);
    if (ext.size() == 4) {
        left = static_cast<long>(ext[0]);
        right = static_cast<long>(ext[1]);
        top = static_cast<long>(ext[2]);
        bottom = static_cast<long>(ext[3]);
    }
    out.frame.left = x - static_cast<int>(left);
    out.frame.top = y - static_cast<int>(top);
    out.frame.width = a.width + static_cast<int>(left + right);
    out.frame.height = a.height + static_cast<int>(top + bottom);
    return true;
}

}  // namespace brenvik::platform::x11
