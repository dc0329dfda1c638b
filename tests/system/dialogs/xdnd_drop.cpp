// Drops files on a window as a file manager would, through the XDND protocol: enter, position,
// drop, the file list served as text/uri-list from the drag's selection, and the target's
// "finished". For the dialog system tests.
//
//   xdnd_drop WINDOW X Y FILE...     (X, Y inside WINDOW; FILE an absolute path)
//
// Exits 0 once the target has taken the drop, 1 when it refused it or did not answer in time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One limit for the whole exchange after the position message: waiting for the status and waiting
// for the finish share these five seconds.
constexpr int kTimeoutMs = 5000;

// Set by main before the helpers run: A needs display, and Send needs all three.
Display* display = nullptr;
Window source = 0;
Window target = 0;

Atom A(const char* name) {
    return XInternAtom(display, name, False);
}

// l[0] carries the source window in every message, so the target knows where to send its replies.
// With an empty event mask the server delivers the event to the client that created the target
// window.
void Send(Atom type, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = display;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &e);
    XFlush(display);
}

// "file://" and the path with every byte outside the unreserved ones and "/" percent-encoded.
std::string Uri(const std::string& path) {
    std::string uri = "file://";
    // Unsigned, because isalnum is undefined for negative values and a sign-extended byte would
    // print more than two hex digits. The byte 0xC3 becomes "%C3".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        }
    }
    return uri;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: xdnd_drop WINDOW X Y FILE...\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xdnd_drop: no display\n");
        return 2;
    }
    // Base 0 takes the window id in decimal or, with a 0x prefix, in hexadecimal.
    target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    std::string list;
    for (int i = 4; i < argc; ++i)
        list += Uri(argv[i]) + "\r\n";

    const Atom aware = A("XdndAware"), selection = A("XdndSelection"), enter = A("XdndEnter"),
               position = A("XdndPosition"), status = A("XdndStatus"), drop = A("XdndDrop"),
               finished = A("XdndFinished"), copy = A("XdndActionCopy"),
               uriList = A("text/uri-list");
    // The version the target speaks, from its XdndAware property.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asking for a property the window lacks still succeeds, with no items, so the data and count
    // are tested as well as the status.
    if (XGetWindowProperty(display, target, aware, 0, 1, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr || count == 0) {
        std::fprintf(stderr, "xdnd_drop: window 0x%lx takes no drops\n", target);
        return 1;
    }
    // Xlib hands out 32-bit items in longs, hence the read through an Atom pointer. The lower
    // version wins: a target at 3 gets 3, one at 6 gets 5.
    const long version = std::min<long>(5, static_cast<long>(*reinterpret_cast<Atom*>(data)));
    XFree(data);

    const Window root = DefaultRootWindow(display);
    source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    // Owned before the enter message goes out, because the target fetches the file list by
    // converting this selection and the server passes that request to its owner.
    XSetSelectionOwner(display, selection, source, CurrentTime);
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, target, root, x, y, &rootX, &rootY, &child);

    // The version sits in the top byte, so 5 gives 0x05000000. Bit 0 stays clear, which says that
    // the types offered fit in the last three fields; zeros fill the unused ones.
    Send(enter, version << 24, static_cast<long>(uriList), 0, 0);
    // The point is in root coordinates, x in the high 16 bits and y in the low: 300, 200 is sent
    // as 19661000.
    Send(position, 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
         static_cast<long>(copy));

    bool accepted = false;
    bool dropped = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        // Events may already be in Xlib's own queue, where poll on the socket would not see them,
        // so the queue is looked at first. The 50 ms wait lets the deadline be tested again.
        if (XPending(display) == 0) {
            poll(&fd, 1, 50);
            continue;
        }
        XEvent e;
        XNextEvent(display, &e);
        // Once the drop is sent, later status messages are ignored, so it is sent only once.
        if (e.type == ClientMessage && e.xclient.message_type == status && !dropped) {
            accepted = (e.xclient.data.l[1] & 1) != 0;
            if (!accepted) {
                std::fprintf(stderr, "xdnd_drop: the window refused the drop\n");
                return 1;
            }
            Send(drop, 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (e.type == SelectionRequest) {
            // The target asks for the dropped files.
            XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.display = display;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            // None tells the requestor that the conversion was refused; it stays for every target
            // other than the file list.
            reply.xselection.property = None;
            if (r.target == uriList) {
                // Old requestors may leave the property out; by convention the target atom then
                // names it.
                const Atom property = r.property != None ? r.property : r.target;
                // Stored before the notify event is sent, since the requestor reads the property
                // as soon as that event arrives.
                XChangeProperty(display, r.requestor, property, uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()),
                                static_cast<int>(list.size()));
                reply.xselection.property = property;
            }
            XSendEvent(display, r.requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
            XCloseDisplay(display);
            return 0;
        }
    }
    // accepted tells which of the two answers was still due when time ran out.
    std::fprintf(stderr, "xdnd_drop: no answer from the window (%s)\n",
                 accepted ? "no finish" : "no status");
    return 1;
}
