// A clipboard manager for the system tests, as the desktop's would behave: it owns
// CLIPBOARD_MANAGER, and when a program that owns the clipboard asks it to SAVE_TARGETS, it takes
// that program's text (UTF8_STRING) and then owns the clipboard itself, answering with the text
// until it is killed. It prints "ready" once it owns CLIPBOARD_MANAGER and "saved" once it holds
// a text.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Both are set by main before Notify runs; Atom needs only the connection. The one window owns
// both selections and receives the fetched text.
xcb_connection_t* conn;
xcb_window_t window;

// Waits for the server's answer, and creates the atom if it does not exist yet. The reply is
// allocated by xcb and freed here.
xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        conn, xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
}

// Ends a selection request. The property must already hold the data when this is called;
// XCB_ATOM_NONE as the property means that the request is refused.
void Notify(xcb_window_t requestor, xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property,
            xcb_timestamp_t time) {
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = time;
    n.requestor = requestor;
    n.selection = selection;
    n.target = target;
    n.property = property;
    xcb_send_event(conn, 0, requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
    xcb_flush(conn);
}

}  // namespace

int main() {
    int screenNumber = 0;
    conn = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn) != 0) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    window = xcb_generate_id(conn);
    // Never mapped: it serves only as a selection owner and as a place for the incoming property.
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const xcb_atom_t manager = Atom("CLIPBOARD_MANAGER");
    const xcb_atom_t clipboard = Atom("CLIPBOARD");
    const xcb_atom_t saveTargets = Atom("SAVE_TARGETS");
    const xcb_atom_t targets = Atom("TARGETS");
    const xcb_atom_t utf8 = Atom("UTF8_STRING");
    const xcb_atom_t incoming = Atom("TEST_MANAGER_TEXT");
    xcb_set_selection_owner(conn, window, manager, XCB_CURRENT_TIME);
    xcb_flush(conn);
    std::puts("ready");
    // stdout is buffered when it is a pipe, so without the flush a waiting test would not see the
    // line.
    std::fflush(stdout);

    std::string text;
    // False until the first successful save; clipboard requests are refused until then.
    bool holding = false;
    // The SAVE_TARGETS request being served while the text is fetched.
    xcb_selection_request_event_t saving{};
    // Allows one save at a time: a SAVE_TARGETS request that comes in during a fetch is refused by
    // the last branch below.
    bool fetching = false;

    while (xcb_generic_event_t* e = xcb_wait_for_event(conn)) {
        // The top bit marks events sent by another client, as a selection owner's answers are:
        // 0x9F becomes 0x1F, the selection notify type.
        const int type = e->response_type & 0x7F;
        if (type == XCB_SELECTION_REQUEST) {
            const auto& r = *reinterpret_cast<xcb_selection_request_event_t*>(e);
            if (r.selection == manager && r.target == saveTargets && !fetching) {
                // Copied, because the event is freed at the end of this pass and the answer goes
                // out in a later one.
                saving = r;
                fetching = true;
                // Only starts the fetch. The owner puts the text in the incoming property on this
                // window, and its notify event brings the loop to the branch below.
                xcb_convert_selection(conn, window, clipboard, utf8, incoming, r.time);
                xcb_flush(conn);
            } else if (r.selection == clipboard && holding &&
                       (r.target == utf8 || r.target == targets)) {
                if (r.target == utf8) {
                    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, r.requestor, r.property, utf8,
                                        8, static_cast<std::uint32_t>(text.size()), text.data());
                } else {
                    // TARGETS is answered with the list of what can be asked for, as two 32-bit
                    // atoms.
                    const xcb_atom_t list[] = {targets, utf8};
                    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, r.requestor, r.property,
                                        XCB_ATOM_ATOM, 32, 2, list);
                }
                Notify(r.requestor, r.selection, r.target, r.property, r.time);
            } else {
                Notify(r.requestor, r.selection, r.target, XCB_ATOM_NONE, r.time);
            }
        } else if (type == XCB_SELECTION_NOTIFY && fetching) {
            const auto& n = *reinterpret_cast<xcb_selection_notify_event_t*>(e);
            bool ok = false;
            if (n.property != XCB_ATOM_NONE) {
                // The length counts four-byte units, so one read takes up to 262144 bytes. The 1
                // asks the server to delete the property once it has been read to its end.
                xcb_get_property_reply_t* p = xcb_get_property_reply(
                    conn, xcb_get_property(conn, 1, window, incoming, utf8, 0, 1 << 16), nullptr);
                // A reply of another type leaves the earlier text as it was and makes the save
                // fail.
                if (p != nullptr && p->type == utf8) {
                    text.assign(static_cast<const char*>(xcb_get_property_value(p)),
                                static_cast<std::size_t>(xcb_get_property_value_length(p)));
                    ok = true;
                }
                std::free(p);
            }
            // Cleared after a failure too, so that the next save request can be served.
            fetching = false;
            // The requestor is answered before the clipboard changes hands. Its own property atom
            // signals success, though no data is stored there.
            Notify(saving.requestor, saving.selection, saving.target,
                   ok ? saving.property : xcb_atom_t{XCB_ATOM_NONE}, saving.time);
            if (ok) {
                xcb_set_selection_owner(conn, window, clipboard, XCB_CURRENT_TIME);
                xcb_flush(conn);
                // Set before "saved" is printed and before the next event is read, so requests
                // that follow the change of owner find the text ready.
                holding = true;
                std::puts("saved");
                std::fflush(stdout);
            }
        }
        std::free(e);
    }
    return 0;
}
