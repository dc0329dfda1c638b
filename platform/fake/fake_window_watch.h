// News of windows for tests: the test says when the desktop changed, and which window is active.
#pragma once

#include <string>

#include "platform/window_watch.h"

namespace brenvik::platform {

class FakeWindowWatch final : public WindowWatch {
  public:
    bool available = true;  // false: a desktop that tells nothing
    WindowId active = 0;
    std::string activeTitle;
    int starts = 0;

    bool start(std::function<void()> changed) override {
        if (!available) return false;
        ++starts;
        changed_ = std::move(changed);
        return true;
    }
    void stop() override { changed_ = nullptr; }
    WindowId activeWindow(std::string& title) override {
        title = activeTitle;
        return active;
    }

    bool watching() const { return static_cast<bool>(changed_); }
    // The desktop changed: tells whoever watches.
    void change() {
        const std::function<void()> changed = changed_;
        if (changed) changed();
    }

  private:
    std::function<void()> changed_;
};

}  // namespace brenvik::platform
