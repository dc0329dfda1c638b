/*
 * Turns X events from a connection of its own into one plain signal that something about the
 * desktop's windows may have changed, and reads the active window and its title when asked. Single
 * events only leave a mark in clientsChanged_; the work waits for batchDone, which takes up new
 * clients and then calls the listener. Both entry points, start and activeWindow, pass through
 * atoms() first, since the other requests need the atoms it interns.
 */
#include "platform/x11/x11_window_watch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

#include "platform/x11/x11_property_longs.h"

namespace brenvik::platform::x11 {
namespace {

// What is heard of each client: its title and state, its end.
constexpr long kClientEvents = PropertyChangeMask | StructureNotifyMask;

}  // namespace

// Both callbacks capture this, so the watch has to stay at its address for as long as source_ can
// call them.
X11WindowWatch::X11WindowWatch(ReadableWatch& loop)
    : source_(
          loop, [this](XEvent& ev) { handle(ev); }, [this] { batchDone(); }) {}

bool X11WindowWatch::atoms() {
    Display* dpy = source_.display();
    if (dpy == nullptr) return false;
    if (!interned_) {
        interned_ = true;
        clientList_ = XInternAtom(dpy, "_NET_CLIENT_LIST", False);
        clientListStacking_ = XInternAtom(dpy, "_NET_CLIENT_LIST_STACKING", False);
        activeWindow_ = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
        wmName_ = XInternAtom(dpy, "_NET_WM_NAME", False);
        utf8_ = XInternAtom(dpy, "UTF8_STRING", False);
        // XSelectInput replaces the mask this connection had on the window, so both kinds of root
        // events are asked for in one call.
        XSelectInput(dpy, DefaultRootWindow(dpy), PropertyChangeMask | SubstructureNotifyMask);
    }
    return true;
}

bool X11WindowWatch::start(std::function<void()> changed) {
    if (!atoms()) return false;
    changed_ = std::move(changed);
    source_.listen(true);
    listenToClients();
    source_.afterRequests();
    return source_.listening();
}

void X11WindowWatch::stop() {
    // The connection goes on reading what the server sends (it listens to every client), so
    // that nothing piles up until the next wait; only nobody is told.
    changed_ = nullptr;
}

// With clients_ {A, B} and a list of {B, C}, only C gets an XSelectInput and clients_ becomes {B,
// C}.
void X11WindowWatch::listenToClients() {
    Display* dpy = source_.display();
    if (dpy == nullptr) return;
    std::vector<unsigned long> list =
        PropertyLongs(dpy, DefaultRootWindow(dpy), clientList_, XA_WINDOW);
    std::unordered_set<Window> now(list.begin(), list.end());
    for (Window w : now) {
        if (clients_.count(w) == 0) XSelectInput(dpy, w, kClientEvents);
    }
    // Replaced, not merged: the server can give a closed window's id to a new one, which would be
    // passed over if the old id stayed here.
    clients_ = std::move(now);
}

void X11WindowWatch::handle(XEvent& ev) {
    if (ev.type == PropertyNotify && ev.xproperty.window == DefaultRootWindow(ev.xany.display) &&
        (ev.xproperty.atom == clientList_ || ev.xproperty.atom == clientListStacking_)) {
        clientsChanged_ = true;
    }
    if (ev.type == MappingNotify) XRefreshKeyboardMapping(&ev.xmapping);
}

void X11WindowWatch::batchDone() {
    // The new clients are listened to before anyone looks, so that a title they get later is
    // heard of.
    if (clientsChanged_) {
        // Cleared before the list is read, so that a change marked during the calls below is kept
        // for the next batch.
        clientsChanged_ = false;
        listenToClients();
        source_.afterRequests();
    }
    // The listener may call stop(), which empties changed_; the copy keeps the running function
    // alive.
    const std::function<void()> changed = changed_;
    if (changed) changed();
}

WindowId X11WindowWatch::activeWindow(std::string& title) {
    title.clear();
    if (!atoms()) return 0;
    Display* dpy = source_.display();
    const std::vector<unsigned long> active =
        PropertyLongs(dpy, DefaultRootWindow(dpy), activeWindow_, XA_WINDOW);
    const Window w = active.empty() ? None : active[0];
    if (w != None) {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so at most 2048 bytes of title are read. A missing
        // property or one of another type goes on to WM_NAME.
        if (XGetWindowProperty(dpy, w, wmName_, 0, 512, False, utf8_, &actual, &format, &count,
                               &after, &data) == Success &&
            actual == utf8_ && format == 8 && data != nullptr) {
            title.assign(reinterpret_cast<const char*>(data), count);
        } else {
            XTextProperty tp{};
            if (XGetWMName(dpy, w, &tp) != 0 && tp.value != nullptr) {
                char** texts = nullptr;
                int n = 0;
                // A positive result counts characters that could not be converted, so a partly
                // converted title is still used; only negative results are errors.
                if (Xutf8TextPropertyToTextList(dpy, &tp, &texts, &n) >= Success && n > 0) {
                    title = texts[0];
                }
                if (texts != nullptr) XFreeStringList(texts);
                XFree(tp.value);
            }
        }
        if (data != nullptr) XFree(data);
    }
    source_.afterRequests();
    return w;
}

}  // namespace brenvik::platform::x11
