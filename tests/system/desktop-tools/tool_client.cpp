// The test client of the tests of waits, hotkeys and screen colours: opens one window of a
// colour after a delay, repaints it in another colour later, or holds a key combination the way
// another program would.
//
//   tool_client LOG [--title T] [--colour RRGGBB] [--delay MS] [--repaint MS RRGGBB]
//               [--hold KEYSYM] [--num-lock]
//
// --num-lock writes "on" or "off" to LOG: whether Num Lock is locked, and ends.
// --hold grabs Ctrl+Alt and the key of KEYSYM on the root window (no window then) and writes
// "held" or "refused" to LOG. Otherwise LOG gets "mapped NS" once the window is mapped (NS: the
// realtime clock in nanoseconds), "repainted NS" after the repaint, and the window's inside in
// root coordinates, "inside LEFT TOP WIDTH HEIGHT". The window is 200 by 150 pixels, of the class
// "ToolClient", with its process in _NET_WM_PID.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

std::FILE* logFile = nullptr;
bool refused = false;

void Log(const std::string& s) {
    std::fprintf(logFile, "%s\n", s.c_str());
    std::fflush(logFile);
}

long long NowNs() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

unsigned long Pixel(Display* dpy, const char* rrggbb) {
    XColor c;
    const std::string spec = std::string("#") + rrggbb;
    XParseColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), spec.c_str(), &c);
    XAllocColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), &c);
    return c.pixel;
}

int NoteError(Display*, XErrorEvent* e) {
    if (e->error_code == BadAccess) refused = true;
    return 0;
}

// Waits up to ms for an event; false when none came.
bool WaitEvent(Display* dpy, int ms) {
    if (XPending(dpy) > 0) return true;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    logFile = std::fopen(argv[1], "w");
    if (logFile == nullptr) return 2;
    std::string title = "Tool Window";
    const char* colour = "3366CC";
    const char* repaintColour = nullptr;
    const char* hold = nullptr;
    int delay = 0, repaintAfter = -1;
    bool numLock = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--title" && i + 1 < argc)
            title = argv[++i];
        else if (a == "--colour" && i + 1 < argc)
            colour = argv[++i];
        else if (a == "--delay" && i + 1 < argc)
            delay = std::atoi(argv[++i]);
        else if (a == "--repaint" && i + 2 < argc) {
            repaintAfter = std::atoi(argv[++i]);
            repaintColour = argv[++i];
        } else if (a == "--hold" && i + 1 < argc)
            hold = argv[++i];
        else if (a == "--num-lock")
            numLock = true;
        else
            return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return 1;
    if (numLock) {
        XkbStateRec state;
        XkbGetState(dpy, XkbUseCoreKbd, &state);
        const unsigned int mask = XkbKeysymToModifiers(dpy, XK_Num_Lock);
        Log(mask != 0 && (state.locked_mods & mask) != 0 ? "on" : "off");
        return 0;
    }
    if (hold != nullptr) {
        XSetErrorHandler(NoteError);
        const KeyCode code = XKeysymToKeycode(dpy, XStringToKeysym(hold));
        const Window root = DefaultRootWindow(dpy);
        XGrabKey(dpy, code, ControlMask | Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
        XSync(dpy, False);
        Log(refused ? "refused" : "held");
        while (true) {
            XEvent ev;
            XNextEvent(dpy, &ev);
        }
    }
    if (delay > 0) poll(nullptr, 0, delay);
    const int screen = DefaultScreen(dpy);
    const Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 300, 200, 200, 150, 0, 0,
                                         Pixel(dpy, colour));
    XStoreName(dpy, w, title.c_str());
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XClassHint hint{const_cast<char*>("toolclient"), const_cast<char*>("ToolClient")};
    XSetClassHint(dpy, w, &hint);
    const long pid = getpid();
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XSelectInput(dpy, w, StructureNotifyMask | ExposureMask);
    XMapWindow(dpy, w);
    bool mapped = false;
    long long mappedAt = 0;
    while (true) {
        int wait = -1;
        if (mapped && repaintAfter >= 0) {
            const long long left = mappedAt + repaintAfter * 1000000LL - NowNs();
            wait = left > 0 ? static_cast<int>(left / 1000000 + 1) : 0;
        }
        if (!WaitEvent(dpy, wait)) {
            // The time for the repaint has come.
            XSetWindowBackground(dpy, w, Pixel(dpy, repaintColour));
            XClearWindow(dpy, w);
            XSync(dpy, False);
            Log("repainted " + std::to_string(NowNs()));
            repaintAfter = -1;
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == MapNotify && !mapped) {
            mapped = true;
            mappedAt = NowNs();
            Log("mapped " + std::to_string(mappedAt));
        }
        if (ev.type == MapNotify || ev.type == ConfigureNotify || ev.type == Expose) {
            int x = 0, y = 0;
            Window child = 0;
            XWindowAttributes a;
            XGetWindowAttributes(dpy, w, &a);
            XTranslateCoordinates(dpy, w, RootWindow(dpy, screen), 0, 0, &x, &y, &child);
            const std::string inside = "inside " + std::to_string(x) + " " + std::to_string(y) +
                                       " " + std::to_string(a.width) + " " +
                                       std::to_string(a.height);
            Log(inside);
        }
    }
}
