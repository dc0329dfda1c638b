#include "platform/wayland/wayland_connection.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace brenvik::platform::wayland {
namespace {

using Clock = std::chrono::steady_clock;

bool Named(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

bool IsHidden(const std::string& hidden, const char* interface) {
    std::istringstream words(hidden);
    std::string w;
    while (words >> w) {
        if (w == interface) return true;
    }
    return false;
}

// The toplevel handle's events.
void Title(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    static_cast<Toplevel*>(data)->title = title;
}
void AppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    static_cast<Toplevel*>(data)->appId = appId;
}
void OutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void OutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void Parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

// wl_output's events.
void OutputGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t physicalWidth, int32_t,
                    int32_t, const char*, const char*, int32_t) {
    auto* o = static_cast<Output*>(data);
    if (!o->logical) {
        o->x = x;
        o->y = y;
    }
    o->physicalWidthMm = physicalWidth;
}
void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    auto* o = static_cast<Output*>(data);
    o->modeWidth = width;
    o->modeHeight = height;
}
void OutputDone(void*, wl_output*) {}
void OutputScale(void* data, wl_output*, int32_t factor) {
    static_cast<Output*>(data)->scale = factor > 0 ? factor : 1;
}
void OutputName(void*, wl_output*, const char*) {}
void OutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone,
                                            OutputScale,    OutputName, OutputDescription};

// xdg_output's events: the logical place and size, as the compositor lays the outputs out.
void LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    auto* o = static_cast<Output*>(data);
    o->x = x;
    o->y = y;
    o->logical = true;
}
void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    auto* o = static_cast<Output*>(data);
    o->width = width;
    o->height = height;
    o->logical = true;
}
void XdgOutputDone(void*, zxdg_output_v1*) {}
void XdgOutputName(void*, zxdg_output_v1*, const char*) {}
void XdgOutputDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {LogicalPosition, LogicalSize, XdgOutputDone,
                                                    XdgOutputName, XdgOutputDescription};

}  // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::Open(std::string& why,
                                                           const std::string& hidden) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        why = std::string("cannot connect to the Wayland compositor ") +
              (name != nullptr ? name : "wayland-0") + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> c(new WaylandConnection);
    c->display_ = display;
    c->hidden_ = hidden;
    static const wl_registry_listener registryListener = {Global, GlobalRemove};
    c->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(c->registry_, &registryListener, c.get());
    // The first roundtrip brings the globals, the second what was bound: outputs, windows.
    if (!c->roundtrip() || !c->roundtrip() || !c->roundtrip()) {
        why = "the Wayland compositor closed the connection";
        return nullptr;
    }
    return c;
}

WaylandConnection::~WaylandConnection() {
    for (auto& t : toplevels_) {
        if (t->handle != nullptr) zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
    }
    for (auto& o : outputs_) {
        if (o->xdgOutput != nullptr) zxdg_output_v1_destroy(o->xdgOutput);
        wl_output_destroy(o->output);
    }
    if (toplevelManager_ != nullptr) zwlr_foreign_toplevel_manager_v1_destroy(toplevelManager_);
    if (xdgOutputs_ != nullptr) zxdg_output_manager_v1_destroy(xdgOutputs_);
    if (keyboardManager_ != nullptr) zwp_virtual_keyboard_manager_v1_destroy(keyboardManager_);
    if (dataControl_ != nullptr) zwlr_data_control_manager_v1_destroy(dataControl_);
    if (screencopy_ != nullptr) zwlr_screencopy_manager_v1_destroy(screencopy_);
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

void WaylandConnection::Global(void* data, wl_registry* registry, std::uint32_t name,
                               const char* interface, std::uint32_t version) {
    auto* c = static_cast<WaylandConnection*>(data);
    if (IsHidden(c->hidden_, interface)) return;
    c->interfaces_.emplace_back(interface);
    if (Named(interface, wl_seat_interface.name) && c->seat_ == nullptr) {
        c->seat_ = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 1u)));
    } else if (Named(interface, wl_output_interface.name)) {
        c->addOutput(static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u))));
    } else if (Named(interface, zxdg_output_manager_v1_interface.name)) {
        c->xdgOutputs_ = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
            registry, name, &zxdg_output_manager_v1_interface, std::min(version, 2u)));
        for (auto& o : c->outputs_)
            c->describeOutput(*o);
    } else if (Named(interface, zwlr_foreign_toplevel_manager_v1_interface.name)) {
        c->toplevelManager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, 3u)));
        static const zwlr_foreign_toplevel_manager_v1_listener listener = {NewToplevel,
                                                                           ManagerFinished};
        zwlr_foreign_toplevel_manager_v1_add_listener(c->toplevelManager_, &listener, c);
    } else if (Named(interface, zwp_virtual_keyboard_manager_v1_interface.name)) {
        c->keyboardManager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (Named(interface, zwlr_data_control_manager_v1_interface.name)) {
        c->dataControl_ = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_data_control_manager_v1_interface, std::min(version, 2u)));
    } else if (Named(interface, zwlr_screencopy_manager_v1_interface.name)) {
        // Version 2: shared-memory buffers only, which the compositor always offers there.
        c->screencopy_ = static_cast<zwlr_screencopy_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_screencopy_manager_v1_interface, std::min(version, 2u)));
    } else if (Named(interface, wl_shm_interface.name)) {
        c->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
}

