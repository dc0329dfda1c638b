#include "platform/x11/x11_window_connection.h"

#include "platform/x11/x11_display_loss.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/utf8.h"

namespace brenvik::platform::x11 {
namespace {

// How long an operation waits at most for the window manager to carry it out. Every wait ends
// as soon as what it waits for holds, so the bound costs nothing while the manager answers; it
// is reached only by a manager that is slow or does not do what it was asked.
constexpr int kActionWaitMs = 5000;
constexpr int kMoveWaitMs = 5000;
constexpr int kCloseWaitMs = 5000;
// How long a window may take to be shown and focused before keys are typed into it.
constexpr int kInputWaitMs = 5000;
// A move or resize that the window manager answered with another frame than the one asked for
// (size increments, limits) is over once the frame has stayed the same this long.
constexpr auto kFrameQuiet = std::chrono::milliseconds(100);

// What this connection hears from every client window it has looked at: title changes, and
// its end.
constexpr long kClientEvents = PropertyChangeMask | StructureNotifyMask;

// Longest title read, in bytes.
constexpr long kTitleBytes = 2048;

// Windows vanish at any moment; a request on one that has gone is no failure of the program.
int IgnoreErrors(Display*, XErrorEvent*) {
    // Xlib ignores this value. The failed call itself still returns its failure status, which is
    // what exists and longs go by.
    return 0;
}

// Cuts an incomplete UTF-8 sequence off the end (a title read only in part).
void TrimUtf8(std::string& s) {
    // Steps back over the continuation bytes at the end to the byte that should lead them, then
    // compares how many it calls for with how many are there. For the Euro sign E2 82 AC cut to E2
    // 82, back is 1 and need is 2, so both bytes go; the whole sign has back 2 and stays.
    std::size_t i = s.size();
    int back = 0;
    while (i > 0 && back < 4 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++back;
    }
    // Nothing but continuation bytes, or an empty string: there is no lead byte to judge, so the
    // text is left for the validity check of the caller.
    if (i == 0) return;
    const unsigned char lead = static_cast<unsigned char>(s[i - 1]);
    const int need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (need > back) s.resize(i - 1);
}

// A title's bytes as UTF-8: kept when they are UTF-8, else taken as Latin-1. After a read cut
// short (cut), an incomplete sequence at the end is dropped first.
std::string Utf8OrLatin1(const unsigned char* p, std::size_t n, bool cut) {
    std::string s(reinterpret_cast<const char*>(p), n);
    if (cut) TrimUtf8(s);
    if (utf8::IsValid(s)) return s;
    // Starts again from the original bytes, not from s: in Latin-1 each byte is a whole character,
    // so nothing at the end was incomplete.
    return utf8::FromLatin1(std::string_view(reinterpret_cast<const char*>(p), n));
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(std::string& why) {
    static std::once_flag once;
    // XInitThreads has to come before the other Xlib calls of the process. The error handler is
    // process-wide too, and without it Xlib's default one would end the program at the first
    // request on a vanished window.
    std::call_once(once, [] {
        XInitThreads();
        XSetErrorHandler(IgnoreErrors);
    });
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        why = wayland != nullptr && *wayland != '\0'
                  ? "DISPLAY is not set: this Wayland session offers no X11; window control and "
                    "keystrokes need an X display, as XWayland gives"
                  : "DISPLAY is not set";
        return nullptr;
    }
    Display* dpy = OpenDisplay();
    if (dpy == nullptr) {
        why = std::string("cannot open display ") + name;
        return nullptr;
    }
    return std::unique_ptr<X11Connection>(new X11Connection(dpy));
}

X11Connection::X11Connection(Display* dpy) : dpy_(dpy), root_(DefaultRootWindow(dpy)) {
    const char* names[] = {"_NET_CLIENT_LIST_STACKING",
                           "_NET_CLIENT_LIST",
                           "_NET_WM_NAME",
                           "UTF8_STRING",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_STATE_MAXIMIZED_VERT",
                           "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_ACTIVE_WINDOW",
                           "_NET_CLOSE_WINDOW",
                           "_NET_MOVERESIZE_WINDOW",
                           "_NET_FRAME_EXTENTS",
                           "_NET_WM_PID",
                           "WM_STATE",
                           "WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "COMPOUND_TEXT",
                           "_BRENVIK_HIDDEN_WINDOWS",
                           "_BRENVIK_HIDDEN",
                           "_BRENVIK_GEOMETRY",
                           "_NET_WM_PING",
                           "_NET_SUPPORTING_WM_CHECK"};
    constexpr int n = sizeof names / sizeof names[0];
    Atom atoms[n];
    XInternAtoms(dpy_, const_cast<char**>(names), n, False, atoms);
    atom_ = {atoms[0],  atoms[1],  atoms[2],  atoms[3],  atoms[4],  atoms[5],  atoms[6],  atoms[7],
             atoms[8],  atoms[9],  atoms[10], atoms[11], atoms[12], atoms[13], atoms[14], atoms[15],
             atoms[16], atoms[17], atoms[18], atoms[19], atoms[20], atoms[21]};
    XSelectInput(dpy_, root_, PropertyChangeMask | SubstructureNotifyMask);
}

X11Connection::~X11Connection() {
    CloseDisplay(dpy_);
}

bool X11Connection::lost() const {
    return DisplayLost(dpy_);
}

bool X11Connection::longs(Window w, Atom property, Atom type, std::vector<unsigned long>& out) {
    out.clear();
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 65536 items are read. A property of another type
    // but with 32-bit items still gives true, with out empty, which is why callers test for
    // emptiness as well.
    if (XGetWindowProperty(dpy_, w, property, 0, 1 << 16, False, type, &actual, &format, &count,
                           &after, &data) != Success) {
        return false;
    }
    const bool ok = actual != None && format == 32;
    if (ok) {
        // Xlib hands out items of format 32 as C longs, 8 bytes each on 64-bit Linux, whatever the
        // name of the format suggests.
        const unsigned long* p = reinterpret_cast<const unsigned long*>(data);
        out.assign(p, p + count);
    }
    if (data != nullptr) XFree(data);
    return ok;
}

std::vector<Window> X11Connection::clients() {
    std::vector<unsigned long> list;
    std::vector<Window> out;
    if (longs(root_, atom_.clientListStacking, XA_WINDOW, list)) {
        // The result is therefore topmost first. The plain client list used next is in the order
        // of mapping, so there the position says nothing about stacking.
        out.assign(list.rbegin(), list.rend());  // the property lists them bottom first
    } else if (longs(root_, atom_.clientList, XA_WINDOW, list)) {
        out.assign(list.begin(), list.end());
    } else {
        // No EWMH window manager: root's children from the top, or the child of each that
        // carries WM_STATE.
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(dpy_, root_, &rootReturn, &parent, &children, &n) == 0) return out;
        // XQueryTree also lists the bottom window first. Testing before decrementing lets the
        // unsigned index run down to 0 and skips the loop when n is 0.
        for (unsigned int i = n; i-- > 0;) {
            // Above 0 means normal or iconic; 0 stands for withdrawn as well as for no WM_STATE.
            if (wmState(children[i]) > 0) {
                out.push_back(children[i]);
                continue;
            }
            Window* inner = nullptr;
            unsigned int m = 0;
            if (XQueryTree(dpy_, children[i], &rootReturn, &parent, &inner, &m) != 0) {
                // A reparenting window manager puts the client window inside a frame of its own,
                // so the frame is the child of root and the client is one level below it.
                for (unsigned int k = 0; k < m; ++k) {
                    if (wmState(inner[k]) > 0) {
                        out.push_back(inner[k]);
                        break;
                    }
                }
                if (inner != nullptr) XFree(inner);
            }
        }
        if (children != nullptr) XFree(children);
    }
    // Handles the waiting title changes and window ends now, so that title and pid calls for this
    // list do not answer from outdated entries.
    drain();
    return out;
}

std::vector<Window> X11Connection::ownWindows(const std::vector<Window>& except) {
    std::vector<Window> out;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    // Goes through root's children rather than the client list, so windows that the manager does
    // not hold, such as hidden ones, are found too. The result is topmost first.
    if (XQueryTree(dpy_, root_, &rootReturn, &parent, &children, &n) == 0) return out;
    const std::uint32_t self = static_cast<std::uint32_t>(getpid());
    for (unsigned int i = n; i-- > 0;) {
        const Window w = children[i];
        if (std::find(except.begin(), except.end(), w) != except.end()) continue;
        if (pid(w) == self) out.push_back(w);
    }
    if (children != nullptr) XFree(children);
    return out;
}

bool X11Connection::fetchTitle(Window w, std::string& out) {
    out.clear();
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // _NET_WM_NAME is UTF-8 whatever type its writer gave it (some tools say STRING).
    if (XGetWindowProperty(dpy_, w, atom_.wmName, 0, kTitleBytes / 4, False, AnyPropertyType,
                           &actual, &format, &count, &after, &data) != Success) {
        return false;
    }
    if (actual != None && format == 8 && data != nullptr) {
        // The read asks for 2048 / 4 = 512 units of four bytes. Bytes left over in after mean the
        // title was cut there, possibly inside a character.
        out = Utf8OrLatin1(data, count, after > 0);
        XFree(data);
        return true;
    }
    // No _NET_WM_NAME, or one that is not made of bytes: the older WM_NAME is tried next.
    if (data != nullptr) XFree(data);
    data = nullptr;
    if (XGetWindowProperty(dpy_, w, XA_WM_NAME, 0, kTitleBytes / 4, False, AnyPropertyType, &actual,
                           &format, &count, &after, &data) != Success) {
        return false;
    }
    if (data != nullptr && format == 8) {
        if (actual == atom_.compoundText) {
            XTextProperty tp{data, actual, format, count};
            char** list = nullptr;
            int n = 0;
            // A positive result counts characters that could not be converted and still comes with
            // a list, so only negative results are failures. Of several strings the first is the
            // title.
            if (Xutf8TextPropertyToTextList(dpy_, &tp, &list, &n) >= Success && n > 0) {
                out = list[0];
            }
            if (list != nullptr) XFreeStringList(list);
        } else {
            // STRING is Latin-1, yet many programs put UTF-8 there.
            out = Utf8OrLatin1(data, count, after > 0);
        }
    }
    if (data != nullptr) XFree(data);
    // A window without any title succeeds with an empty out; false is kept for a failed request,
    // such as one on a window that has gone.
    return true;
}

void X11Connection::listen(Window w) {
    XSelectInput(dpy_, w, kClientEvents);
}

const std::string* X11Connection::title(Window w) {
    // The pointer leads into the cache, so it holds only until drain erases the entry. Copy the
    // text before calling anything that drains, such as clients or a wait.
    if (auto it = titles_.find(w); it != titles_.end()) return &it->second;
    // Listening first, so that a change after the read below invalidates what it read.
    XSelectInput(dpy_, w, kClientEvents);
    std::string t;
    // A failure is not cached, so the next call asks again.
    if (!fetchTitle(w, t)) return nullptr;
    return &(titles_[w] = std::move(t));
}

std::uint32_t X11Connection::clientPid(Window w) {
    // Asking for process ids needs version 1.2 of the X-Resource extension. The answer cannot
    // change during a connection, so it is looked up once.
    if (!resChecked_) {
        resChecked_ = true;
        int event = 0, error = 0, major = 0, minor = 0;
        hasRes_ = XResQueryExtension(dpy_, &event, &error) != 0 &&
                  XResQueryVersion(dpy_, &major, &minor) != 0 &&
                  (major > 1 || (major == 1 && minor >= 2));
    }
    if (!hasRes_) return 0;
    // Any resource of a client stands for that client here, so the window's own identifier is
    // enough to ask about its owner.
    XResClientIdSpec spec{w, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    std::uint32_t p = 0;
    if (XResQueryClientIds(dpy_, 1, &spec, &count, &ids) == Success) {
        for (long i = 0; i < count && p == 0; ++i) {
            // Gives -1 for an entry that holds no process id; the loop goes on to the next until
            // one is positive.
            const pid_t owner = XResGetClientPid(&ids[i]);
            if (owner > 0) p = static_cast<std::uint32_t>(owner);
        }
        XResClientIdsDestroy(count, ids);
    }
    return p;
}

std::uint32_t X11Connection::pid(Window w) {
    if (auto it = pids_.find(w); it != pids_.end()) return it->second;
    std::vector<unsigned long> v;
    std::uint32_t p =
        longs(w, atom_.wmPid, XA_CARDINAL, v) && !v.empty() ? static_cast<std::uint32_t>(v[0]) : 0;
    // Programs that do not say (old X programs) are asked about through the server, which knows
    // the process of each local client.
    if (p == 0) p = clientPid(w);
    // A window's identifier names one client's window, so the owner it was read for stays.
    pids_[w] = p;
    // 0 means that the owner is unknown. That answer is cached like any other, until drain sees
    // the window destroyed.
    return p;
}

void X11Connection::drain() {
    while (!lost() && XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        ++events_;
        switch (ev.type) {
            case PropertyNotify:
                if (ev.xproperty.atom == atom_.wmName || ev.xproperty.atom == XA_WM_NAME) {
                    titles_.erase(ev.xproperty.window);
                }
                break;
            case DestroyNotify:
                titles_.erase(ev.xdestroywindow.window);
                pids_.erase(ev.xdestroywindow.window);
                configured_.erase(ev.xdestroywindow.window);
                break;
            case ConfigureNotify:
                ++configured_[ev.xconfigure.window];
                break;
            case ClientMessage:
                if (ev.xclient.message_type == atom_.wmProtocols &&
                    static_cast<Atom>(ev.xclient.data.l[0]) == atom_.wmPing &&
                    ev.xclient.data.l[1] == pingStamp_) {
                    pong_ = true;
                }
                break;
            case MappingNotify:
                XRefreshKeyboardMapping(&ev.xmapping);
                break;
            default:
                break;
        }
    }
}

// Returns true as soon as done holds, and false at the deadline or when the display is lost. The
// condition is tested before the time, so it gets at least one try even with ms at 0.
bool X11Connection::waitFor(const std::function<bool()>& done, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        if (lost()) return false;
        drain();
        if (done()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // The requests made by done may have moved events from the socket into Xlib's queue while
        // reading their replies. Poll would not see those and would sleep although there is news.
        if (XEventsQueued(dpy_, QueuedAlready) > 0) continue;
        // Some changes reach this connection as no event (the input focus): look again soon.
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 10)));
    }
}

