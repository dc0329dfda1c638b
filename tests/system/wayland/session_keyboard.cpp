// The session's own keyboard for the tests' headless compositor, which has no input device: a
// virtual keyboard with the layout given, as a desktop's real keyboard would be, held until the
// program is ended or the compositor goes. It says "ready" once the compositor has it.
//
//   session_keyboard LAYOUT
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

// Both pointers stay null until Global fills them during main's first roundtrip, and main gives up
// if either is still null after it.
wl_seat* seat = nullptr;
zwp_virtual_keyboard_manager_v1* manager = nullptr;

// Runs once for each global the compositor announces. The first seat is kept and later ones are
// passed over, so the keyboard belongs to that one.
void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat == nullptr) {
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}
// Does nothing, but must exist: libwayland aborts when an event finds a null entry in its
// listener.
void GlobalRemove(void*, wl_registry*, uint32_t) {}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: session_keyboard LAYOUT\n", stderr);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::perror("session_keyboard: wl_display_connect");
        return 1;
    }
    static const wl_registry_listener listener = {Global, GlobalRemove};
    wl_registry_add_listener(wl_display_get_registry(display), &listener, nullptr);
    // Waits until the compositor has answered the registry request, so the globals it had then
    // have all been through Global.
    wl_display_roundtrip(display);
    if (seat == nullptr || manager == nullptr) {
        std::fputs("session_keyboard: no seat or no virtual keyboards\n", stderr);
        return 1;
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names = {"evdev", "pc105", argv[1], "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) {
        std::fprintf(stderr, "session_keyboard: no layout %s\n", argv[1]);
        return 1;
    }
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    // The nul is counted, as the keymap format is a nul-terminated string: a text of 3 characters
    // gives size 4.
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("session-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) {
        std::perror("session_keyboard: keymap");
        return 1;
    }
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
    // The keymap has to come before the modifiers, which the protocol refuses on a keyboard
    // without one.
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<uint32_t>(size));
    zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
    // Sends the queued requests and waits until the compositor has processed them, so "ready" is
    // not printed too early.
    wl_display_roundtrip(display);
    std::puts("ready");
    std::fflush(stdout);
    // The keyboard lasts only as long as this connection; dispatch blocks between events and
    // returns -1 once the connection fails.
    while (wl_display_dispatch(display) != -1) {
    }
    std::free(text);
    return 0;
}
