// One connection to the X server and the window operations on it, after the EWMH and ICCCM
// conventions. Each thread that acts on windows has a connection of its own.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/window_system.h"

namespace brenvik::platform::x11 {

class X11Connection {
  public:
    // Opens the display named by $DISPLAY; null with the reason when it cannot.
    static std::unique_ptr<X11Connection> Open(std::string& why);
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;
    ~X11Connection();

    Display* display() const { return dpy_; }
    // Whether the connection has broken; every call fails from then on.
    bool lost() const;

    // The clients of the window manager, front-most first.
    std::vector<Window> clients();
    // The windows hidden through this service, by any program on the display, newest first.
    // They are listed on the root window, so that a later run finds a window an earlier one hid.
    std::vector<Window> hiddenWindows();
    // Root's children that belong to this process and are no client of the window manager.
    std::vector<Window> ownWindows(const std::vector<Window>& except);
    // The window's title as UTF-8, or null when the window is gone.
    const std::string* title(Window w);
    // The process that owns the window: its _NET_WM_PID, else the process of the client that
    // made it as the X server knows it (the X Resource extension); 0 when neither tells.
    std::uint32_t pid(Window w);

    // Hears of w's property changes, its being mapped and its end from now on (they wake
    // waitForEvent).
    void listen(Window w);
    bool exists(Window w);
    bool managed(Window w);  // the window manager holds it (shown or minimised)
    bool iconic(Window w);
    bool hidden(Window w);    // neither managed nor mapped
    bool viewable(Window w);  // mapped, and so are all its ancestors
    bool hasWindowManager();  // an EWMH window manager runs on the display

    // Whether the client of w has read every event sent to it before this call: it answered a
    // _NET_WM_PING within ms. False at once when the window does not take the ping.
    bool ping(Window w, int ms);
    // Waits, within a bound, until w is viewable and has the input focus, asking for the focus
    // again once it is viewable; whether it got there.
    bool awaitInput(Window w);
    // Completes the showing of a window that the window manager has taken over since mapHidden
    // let it go: applies the frame POSITION gave it while it was not shown, and takes it off the
    // list of hidden windows. Nothing for any other window.
    void catchUp(Window w);

    void raise(Window w);
    void show(Window w, ShowMode how);
    void setTopmost(Window w);
    void close(Window w);
    bool frameRect(Window w, WindowRect& r);
    void moveResize(Window w, const WindowRect& r);

    // Handles the events that arrived (title changes, windows destroyed).
    void drain();
    // Waits until done() holds or ms milliseconds have passed; whether it holds.
    bool waitFor(const std::function<bool()>& done, int ms);
    // The same for a change to the window w, ending at once when w is gone (then false).
    bool waitOn(Window w, const std::function<bool()>& done, int ms);
    // How many events this connection has handled so far.
    unsigned long long events() const { return events_; }
    // Waits until an event comes to this connection (root's properties, windows made, mapped or
    // destroyed: see the constructor), one of the descriptors others becomes readable, or ms
    // milliseconds have passed; then handles the events that came. Returns at once when events
    // have been handled since events() was since (by a wait in between, say).
    void waitForEvent(unsigned long long since, const std::vector<int>& others, int ms);

  private:
    explicit X11Connection(Display* dpy);

    bool longs(Window w, Atom property, Atom type, std::vector<unsigned long>& out);
    std::uint32_t clientPid(Window w);
    bool fetchTitle(Window w, std::string& out);
    int wmState(Window w);
    bool hasState(Window w, Atom state);
    bool active(Window w);
    bool focusWithin(Window w);
    void clientMessage(Window w, Atom type, long l0, long l1 = 0, long l2 = 0, long l3 = 0,
                       long l4 = 0);
    void setState(Window w, long action, Atom a, Atom b = 0);
    void activate(Window w);
    void withdraw(Window w);
    void mapHidden(Window w, bool iconic, bool maximized);
    // The frame POSITION gave the window while it was not shown; false when none.
    bool keptFrame(Window w, WindowRect& r);
    // Adds w to the list of hidden windows (newest last) and marks it, or takes it off; windows
    // that are gone leave the list at the same time.
    void markHidden(Window w, bool hidden);

    Display* dpy_;
    Window root_;
    std::unordered_map<Window, std::string> titles_;
    std::unordered_map<Window, std::uint32_t> pids_;
    std::unordered_map<Window, unsigned> configured_;  // ConfigureNotify events seen, by window
    unsigned long long events_ = 0;                    // the events handled
    long pingStamp_ = 0;                               // the stamp of the last ping sent
    bool pong_ = false;                                // its answer has come
    bool resChecked_ = false;
    bool hasRes_ = false;  // the server offers XResQueryClientIds (X-Resource 1.2)

    struct Atoms {
        Atom clientListStacking, clientList, wmName, utf8String, wmState, wmStateAbove,
            wmStateMaxVert, wmStateMaxHorz, activeWindow, closeWindow, moveResizeWindow,
            frameExtents, wmPid, icccmState, wmProtocols, wmDeleteWindow, compoundText, hiddenList,
            hiddenMark, keptGeometry, wmPing, supportingWmCheck;
    } atom_{};
};

}  // namespace brenvik::platform::x11
