// Serving the window system between two script lines with QCoreApplication::processEvents.
//
// Asking the window system for events costs a poll of its connection each time, many times what
// a script line costs. So the pump asks at most once per tick of the kernel's coarse monotonic
// clock (one to four milliseconds, read in a few nanoseconds without a system call): a tight
// loop pays next to nothing, a click on Stop or in a script's dialog is still served within a
// few milliseconds, and a slow line is always followed by a pass of the event loop.
#pragma once

#include <ctime>

#include "platform/event_pump.h"

namespace brenvik::platform {

class QtEventPump final : public EventPump {
  public:
    void processPending() override;

  private:
    timespec last_{-1, 0};
};

}  // namespace brenvik::platform
