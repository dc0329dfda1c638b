// An event pump for tests: counts the calls and runs a test's hook, which plays the events that
// arrive between two lines (a Stop, a dialog click).
#pragma once

#include <functional>

#include "platform/event_pump.h"

namespace brenvik::platform {

class FakeEventPump final : public EventPump {
  public:
    void processPending() override {
        ++calls;
        if (onPump) onPump(calls);
    }

    long calls = 0;
    std::function<void(long)> onPump;
};

}  // namespace brenvik::platform
