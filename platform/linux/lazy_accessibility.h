// The accessibility tree from its module, loaded on the first control command: the module brings
// libatspi, GLib and libdbus, which a script that never reaches into another window does not
// need.
#pragma once

#include <string>

#include "platform/accessibility.h"
#include "platform/linux/module_loader.h"

namespace brenvik::platform {

class LazyAccessibility final : public Accessibility {
  public:
    // modulePath: the module's file. When it cannot be loaded, no window's controls are found
    // (and it says so once on standard error).
    explicit LazyAccessibility(std::string modulePath);

    std::unique_ptr<ControlTree> openWindow(const WindowQuery& query) override;

  private:
    ModuleService<Accessibility> accessibility_;
};

}  // namespace brenvik::platform
