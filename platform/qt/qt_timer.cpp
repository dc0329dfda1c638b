#include "platform/qt/qt_timer.h"

namespace brenvik::platform {
namespace {

// The interval of a timer nobody has armed yet.
constexpr int kInitialIntervalMs = 30000;

}  // namespace

QtTimer::QtTimer() {
    // WAIT 30 waits thirty seconds, not up to 5 % less or more.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kInitialIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

void QtTimer::arm(int intervalMs) {
    timer_.start(intervalMs > 0 ? intervalMs : 0);
}

void QtTimer::tick() {
    if (inTick_ || !handler_) return;
    inTick_ = true;
    // The handler may replace itself or destroy nothing else; keep a copy while it runs.
    const std::function<void()> handler = handler_;
    handler();
    inTick_ = false;
}

}  // namespace brenvik::platform