void X11Connection::waitForEvent(unsigned long long since, const std::vector<int>& others, int ms) {
    if (lost()) return;
    drain();
    XFlush(dpy_);
    if (events_ != since || XEventsQueued(dpy_, QueuedAfterReading) > 0) {
        drain();
        return;
    }
    std::vector<pollfd> fds{{ConnectionNumber(dpy_), POLLIN, 0}};
    for (int fd : others)
        fds.push_back({fd, POLLIN, 0});
    poll(fds.data(), fds.size(), ms);
    drain();
}

bool X11Connection::waitOn(Window w, const std::function<bool()>& done, int ms) {
    // A window that goes away ends the wait at once instead of using up the time, and done is not
    // asked about it. The second exists turns that case into false, so true means that done held
    // and the window is still there.
    return waitFor([&] { return !exists(w) || done(); }, ms) && exists(w);
}

bool X11Connection::exists(Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy_, w, &a) != 0;
}

int X11Connection::wmState(Window w) {
    std::vector<unsigned long> v;
    // A missing WM_STATE counts as 0, the same value as WithdrawnState: in both cases no manager
    // holds the window.
    if (!longs(w, atom_.icccmState, atom_.icccmState, v) || v.empty()) return 0;
    return static_cast<int>(v[0]);
}

bool X11Connection::managed(Window w) {
    const int s = wmState(w);
    return s == NormalState || s == IconicState;
}

