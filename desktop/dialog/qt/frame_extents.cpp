#include "desktop/dialog/qt/frame_extents.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace brenvik::desktop::qt {
namespace {

// How long the window manager may take to answer.
constexpr auto kAnswerWithin = std::chrono::seconds(3);

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit items of a property, or none.
Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name,
                                         xcb_atom_t type) {
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 1024), nullptr));
    if (r && (r->format != 32 || r->type != type)) r.reset();
    return r;
}

bool Supported(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature) {
    const auto r = Property(c, root, Intern(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (!r) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < n; ++i) {
        if (atoms[i] == feature) return true;
    }
    return false;
}

bool Extents(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, FrameExtents& out) {
    const auto r = Property(c, w, name, XCB_ATOM_CARDINAL);
    if (!r || xcb_get_property_value_length(r.get()) != 16) return false;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    out = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
           static_cast<int>(v[3])};
    return true;
}

}  // namespace

bool AskFrameExtents(std::uint32_t window, FrameExtents& out) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> owner(c, xcb_disconnect);
    if (xcb_connection_has_error(c) != 0) return false;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    if (it.rem == 0) return false;
    const xcb_window_t root = it.data->root;
    const xcb_atom_t request = Intern(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Intern(c, "_NET_FRAME_EXTENTS");
    if (!Supported(c, root, request)) return false;

    xcb_window_t w = window;
    if (w == 0) {
        w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    // This connection hears of the window's property changes; the window's owner is not
    // disturbed (every client chooses its own events).
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);

    const auto deadline = std::chrono::steady_clock::now() + kAnswerWithin;
    bool answered = false;
    while (!answered) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == w &&
                p->atom == extents && p->state == XCB_PROPERTY_NEW_VALUE) {
                answered = Extents(c, w, extents, out);
            }
            std::free(e);
        }
        if (answered || xcb_connection_has_error(c) != 0) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&pfd, 1, static_cast<int>(left.count()));
    }
    if (window == 0) xcb_destroy_window(c, w);
    xcb_flush(c);
    return answered;
}

}  // namespace brenvik::desktop::qt
