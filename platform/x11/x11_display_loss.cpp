#include "platform/x11/x11_display_loss.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace brenvik::platform::x11 {
namespace {

std::mutex g_mutex;
std::vector<Display*> g_lost;  // the displays of OpenDisplay whose connection broke
std::function<void()> g_report;
bool g_reported = false;

// Xlib calls this first when a connection breaks; the default prints and the default exit
// handler ends the program. Both are replaced: nothing is printed here (the program says it
// once, through OnDisplayLost).
int QuietIoError(Display*) {
    return 0;
}

// Called instead of exit(): marks the display; Xlib then returns from the call that failed, and
// every later call on the display fails without touching the connection.
void MarkLost(Display* dpy, void*) {
    std::function<void()> report;
    {
        std::lock_guard lock(g_mutex);
        if (std::find(g_lost.begin(), g_lost.end(), dpy) == g_lost.end()) g_lost.push_back(dpy);
        if (!g_reported) {
            g_reported = true;
            report = g_report;
        }
    }
    if (report) report();
}

}  // namespace

Display* OpenDisplay() {
    static std::once_flag once;
    std::call_once(once, [] { XSetIOErrorHandler(QuietIoError); });
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return nullptr;
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy != nullptr) XSetIOErrorExitHandler(dpy, MarkLost, nullptr);
    return dpy;
}

void CloseDisplay(Display* dpy) {
    if (dpy == nullptr) return;
    XCloseDisplay(dpy);
    std::lock_guard lock(g_mutex);
    std::erase(g_lost, dpy);
}

bool DisplayLost(Display* dpy) {
    std::lock_guard lock(g_mutex);
    return std::find(g_lost.begin(), g_lost.end(), dpy) != g_lost.end();
}

void OnDisplayLost(std::function<void()> report) {
    std::lock_guard lock(g_mutex);
    g_report = std::move(report);
}

}  // namespace brenvik::platform::x11