bool X11Connection::iconic(Window w) {
    return wmState(w) == IconicState;
}

bool X11Connection::hidden(Window w) {
    // Unmapped alone is not enough, since a minimized window is usually unmapped too but still
    // managed. A mapped window without a manager, such as a menu, is not hidden either.
    if (managed(w)) return false;
    XWindowAttributes a;
    return XGetWindowAttributes(dpy_, w, &a) != 0 && a.map_state == IsUnmapped;
}

bool X11Connection::viewable(Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy_, w, &a) != 0 && a.map_state == IsViewable;
}

bool X11Connection::hasWindowManager() {
    std::vector<unsigned long> v;
    return longs(root_, atom_.supportingWmCheck, XA_WINDOW, v) && !v.empty() && exists(v[0]);
}

bool X11Connection::ping(Window w, int ms) {
    Atom* protocols = nullptr;
    int n = 0;
    bool answers = false;
    if (XGetWMProtocols(dpy_, w, &protocols, &n) != 0) {
        for (int i = 0; i < n; ++i)
            answers = answers || protocols[i] == atom_.wmPing;
        XFree(protocols);
    }
    if (!answers) return false;
    // A stamp of its own for every ping, so that the window manager's pings and their answers
    // are not taken for this one's.
    static long stamps = 0x5eed0000;
    pingStamp_ = ++stamps;
    pong_ = false;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = atom_.wmProtocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(atom_.wmPing);
    ev.xclient.data.l[1] = pingStamp_;
    ev.xclient.data.l[2] = static_cast<long>(w);
    XSendEvent(dpy_, w, False, NoEventMask, &ev);
    XFlush(dpy_);
    return waitOn(
        w, [&] { return pong_; }, ms);
}

