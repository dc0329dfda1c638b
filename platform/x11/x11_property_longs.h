// The 32-bit items of a window property (a window list, a pid, frame extents), read on a display
// connection of the caller's own.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace brenvik::platform::x11 {

// The items of property (of type) on w, up to maxItems of them; none when it is not set, not of
// 32-bit items or cannot be read.
inline std::vector<unsigned long> PropertyLongs(Display* dpy, Window w, Atom property, Atom type,
                                                long maxItems = 1 << 16) {
    std::vector<unsigned long> out;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, property, 0, maxItems, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        actual != None && format == 32 && data != nullptr) {
        const unsigned long* p = reinterpret_cast<const unsigned long*>(data);
        out.assign(p, p + count);
    }
    if (data != nullptr) XFree(data);
    return out;
}

}  // namespace brenvik::platform::x11
