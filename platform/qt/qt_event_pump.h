// Serving the window system between two script lines with QCoreApplication::processEvents.
//
// Asking the window system for events costs a poll of its connection each time, many times what
// a script line costs. So the pump asks at most once per tick of the kernel's coarse monotonic
// clock (one to four milliseconds, read without a system call): a tight loop pays next to
// nothing, and a click on Stop or in a script's dialog is still served within a few milliseconds.
// Reading even that clock costs about as much as a fast line, so while lines are fast (the tick
// had not moved at the last reading) the pump reads it only every kFastLines + 1 calls; once the
// tick has moved it reads it at every call again, so that slow lines are each followed by a pass
// of the event loop, at most kFastLines lines late.
#pragma once

#include <ctime>

#include "platform/event_pump.h"

namespace brenvik::platform {

class QtEventPump final : public EventPump {
  public:
    void processPending() override;

  private:
    static constexpr int kFastLines = 8;
    timespec last_{-1, 0};
    int skip_ = 0;  // calls left before the clock is read again
};

}  // namespace brenvik::platform
