/*
 * Opens a connection for the length of one probe and turns the interfaces it lists into one driver
 * name per capability. Window geometry comes from sway's IPC instead, which is tried only once the
 * Wayland connection stands.
 */
#include "platform/wayland/wayland_session.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/wayland/sway_ipc.h"
#include "platform/wayland/wayland_connection.h"

namespace brenvik::platform::wayland {

std::string IgnoredInterfaces() {
    const char* v = std::getenv("BRENVIK_WAYLAND_IGNORE");
    // A std::string may not be built from a null pointer, so an unset variable becomes an empty
    // list.
    return v != nullptr ? v : "";
}

WaylandDrivers ProbeWaylandDrivers() {
    WaylandDrivers d;
    // Set before connecting, so that a failed connection returns "none" throughout with connected
    // still false.
    d.windows = d.geometry = d.keys = d.clipboard = d.screen = "none";
    std::string why;
    const std::unique_ptr<WaylandConnection> c = WaylandConnection::Open(why, IgnoredInterfaces());
    if (!c) return d;
    d.connected = true;
    const auto offers = [&](const char* name) {
        const auto& all = c->interfaces();
        return std::find(all.begin(), all.end(), name) != all.end();
    };
    if (offers("zwlr_foreign_toplevel_manager_v1"))
        d.windows = "wayland (zwlr_foreign_toplevel_manager_v1)";
    if (const std::unique_ptr<SwayIpc> sway = SwayIpc::Open()) {
        const std::string version = sway->version();
        // A version of "1.9" gives "sway 1.9 (IPC)"; an empty one leaves "none".
        if (!version.empty()) d.geometry = "sway " + version + " (IPC)";
    }
    if (offers("zwp_virtual_keyboard_manager_v1") && offers("wl_seat"))
        d.keys = "wayland (zwp_virtual_keyboard_manager_v1)";
    if (offers("zwlr_data_control_manager_v1") && offers("wl_seat"))
        d.clipboard = "wayland (zwlr_data_control_manager_v1)";
    if (offers("wl_output"))
        d.screen = offers("zxdg_output_manager_v1") ? "wayland (wl_output, zxdg_output_manager_v1)"
                                                    : "wayland (wl_output)";
    return d;
}

}  // namespace brenvik::platform::wayland