bool X11Connection::awaitInput(Window w) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kInputWaitMs);
    const auto left = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long long>(ms.count(), 0));
    };
    if (!waitOn(
            w, [&] { return viewable(w); }, left()))
        return false;
    if (focusWithin(w)) return true;
    // Shown only now: the activation asked for before may have found it not yet shown.
    if (hasWindowManager()) {
        activate(w);
    } else {
        XSetInputFocus(dpy_, w, RevertToParent, CurrentTime);
        XFlush(dpy_);
    }
    return waitOn(
        w, [&] { return viewable(w) && focusWithin(w); }, left());
}

bool X11Connection::hasState(Window w, Atom state) {
    std::vector<unsigned long> v;
    // The result can be ignored because longs empties v on failure, and then no state is found.
    longs(w, atom_.wmState, XA_ATOM, v);
    return std::find(v.begin(), v.end(), state) != v.end();
}

bool X11Connection::active(Window w) {
    std::vector<unsigned long> v;
    return longs(root_, atom_.activeWindow, XA_WINDOW, v) && !v.empty() && v[0] == w;
}

bool X11Connection::focusWithin(Window w) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy_, &focus, &revert);
    // The focus is often on a child window inside w, so the search climbs from the focus through
    // its parents until it meets w or root. The limit of 16 levels keeps the number of round trips
    // bounded.
    for (int depth = 0; depth < 16 && focus != None && focus != PointerRoot; ++depth) {
        if (focus == w) return true;
        if (focus == root_) return false;
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(dpy_, focus, &rootReturn, &parent, &children, &n) == 0) return false;
        if (children != nullptr) XFree(children);
        focus = parent;
    }
    return false;
}

