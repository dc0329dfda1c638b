// Serving the window system between two script lines.
#pragma once

namespace brenvik::platform {

class EventPump {
  public:
    virtual ~EventPump() = default;
    // Delivers every pending event (a stop request, dialog events, painting) and returns at once.
    // Called before every script line, so it must cost next to nothing when nothing is pending.
    virtual void processPending() = 0;
};

}  // namespace brenvik::platform
