// The run's timer as a QTimer. Ticks come from the event loop; a tick that falls due while the
// handler of an earlier one is still running (it opened a modal dialog) is dropped, so the
// handler never runs inside itself.
#pragma once

#include <QTimer>
#include <functional>

#include "platform/timer.h"

namespace brenvik::platform {

class QtTimer final : public Timer {
  public:
    QtTimer();
    void arm(int intervalMs) override;
    void disable() override { timer_.stop(); }
    bool enabled() const override { return timer_.isActive(); }
    int interval() const override { return timer_.interval(); }
    void setTickHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

  private:
    void tick();

    QTimer timer_;
    std::function<void()> handler_;
    bool inTick_ = false;
};

}  // namespace brenvik::platform