void X11Connection::clientMessage(Window w, Atom type, long l0, long l1, long l2, long l3,
                                  long l4) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = l0;
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    ev.xclient.data.l[4] = l4;
    // Sent to root with these two masks, the message reaches the window manager, which is the
    // client that selected SubstructureRedirect there. The window w itself is only named in it.
    XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

// Source indication 2: the request comes from a tool acting for the user (a pager), which the
// window manager's focus-stealing prevention lets through.
constexpr long kSourceTool = 2;

void X11Connection::setState(Window w, long action, Atom a, Atom b) {
    // Action 1 adds the states and 0 removes them. Two atoms in one message let both directions of
    // maximizing change together. Nothing is flushed here; the caller does that, directly or
    // through activate.
    clientMessage(w, atom_.wmState, action, static_cast<long>(a), static_cast<long>(b),
                  kSourceTool);
}

void X11Connection::activate(Window w) {
    clientMessage(w, atom_.activeWindow, kSourceTool, CurrentTime, 0);
    XFlush(dpy_);
}

std::vector<Window> X11Connection::hiddenWindows() {
    std::vector<unsigned long> list;
    longs(root_, atom_.hiddenList, XA_WINDOW, list);
    std::vector<Window> out;
    std::vector<unsigned long> mark;
    // markHidden appends, so reading backwards gives the window hidden last first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // The window carries the mark too: an identifier of a window that is gone may name
        // another program's window later.
        if (longs(*it, atom_.hiddenMark, XA_CARDINAL, mark)) out.push_back(*it);
    }
    return out;
}

