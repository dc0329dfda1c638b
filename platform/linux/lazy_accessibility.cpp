#include "platform/linux/lazy_accessibility.h"

#include "platform/linux/module_entries.h"

namespace brenvik::platform {

LazyAccessibility::LazyAccessibility(std::string modulePath)
    : accessibility_(std::move(modulePath), BRENVIK_ACCESSIBILITY_MODULE_ENTRY_NAME,
                     "accessibility") {}

std::unique_ptr<ControlTree> LazyAccessibility::openWindow(
    std::uint32_t pid, const std::function<bool(std::string_view name)>& matches, int timeoutMs) {
    Accessibility* a = accessibility_.get();
    return a != nullptr ? a->openWindow(pid, matches, timeoutMs) : nullptr;
}

}  // namespace brenvik::platform
