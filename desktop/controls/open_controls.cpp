// The lookup every control command shares: the window by its title as the window commands find
// it, then its frame in the accessibility tree.
#include <string>

#include "desktop/controls/control_name.h"
#include "desktop/controls/controls.h"
#include "desktop/windows/window_control.h"
#include "engine/engine.h"
#include "engine/text_codec.h"
#include "platform/window_system.h"

namespace brenvik::desktop {

std::unique_ptr<platform::ControlTree> OpenWindowControls(Engine& e, const Text& title,
                                                          const ControlName* wanted) {
    return OpenWindowControls(e.platform.accessibility, e.platform.windows, title.view(), wanted);
}

std::unique_ptr<platform::ControlTree> OpenWindowControls(platform::Accessibility* a11y,
                                                          platform::WindowSystem* ws,
                                                          std::u32string_view title,
                                                          const ControlName* wanted) {
    if (a11y == nullptr || title.empty()) return nullptr;
    std::u32string_view search = title;
    if (search.size() > kMaxSearchTitle) search = search.substr(0, kMaxSearchTitle);
    // The window the window system finds, with its whole title and its owner.
    std::string whole;
    std::uint32_t pid = 0;
    if (ws != nullptr) {
        const platform::WindowId w = ws->findWindow([&](std::string_view utf8) {
            if (!TitleMatches(engine::DecodeExternal(utf8), search)) return false;
            whole = std::string(utf8);
            return true;
        });
        if (w != 0) {
            pid = ws->processOf(w);
        } else {
            whole.clear();
        }
    }
    platform::WindowQuery query;
    query.pid = pid;
    query.frame = [&](std::string_view name) {
        return (!whole.empty() && name == whole) ||
               TitleMatches(engine::DecodeExternal(name), search);
    };
    // A control asked for by its name: the roles of the others do not matter.
    if (wanted != nullptr && !wanted->name.empty()) {
        query.rolesOf = [wanted](std::string_view name) {
            return NamesMatch(engine::DecodeExternal(name), wanted->name);
        };
    }
    query.timeoutMs = kControlTimeoutMs;
    return a11y->openWindow(query);
}

}  // namespace brenvik::desktop
