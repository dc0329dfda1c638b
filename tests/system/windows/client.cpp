// The test client of the window system tests: opens top-level windows with the titles given and
// writes what they receive to files, so that a test can check what a script did to them.
//
//   client [--no-pid] [--churn] [--spare N] [--ping] [--lag MS] [--map-after MS]
//          [--map-on-signal] LOG TITLE...
//
// --no-pid leaves out _NET_WM_PID, as old X programs do. --churn, once ready, replaces the first
// window by a new one of the same title every 30 ms, for ever. --spare N gives a keysym (F35) to
// every keycode without one but N of them, before the windows open, so that a text of many
// characters without a key makes the typing take turns on few keycodes. --ping takes and
// answers _NET_WM_PING. --lag MS reads its events only every MS milliseconds, as a client busy
// elsewhere does. --map-after MS maps the windows that long after it has made them,
// --map-on-signal when SIGUSR1 comes.
//
// LOG gets one line "ready" once every window is mapped, and the keys each window receives as
// they arrive: the text a key types, or "<NAME>" for a key that types none (with C-, A-, S- in
// front for Ctrl, Alt, Shift held), each window's keys after a line "window N:" when it takes
// over from another. LOG.geometry holds "LEFT TOP WIDTH HEIGHT" of the first window's inside
// (root coordinates), rewritten at every change, and LOG.pid the client's process id (written
// before LOG, so that a test that has seen LOG can end the client, --no-pid or not). A close
// request ends the client after a line "closed". The windows are 320 by 200 pixels at 100, 100.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::FILE* logFile = nullptr;
std::string geometryPath;

void Log(const std::string& s) {
    std::fputs(s.c_str(), logFile);
    std::fflush(logFile);
}

void WriteGeometry(Display* dpy, Window w) {
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy, w, &a) == 0) return;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    const std::string tmp = geometryPath + ".tmp";
    if (std::FILE* f = std::fopen(tmp.c_str(), "w")) {
        std::fprintf(f, "%d %d %d %d\n", x, y, a.width, a.height);
        std::fclose(f);
        std::rename(tmp.c_str(), geometryPath.c_str());
    }
}

bool answerPing = false;

