#include "platform/linux/lazy_accessibility.h"

#include "platform/linux/module_entries.h"

namespace brenvik::platform {

LazyAccessibility::LazyAccessibility(std::string modulePath)
    : accessibility_(std::move(modulePath), BRENVIK_ACCESSIBILITY_MODULE_ENTRY_NAME,
                     "accessibility") {}

std::unique_ptr<ControlTree> LazyAccessibility::openWindow(const WindowQuery& query) {
    Accessibility* a = accessibility_.get();
    return a != nullptr ? a->openWindow(query) : nullptr;
}

}  // namespace brenvik::platform