void WaylandConnection::GlobalRemove(void*, wl_registry*, std::uint32_t) {}

void WaylandConnection::addOutput(wl_output* output) {
    auto o = std::make_unique<Output>();
    o->output = output;
    wl_output_add_listener(output, &kOutputListener, o.get());
    describeOutput(*o);
    outputs_.push_back(std::move(o));
}

void WaylandConnection::describeOutput(Output& o) {
    if (xdgOutputs_ == nullptr || o.xdgOutput != nullptr) return;
    o.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, o.output);
    zxdg_output_v1_add_listener(o.xdgOutput, &kXdgOutputListener, &o);
}

void WaylandConnection::NewToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                    zwlr_foreign_toplevel_handle_v1* handle) {
    auto* c = static_cast<WaylandConnection*>(data);
    auto t = std::make_unique<Toplevel>();
    t->id = c->nextId_++;
    t->connection = c;
    t->handle = handle;
    static const zwlr_foreign_toplevel_handle_v1_listener listener = {
        Title,         AppId,        OutputEnter,    OutputLeave,
        ToplevelState, ToplevelDone, ToplevelClosed, Parent};
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, t.get());
    c->toplevels_.push_back(std::move(t));
}

void WaylandConnection::ManagerFinished(void* data, zwlr_foreign_toplevel_manager_v1*) {
    auto* c = static_cast<WaylandConnection*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(c->toplevelManager_);
    c->toplevelManager_ = nullptr;
}

void WaylandConnection::ToplevelState(void* data, zwlr_foreign_toplevel_handle_v1*,
                                      wl_array* states) {
    Toplevel& t = *static_cast<Toplevel*>(data);
    const bool wasActive = t.activated;
    t.maximized = t.minimized = t.activated = t.fullscreen = false;
    const auto* s = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
        switch (s[i]) {
            case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MAXIMIZED:
                t.maximized = true;
                break;
            case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED:
                t.minimized = true;
                break;
            case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED:
                t.activated = true;
                break;
            case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_FULLSCREEN:
                t.fullscreen = true;
                break;
            default:
                break;
        }
    }
    if (t.activated && !wasActive) t.activatedAt = ++t.connection->sequence_;
    ++t.stateChanges;
}

void WaylandConnection::ToplevelClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    auto* t = static_cast<Toplevel*>(data);
    t->closed = true;
    ++t->connection->windowChanges_;
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    t->handle = nullptr;
}

void WaylandConnection::ToplevelDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
    Toplevel& t = *static_cast<Toplevel*>(data);
    const bool first = !t.described;
    t.described = true;
    ++t.connection->windowChanges_;
    if (first && t.connection->newWindow_) t.connection->newWindow_(t);
}

bool WaylandConnection::lost() const {
    return wl_display_get_error(display_) != 0;
}

bool WaylandConnection::roundtrip() {
    if (lost()) return false;
    if (wl_display_roundtrip(display_) < 0) return false;
    // Events read with the answer are handled too: none is left waiting in the queue while the
    // socket, looked at by an event loop, has nothing more to read.
    return wl_display_dispatch_pending(display_) >= 0;
}

bool WaylandConnection::flush() {
    while (true) {
        if (lost()) return false;
        if (wl_display_flush(display_) >= 0) return true;
        if (errno != EAGAIN) return false;
        // The socket is full: wait until the compositor has read some, reading its events
        // meanwhile so that it is never kept waiting on this client.
        pollfd p{wl_display_get_fd(display_), POLLIN | POLLOUT, 0};
        if (poll(&p, 1, 1000) < 0 && errno != EINTR) return false;
        if ((p.revents & POLLIN) != 0) dispatch();
    }
}

void WaylandConnection::dispatch() {
    if (lost()) return;
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) return;
    }
    wl_display_flush(display_);
    pollfd p{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0) {
        wl_display_read_events(display_);
    } else {
        wl_display_cancel_read(display_);
    }
    wl_display_dispatch_pending(display_);
}

bool WaylandConnection::waitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    dispatch();
    while (!done()) {
        if (lost()) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        while (wl_display_prepare_read(display_) != 0) {
            if (wl_display_dispatch_pending(display_) < 0) return false;
        }
        if (done()) {
            wl_display_cancel_read(display_);
            return true;
        }
        wl_display_flush(display_);
        pollfd p{wl_display_get_fd(display_), POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n > 0 && (p.revents & POLLIN) != 0) {
            wl_display_read_events(display_);
        } else {
            wl_display_cancel_read(display_);
        }
        wl_display_dispatch_pending(display_);
    }
    return true;
}

std::vector<const Toplevel*> WaylandConnection::windows() const {
    std::vector<const Toplevel*> list;
    for (const auto& t : toplevels_) {
        if (t->described && !t->closed) list.push_back(t.get());
    }
    std::stable_sort(list.begin(), list.end(), [](const Toplevel* a, const Toplevel* b) {
        if (a->activated != b->activated) return a->activated;
        if (a->activatedAt != b->activatedAt) return a->activatedAt > b->activatedAt;
        return a->id > b->id;
    });
    return list;
}

const Toplevel* WaylandConnection::window(WindowId id) const {
    for (const auto& t : toplevels_) {
        if (t->id == id) return t->closed ? nullptr : t.get();
    }
    return nullptr;
}

}  // namespace brenvik::platform::wayland