Window MakeWindow(Display* dpy, const std::string& title, bool withPid, bool map = true) {
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom netPid = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    const Window w =
        XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 100, 100, 320, 200, 0, 0, 0xffffff);
    XChangeProperty(dpy, w, netName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XChangeProperty(dpy, w, XA_WM_NAME, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    if (withPid) {
        const long pid = getpid();
        XChangeProperty(dpy, w, netPid, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
    }
    XClassHint cls{const_cast<char*>("client"), const_cast<char*>("BrenvikTestClient")};
    XSetClassHint(dpy, w, &cls);
    Atom protocols[] = {deleteWindow, XInternAtom(dpy, "_NET_WM_PING", False)};
    XSetWMProtocols(dpy, w, protocols, answerPing ? 2 : 1);
    XSelectInput(dpy, w, KeyPressMask | StructureNotifyMask | FocusChangeMask);
    if (map) XMapWindow(dpy, w);
    return w;
}

// Leaves n keycodes without keysyms. The keycodes from the first one changed to the last one
// are written in one request (the others among them as they are): the window manager rereads
// its key bindings at every change of the mapping, which takes it tens of milliseconds, and a
// request per keycode kept it from mapping the windows for a second.
void KeepSpare(Display* dpy, int n) {
    int first = 0, last = 0;
    XDisplayKeycodes(dpy, &first, &last);
    int perCode = 0;
    const int count = last - first + 1;
    KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(first), count, &perCode);
    if (map == nullptr) return;
    int from = count, to = -1;
    for (int code = 0; code < count; ++code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[code * perCode + i] == NoSymbol;
        if (!empty) continue;
        if (n > 0) {
            --n;
            continue;
        }
        map[code * perCode] = XK_F35;
        from = std::min(from, code);
        to = code;
    }
    if (to >= from) {
        XChangeKeyboardMapping(dpy, first + from, perCode, map + from * perCode, to - from + 1);
    }
    XFree(map);
    XSync(dpy, False);
}

// Replaces w by a new window of the same title every 30 ms, until the display goes.
[[noreturn]] void Churn(Display* dpy, Window w, const std::string& title) {
    while (true) {
        XSync(dpy, True);
        usleep(30000);
        XDestroyWindow(dpy, w);
        w = MakeWindow(dpy, title, true);
        XFlush(dpy);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool withPid = true;
    bool churn = false;
    int spare = -1;
    int lag = 0;
    int mapAfter = -1;
    bool mapOnSignal = false;
    while (argc > 1 && argv[1][0] == '-' && argv[1][1] == '-') {
        const std::string flag = argv[1];
        if (flag == "--no-pid") {
            withPid = false;
        } else if (flag == "--churn") {
            churn = true;
        } else if (flag == "--spare" && argc > 2) {
            spare = std::atoi(argv[2]);
            --argc;
            ++argv;
        } else if (flag == "--map-on-signal") {
            mapOnSignal = true;
        } else if (flag == "--ping") {
            answerPing = true;
        } else if ((flag == "--lag" || flag == "--map-after") && argc > 2) {
            (flag == "--lag" ? lag : mapAfter) = std::atoi(argv[2]);
            --argc;
            ++argv;
        } else {
            break;
        }
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: client [--no-pid] [--churn] [--spare N] [--ping] [--lag MS] "
                     "[--map-after MS] [--map-on-signal] LOG TITLE [TITLE...]\n");
        return 64;
    }
    // SIGUSR1 waits for sigwait, from before the process id is written.
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigprocmask(SIG_BLOCK, &usr1, nullptr);
    std::setlocale(LC_ALL, "C.UTF-8");
    XSetLocaleModifiers("@im=none");
    if (std::FILE* f = std::fopen((std::string(argv[1]) + ".pid").c_str(), "w")) {
        std::fprintf(f, "%ld\n", static_cast<long>(getpid()));
        std::fclose(f);
    }
    logFile = std::fopen(argv[1], "w");
    if (logFile == nullptr) {
        std::perror(argv[1]);
        return 73;
    }
    geometryPath = std::string(argv[1]) + ".geometry";
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) {
        std::fprintf(stderr, "client: no display\n");
        return 69;
    }
    if (spare >= 0) KeepSpare(dpy, spare);
    const Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XIM im = XOpenIM(dpy, nullptr, nullptr, nullptr);

    std::vector<Window> windows;
    std::vector<XIC> ics;
    for (int i = 2; i < argc; ++i) {
        const Window w = MakeWindow(dpy, argv[i], withPid, mapAfter < 0 && !mapOnSignal);
        windows.push_back(w);
        ics.push_back(im != nullptr
                          ? XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                      XNClientWindow, w, XNFocusWindow, w, nullptr)
                          : nullptr);
    }
    if (mapAfter >= 0 || mapOnSignal) {
        XFlush(dpy);
        if (mapOnSignal) {
            int sig = 0;
            sigwait(&usr1, &sig);
        } else {
            usleep(static_cast<useconds_t>(mapAfter) * 1000);
        }
        for (Window w : windows)
            XMapWindow(dpy, w);
    }
    const Atom protocolsAtom = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom pingAtom = XInternAtom(dpy, "_NET_WM_PING", False);
    // Ready once every window has been mapped.
    std::size_t mapped = 0;
    std::vector<bool> seen(windows.size(), false);
    int lastWindow = 0;
    while (true) {
        // A window manager that is still starting may drop a map request: ask again for the
        // windows that have not been mapped after a second.
        if (mapped < windows.size() && XPending(dpy) == 0) {
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            if (poll(&p, 1, 1000) == 0) {
                for (std::size_t i = 0; i < windows.size(); ++i) {
                    if (!seen[i]) XMapWindow(dpy, windows[i]);
                }
                XFlush(dpy);
                continue;
            }
        }
        // A lagging client looks at its connection only now and then, and then reads what has
        // come since in one go.
        if (lag > 0 && XQLength(dpy) == 0) usleep(static_cast<useconds_t>(lag) * 1000);
        XEvent ev;
        XNextEvent(dpy, &ev);
        int index = -1;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (windows[i] == ev.xany.window) index = static_cast<int>(i);
        }
        switch (ev.type) {
            case MapNotify:
                if (index >= 0 && !seen[index]) {
                    seen[index] = true;
                    if (++mapped == windows.size()) {
                        Log("ready\n");
                        if (churn) Churn(dpy, windows[0], argv[2]);
                    }
                }
                if (index == 0) WriteGeometry(dpy, windows[0]);
                break;
            case ConfigureNotify:
                if (index == 0) WriteGeometry(dpy, windows[0]);
                break;
            case MappingNotify:
                XRefreshKeyboardMapping(&ev.xmapping);
                break;
            case KeyPress: {
                if (index < 0) break;
                if (index + 1 != lastWindow && windows.size() > 1) {
                    Log("\nwindow " + std::to_string(index + 1) + ":");
                }
                lastWindow = index + 1;
                char buf[64];
                KeySym sym = NoSymbol;
                Status status = 0;
                int n = 0;
                if (ics[index] != nullptr) {
                    n = Xutf8LookupString(ics[index], &ev.xkey, buf, sizeof buf - 1, &sym, &status);
                } else {
                    n = XLookupString(&ev.xkey, buf, sizeof buf - 1, &sym, nullptr);
                }
                if (n < 0) n = 0;
                buf[n] = '\0';
                if (IsModifierKey(sym)) break;
                const bool ctrl = (ev.xkey.state & ControlMask) != 0;
                const bool alt = (ev.xkey.state & Mod1Mask) != 0;
                const bool shift = (ev.xkey.state & ShiftMask) != 0;
                const bool printable =
                    n > 0 && static_cast<unsigned char>(buf[0]) >= 0x20 && buf[0] != 0x7f;
                if (printable && !ctrl && !alt) {
                    Log(buf);
                } else {
                    const KeySym base = XLookupKeysym(&ev.xkey, 0);
                    const char* name = XKeysymToString(base != NoSymbol ? base : sym);
                    Log(std::string("<") + (ctrl ? "C-" : "") + (alt ? "A-" : "") +
                        (shift ? "S-" : "") + (name != nullptr ? name : "?") + ">");
                }
                break;
            }
            case ClientMessage:
                if (ev.xclient.message_type == protocolsAtom &&
                    static_cast<Atom>(ev.xclient.data.l[0]) == pingAtom) {
                    // The answer goes to the root window, the rest of the message as it came.
                    ev.xclient.window = DefaultRootWindow(dpy);
                    XSendEvent(dpy, ev.xclient.window, False,
                               SubstructureNotifyMask | SubstructureRedirectMask, &ev);
                    XFlush(dpy);
                    break;
                }
                if (static_cast<Atom>(ev.xclient.data.l[0]) == deleteWindow) {
                    Log("\nclosed\n");
                    XCloseDisplay(dpy);
                    return 0;
                }
                break;
            default:
                break;
        }
    }
}
