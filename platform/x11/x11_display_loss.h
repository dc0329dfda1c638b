// Connections to the X server that outlive the server: when the display goes away (the server
// ends, the network drops), Xlib's default is to end the program. A display opened here is
// marked lost instead, every later call on it fails at once, and the program goes on; the
// layers above answer as they do without a display.
#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace brenvik::platform::x11 {

// Opens the display named by $DISPLAY as XOpenDisplay does, with the handling above; null when
// it cannot be opened.
Display* OpenDisplay();
// Closes a display of OpenDisplay, lost or not.
void CloseDisplay(Display* dpy);

// Whether the connection to dpy has broken.
bool DisplayLost(Display* dpy);

// Called once, on the thread that noticed it, when the first display of the program is lost.
void OnDisplayLost(std::function<void()> report);

}  // namespace brenvik::platform::x11
