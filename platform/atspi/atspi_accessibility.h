// The accessibility tree through libatspi (AT-SPI over D-Bus): the programs registered on the
// accessibility bus, their top-level windows and the controls inside them.
#pragma once

#include "platform/accessibility.h"

struct DBusConnection;

namespace brenvik::platform {

class AtspiAccessibility final : public Accessibility {
  public:
    AtspiAccessibility() = default;
    ~AtspiAccessibility() override;

    std::unique_ptr<ControlTree> openWindow(const WindowQuery& query) override;

  private:
    // Connects on the first call: turns the session's accessibility switch on when it is off
    // (saying so once on standard error) and joins the accessibility bus. False when there is no
    // session bus to join.
    bool ready(int timeoutMs);

    bool tried_ = false;
    bool ready_ = false;
    DBusConnection* readerBus_ = nullptr;  // see OpenReaderBus
};

}  // namespace brenvik::platform