void X11Connection::markHidden(Window w, bool hidden) {
    // Read, change and write back with no other client in between.
    XGrabServer(dpy_);
    std::vector<unsigned long> list;
    longs(root_, atom_.hiddenList, XA_WINDOW, list);
    // Taking w out first avoids duplicates and makes hiding it again move it to the end: with A, B
    // on the list, hiding A gives B, A. Windows that have ended leave the list on the same
    // occasion.
    std::erase_if(list, [&](unsigned long h) { return h == w || !exists(h); });
    if (hidden) {
        list.push_back(w);
        const long one = 1;
        XChangeProperty(dpy_, w, atom_.hiddenMark, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&one), 1);
    } else {
        XDeleteProperty(dpy_, w, atom_.hiddenMark);
    }
    if (list.empty()) {
        XDeleteProperty(dpy_, root_, atom_.hiddenList);
    } else {
        XChangeProperty(dpy_, root_, atom_.hiddenList, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()),
                        static_cast<int>(list.size()));
    }
    XUngrabServer(dpy_);
    // The release of the server must not stay in the buffer: until it arrives, the requests of all
    // other clients wait.
    XFlush(dpy_);
}

void X11Connection::withdraw(Window w) {
    // Recorded before the window disappears, so that a run ending in between leaves no hidden
    // window that is missing from the list.
    markHidden(w, true);
    // A frame kept from an earlier time in hiding would otherwise be applied when the window is
    // next mapped.
    XDeleteProperty(dpy_, w, atom_.keptGeometry);
    // Besides unmapping, this sends root the notice that ICCCM asks for, by which the manager also
    // lets go of a window that was already unmapped because it was iconic.
    XWithdrawWindow(dpy_, w, DefaultScreen(dpy_));
    XFlush(dpy_);
    waitOn(
        w, [&] { return !managed(w); }, kActionWaitMs);
}

