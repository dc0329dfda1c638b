// A connection to the Wayland compositor named by WAYLAND_DISPLAY: the globals it offers (the
// seat, the outputs and the protocols of wlroots compositors for the window list, a virtual
// keyboard and the clipboard), and the window list kept up to date from the compositor's events.
//
// A connection is used by one thread; the events are read whenever a call waits on the
// compositor (roundtrip, waitFor) or dispatch is called.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system_info.h"
#include "platform/window_system.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_data_control_manager_v1;
struct zwlr_screencopy_manager_v1;
struct wl_shm;
struct wl_array;

namespace brenvik::platform::wayland {

// A toplevel window of any client, as the compositor describes it.
class WaylandConnection;

struct Toplevel {
    WaylandConnection* connection = nullptr;
    WindowId id = 0;  // this connection's name of it, never reused
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    std::string title;
    std::string appId;
    bool maximized = false;
    bool minimized = false;
    bool activated = false;
    bool fullscreen = false;
    bool described = false;  // its first "done" has come: title and states are known
    bool closed = false;
    std::uint64_t activatedAt = 0;   // when it last became the active window (a sequence number)
    std::uint64_t stateChanges = 0;  // how many state events it has had
};

// One output's place on the desktop, in logical (scaled) pixels.
struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;  // logical; the mode's size divided by the scale until xdg_output tells
    int height = 0;
    int modeWidth = 0;
    int modeHeight = 0;
    int scale = 1;
    int physicalWidthMm = 0;
    bool logical = false;  // the size came from xdg_output
};

class WaylandConnection {
  public:
    // Connects and reads the globals, the outputs and the window list. Returns null with why
    // when there is no compositor to connect to. The interfaces named in hidden (blank-separated)
    // are treated as not offered.
    static std::unique_ptr<WaylandConnection> Open(std::string& why, const std::string& hidden);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    wl_seat* seat() const { return seat_; }
    zwlr_foreign_toplevel_manager_v1* toplevelManager() const { return toplevelManager_; }
    zwp_virtual_keyboard_manager_v1* keyboardManager() const { return keyboardManager_; }
    zwlr_data_control_manager_v1* dataControlManager() const { return dataControl_; }
    zwlr_screencopy_manager_v1* screencopyManager() const { return screencopy_; }
    wl_shm* shm() const { return shm_; }

    // Whether the connection has broken (the compositor went or sent an error).
    bool lost() const;

    // Sends what is queued and waits until the compositor has handled it, reading the events it
    // sent meanwhile. False when the connection is lost.
    bool roundtrip();
    // Sends what is queued, waiting for the socket to take it all. False when lost.
    bool flush();
    // Reads and handles the events that have arrived, without waiting.
    void dispatch();
    // Handles events until done() is true or timeoutMs has passed; whether done() became true.
    bool waitFor(const std::function<bool()>& done, int timeoutMs);

    // The windows front-most first: the active one, then by when they were last active, then
    // the newest first. Closed windows and those not yet described are left out.
    std::vector<const Toplevel*> windows() const;
    const Toplevel* window(WindowId id) const;
    // How many times a window has been described (listed, renamed, changed its state) or closed
    // so far: what a watcher compares to tell that the window list changed.
    std::uint64_t windowChanges() const { return windowChanges_; }
    // Tells f of every window that appears from now on (after its first description).
    void onNewWindow(std::function<void(const Toplevel&)> f) { newWindow_ = std::move(f); }

    const std::vector<std::unique_ptr<Output>>& outputs() const { return outputs_; }

    // The interfaces the compositor offers (hidden ones left out), in the order offered.
    const std::vector<std::string>& interfaces() const { return interfaces_; }

  private:
    WaylandConnection() = default;

    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    static void NewToplevel(void* data, zwlr_foreign_toplevel_manager_v1* manager,
                            zwlr_foreign_toplevel_handle_v1* handle);
    static void ManagerFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager);
    static void ToplevelState(void* data, zwlr_foreign_toplevel_handle_v1* handle,
                              struct wl_array* states);
    static void ToplevelDone(void* data, zwlr_foreign_toplevel_handle_v1* handle);
    static void ToplevelClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle);
    void addOutput(wl_output* output);
    void describeOutput(Output& o);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* toplevelManager_ = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager_ = nullptr;
    zwlr_data_control_manager_v1* dataControl_ = nullptr;
    zwlr_screencopy_manager_v1* screencopy_ = nullptr;
    wl_shm* shm_ = nullptr;
    std::string hidden_;
    std::vector<std::string> interfaces_;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::vector<std::unique_ptr<Toplevel>> toplevels_;
    std::function<void(const Toplevel&)> newWindow_;
    WindowId nextId_ = 1;
    std::uint64_t sequence_ = 0;
    std::uint64_t windowChanges_ = 0;
};

}  // namespace brenvik::platform::wayland
