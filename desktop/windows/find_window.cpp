// The lookup every window operation shares: the front-most window whose title begins with the
// search text, without regard to the case of a..z.
#include <string_view>

#include "desktop/windows/window_control.h"
#include "engine/engine.h"
#include "engine/text_codec.h"

namespace brenvik::desktop {

bool TitleMatches(std::u32string_view title, std::u32string_view search) {
    if (title.size() > kComparedTitle) title = title.substr(0, kComparedTitle);
    // This keeps title[i] in range below. An empty search text passes here and skips the loop, so
    // it matches every title.
    if (search.size() > title.size()) return false;
    for (std::size_t i = 0; i < search.size(); ++i) {
        if (engine::UpperChar(title[i]) != engine::UpperChar(search[i])) return false;
    }
    return true;
}

platform::WindowId FindWindowByTitle(Engine& e, const Text& title) {
    platform::WindowSystem* ws = e.platform.windows;
    // Callers rely on this: a result other than 0 means e.platform.windows is not null, so they
    // use it without testing it again.
    if (ws == nullptr) return 0;
    std::u32string_view search = title.view();
    if (search.size() > kMaxSearchTitle) search = search.substr(0, kMaxSearchTitle);
    // The lambda holds a view into title's characters, not a copy of them, so it may be called
    // only while title is alive.
    return ws->findWindow([search](std::string_view utf8) {
        return TitleMatches(engine::DecodeExternal(utf8), search);
    });
}

void ActivateFound(Engine& e, platform::WindowId w) {
    platform::WindowSystem& ws = *e.platform.windows;
    if (ws.isIconic(w)) {
        ws.show(w, platform::ShowMode::kRestore);
    } else {
        ws.raise(w);
    }
}

bool ActivateWindow(Engine& e, const Text& title) {
    const platform::WindowId w = FindWindowByTitle(e, title);
    if (w == 0 || !e.platform.windows->controllable(w)) return false;
    ActivateFound(e, w);
    return true;
}

}  // namespace brenvik::desktop