void X11Connection::mapHidden(Window w, bool iconic, bool maximized) {
    XWMHints* hints = XGetWMHints(dpy_, w);
    XWMHints fresh{};
    XWMHints* h = hints != nullptr ? hints : &fresh;
    h->flags |= StateHint;
    h->initial_state = iconic ? IconicState : NormalState;
    XSetWMHints(dpy_, w, h);
    if (hints != nullptr) XFree(hints);
    // A window not shown carries its wanted states itself; the manager reads them when it maps.
    std::vector<unsigned long> states;
    longs(w, atom_.wmState, XA_ATOM, states);
    std::erase_if(states, [&](unsigned long s) {
        return s == atom_.wmStateMaxVert || s == atom_.wmStateMaxHorz;
    });
    if (maximized) {
        states.push_back(atom_.wmStateMaxVert);
        states.push_back(atom_.wmStateMaxHorz);
    }
    XChangeProperty(dpy_, w, atom_.wmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
    // Until the window manager holds the window, it stays on the list of hidden windows (so that
    // a lookup in between finds it) and keeps the frame a script gave it while it was hidden (the
    // manager places a window anew when it maps it): catchUp applies that frame once the manager
    // holds the window, here or, after a manager slower than the wait, at the next command.
    XMapWindow(dpy_, w);
    XFlush(dpy_);
    if (waitOn(
            w, [&] { return managed(w); }, kActionWaitMs))
        catchUp(w);
}

void X11Connection::catchUp(Window w) {
    if (!managed(w)) return;
    WindowRect kept;
    if (keptFrame(w, kept)) {
        moveResize(w, kept);
        XDeleteProperty(dpy_, w, atom_.keptGeometry);
        XFlush(dpy_);
    }
    std::vector<unsigned long> mark;
    if (longs(w, atom_.hiddenMark, XA_CARDINAL, mark)) markHidden(w, false);
}

bool X11Connection::keptFrame(Window w, WindowRect& r) {
    std::vector<unsigned long> v;
    if (!longs(w, atom_.keptGeometry, XA_INTEGER, v) || v.size() != 4) return false;
    // The items are signed but arrive as unsigned long. Going through long restores the sign, so a
    // left edge of -20 stays -20.
    const auto at = [&](int i) { return static_cast<int>(static_cast<long>(v[i])); };
    r = WindowRect{at(0), at(1), at(2), at(3)};
    return true;
}

void X11Connection::raise(Window w) {
    if (hidden(w)) mapHidden(w, false, false);
    activate(w);
    // A window that is not shown (its program maps it only later) gives nothing to wait for.
    waitOn(
        w, [&] { return !viewable(w) || (active(w) && focusWithin(w)); }, kActionWaitMs);
}

void X11Connection::show(Window w, ShowMode how) {
    // Taken once before anything changes, since mapHidden ends the hidden state.
    const bool wasHidden = hidden(w);
    const auto maximized = [&] {
        return hasState(w, atom_.wmStateMaxVert) && hasState(w, atom_.wmStateMaxHorz);
    };
    switch (how) {
        case ShowMode::kHide:
            if (wasHidden) {
                // Already off the screen, so only the record is renewed, which makes it the latest
                // hidden window. Unlike withdraw, this leaves a frame kept for it in place.
                markHidden(w, true);
            } else {
                withdraw(w);
            }
            return;
        case ShowMode::kShowMinimized:
            if (wasHidden) {
                mapHidden(w, true, false);
            } else {
                XIconifyWindow(dpy_, w, DefaultScreen(dpy_));
                XFlush(dpy_);
            }
            // After mapHidden this is a further wait on top of the one in there, so showing a
            // hidden window can take longer than one kActionWaitMs.
            waitOn(
                w, [&] { return iconic(w); }, kActionWaitMs);
            return;
        case ShowMode::kShowMaximized:
            if (wasHidden) {
                mapHidden(w, false, true);
            } else {
                setState(w, 1, atom_.wmStateMaxVert, atom_.wmStateMaxHorz);
            }
            activate(w);
            // Does not wait for the window to become active, unlike the normal and restore cases.
            waitOn(
                w, [&] { return maximized() && !iconic(w); }, kActionWaitMs);
            return;
        case ShowMode::kShowNormal:
            if (wasHidden) {
                mapHidden(w, false, false);
            } else {
                setState(w, 0, atom_.wmStateMaxVert, atom_.wmStateMaxHorz);
            }
            activate(w);
            waitOn(
                w, [&] { return !maximized() && !iconic(w) && active(w); }, kActionWaitMs);
            return;
        case ShowMode::kRestore:
            // A window that is shown or minimized keeps its maximized state here, whereas one that
            // was hidden comes back without it.
            if (wasHidden) mapHidden(w, false, false);
            activate(w);
            waitOn(
                w, [&] { return !iconic(w) && active(w); }, kActionWaitMs);
            return;
    }
}

void X11Connection::setTopmost(Window w) {
    if (managed(w)) {
        // For a managed window the state belongs to the manager, so it is asked to change it; the
        // property is written directly only in the case below.
        setState(w, 1, atom_.wmStateAbove);
        XFlush(dpy_);
        waitOn(
            w, [&] { return hasState(w, atom_.wmStateAbove); }, kActionWaitMs);
        return;
    }
    // Not shown: the state waits in the window's own property for when it is.
    std::vector<unsigned long> states;
    longs(w, atom_.wmState, XA_ATOM, states);
    if (std::find(states.begin(), states.end(), atom_.wmStateAbove) != states.end()) return;
    states.push_back(atom_.wmStateAbove);
    XChangeProperty(dpy_, w, atom_.wmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
    XFlush(dpy_);
}

void X11Connection::close(Window w) {
    if (managed(w)) {
        clientMessage(w, atom_.closeWindow, CurrentTime, kSourceTool);
        XFlush(dpy_);
        waitOn(
            w, [&] { return !managed(w); }, kCloseWaitMs);
        return;
    }
    // Not managed: the close request goes to the window itself, if it takes one.
    Atom* protocols = nullptr;
    int n = 0;
    bool takesDelete = false;
    if (XGetWMProtocols(dpy_, w, &protocols, &n) != 0) {
        for (int i = 0; i < n; ++i)
            takesDelete = takesDelete || protocols[i] == atom_.wmDeleteWindow;
        XFree(protocols);
    }
    if (!takesDelete) return;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = atom_.wmProtocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(atom_.wmDeleteWindow);
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, w, False, NoEventMask, &ev);
    XFlush(dpy_);
    // A client that answers the ping after the request has handled it; any other is waited for
    // until its window goes.
    if (!ping(w, kCloseWaitMs)) {
        waitOn(
            w, [] { return false; }, kCloseWaitMs);
    }
}

bool X11Connection::frameRect(Window w, WindowRect& r) {
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy_, w, &a) == 0) return false;
    // A window not shown, given a frame for when it is: that frame (the window's own geometry
    // may still change as the window manager lets it go).
    if (!managed(w) && keptFrame(w, r)) return true;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be the manager's frame, so
    // the client's corner is translated to root coordinates.
    if (XTranslateCoordinates(dpy_, w, root_, 0, 0, &x, &y, &child) == 0) return false;
    long left = 0, right = 0, top = 0, bottom = 0;
    std::vector<unsigned long> ext;
    if (managed(w) && longs(w, atom_.frameExtents, XA_CARDINAL, ext) && ext.size() == 4) {
        left = static_cast<long>(ext[0]);
        right = static_cast<long>(ext[1]);
        top = static_cast<long>(ext[2]);
        bottom = static_cast<long>(ext[3]);
    }
    // Widens the client area by the borders: a client of 800x600 at 105,130 with extents left 5,
    // right 5, top 30, bottom 5 gives a frame of 810x635 at 100,100.
    r.left = x - static_cast<int>(left);
    r.top = y - static_cast<int>(top);
    r.width = a.width + static_cast<int>(left + right);
    r.height = a.height + static_cast<int>(top + bottom);
    return true;
}

