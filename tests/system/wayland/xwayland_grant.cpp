// Lets the programs of the root user use the X display named by DISPLAY: XWayland, started by
// sway as the unprivileged user of the tests, admits only that user's programs. Run by sway as
// that user; exits 0 once the server has taken the entry.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

int main() {
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) {
        std::fputs("xwayland_grant: no display\n", stderr);
        return 1;
    }
    // "localuser" and "root", separated by a nul: the server-interpreted address of a user.
    static char address[] = "localuser\0root";
    XHostAddress host{};
    host.family = FamilyServerInterpreted;
    XServerInterpretedAddress si{};
    si.type = address;
    si.typelength = static_cast<int>(std::strlen("localuser"));
    si.value = address + si.typelength + 1;
    si.valuelength = static_cast<int>(std::strlen("root"));
    host.address = reinterpret_cast<char*>(&si);
    host.length = sizeof(si);
    XAddHost(dpy, &host);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return 0;
}
