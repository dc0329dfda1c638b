// News of the desktop's windows on Wayland compositors built on wlroots: the window list of
// zwlr_foreign_toplevel_manager_v1 (windows listed, renamed, activated, closed), heard on a
// connection of its own whose socket the interpreter's event loop watches.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/readable_watch.h"
#include "platform/window_watch.h"

namespace brenvik::platform::wayland {

class WaylandConnection;

class WaylandWindowWatch final : public WindowWatch {
  public:
    explicit WaylandWindowWatch(ReadableWatch& loop);
    ~WaylandWindowWatch() override;
    WaylandWindowWatch(const WaylandWindowWatch&) = delete;
    WaylandWindowWatch& operator=(const WaylandWindowWatch&) = delete;

    bool start(std::function<void()> changed) override;
    void stop() override;
    WindowId activeWindow(std::string& title) override;

  private:
    // The connection, opened at the first use and watched from then on; null when the
    // compositor cannot be reached or lists no windows.
    WaylandConnection* connection();
    void readable();

    ReadableWatch& loop_;
    std::unique_ptr<WaylandConnection> c_;
    bool tried_ = false;
    int fd_ = -1;
    std::uint64_t seen_ = 0;  // the window list's changes told of so far
    std::function<void()> changed_;
};

}  // namespace brenvik::platform::wayland