void X11Connection::moveResize(Window w, const WindowRect& r) {
    if (!managed(w)) {
        XMoveResizeWindow(dpy_, w, r.left, r.top, static_cast<unsigned>(std::max(1, r.width)),
                          static_cast<unsigned>(std::max(1, r.height)));
        // Kept on the window for when it is shown again (by this run or a later one).
        const long frame[4] = {r.left, r.top, r.width, r.height};
        XChangeProperty(dpy_, w, atom_.keptGeometry, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(frame), 4);
        XFlush(dpy_);
        return;
    }
    long left = 0, right = 0, top = 0, bottom = 0;
    std::vector<unsigned long> ext;
    if (longs(w, atom_.frameExtents, XA_CARDINAL, ext) && ext.size() == 4) {
        left = static_cast<long>(ext[0]);
        right = static_cast<long>(ext[1]);
        top = static_cast<long>(ext[2]);
        bottom = static_cast<long>(ext[3]);
    }
    const long width = std::max(1L, r.width - left - right);
    const long height = std::max(1L, r.height - top - bottom);
    WindowRect before;
    frameRect(w, before);
    const unsigned configured = configured_[w];
    // Gravity north-west: x and y place the frame's top left corner; all four fields given.
    const long flags = NorthWestGravity | (0xF << 8) | (kSourceTool << 12);
    clientMessage(w, atom_.moveResizeWindow, flags, r.left, r.top, width, height);
    XFlush(dpy_);
    // Done when the frame is the one asked for, or when the manager has answered with another
    // (a window that sizes in steps, or has a fixed size) and the frame has come to rest.
    WindowRect last = before;
    auto changed = std::chrono::steady_clock::now();
    waitOn(
        w,
        [&] {
            WindowRect now;
            if (!frameRect(w, now) || now == r) return true;
            const auto t = std::chrono::steady_clock::now();
            if (!(now == last)) {
                last = now;
                changed = t;
            }
            const bool answered = !(now == before) || configured_[w] != configured;
            return answered && t - changed >= kFrameQuiet;
        },
        kMoveWaitMs);
}

}  // namespace brenvik::platform::x11
