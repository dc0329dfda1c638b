// WINDOW WAIT, title, seconds         until a window whose title begins with title exists
// WINDOW WAITACTIVE, title, seconds   until the active window's title begins with it
// WINDOW WAITCLOSE, title, seconds    until no window's title begins with it
// WINDOW WAITCOLOR, title, top, left, colour, seconds
//                                     until the window shows colour (RRGGBB) at top, left of its
//                                     frame
//
// Seconds may have a fraction ("0.5"); without them the wait has no time-out and only the
// condition or Stop ends it. The condition is looked at once at once, and then again whenever
// the desktop tells of a change (windows listed, renamed, activated; the screen repainted), never
// at intervals of its own: the run stays suspended in between, as in WAIT.
#include "desktop/windows/window_wait.h"

#include <array>
#include <climits>
#include <string>

#include "desktop/windows/window_control.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/params.h"
#include "engine/text.h"
#include "engine/text_codec.h"
#include "platform/screen_pixels.h"
#include "platform/timer.h"
#include "platform/window_watch.h"

namespace brenvik::desktop {
namespace {

// The longest time-out: what the timer's interval holds.
constexpr long long kMaxWaitMs = INT_MAX;

// The wait a suspended run is in, kept per interpreter.
struct WindowWaitState final : engine::LayerState {
    ~WindowWaitState() override { end(); }

    // Stops the watches; a change told after this is not looked at.
    void end() {
        pending = false;
        if (watch != nullptr) watch->stop();
        if (screen != nullptr) screen->stopWatching();
        watch = nullptr;
        screen = nullptr;
    }

    bool pending = false;
    WindowWaitKind kind = WindowWaitKind::kExists;
    Text title;
    int top = 0;
    int left = 0;
    std::uint32_t colour = 0;
    platform::WindowWatch* watch = nullptr;
    platform::ScreenPixels* screen = nullptr;
};

// Whether the pixel at top, left of the window's frame has the colour.
bool ShowsColour(Engine& e, const WindowWaitState& w) {
    platform::ScreenPixels* screen = e.platform.screen;
    const platform::WindowId id = FindWindowByTitle(e, w.title);
    platform::WindowRect r;
    if (screen == nullptr || id == 0 || !e.platform.windows->frameRect(id, r)) return false;
    std::uint32_t rgb = 0;
    return screen->pixel(r.left + w.left, r.top + w.top, rgb) && rgb == w.colour;
}

bool Holds(Engine& e, const WindowWaitState& w) {
    switch (w.kind) {
        case WindowWaitKind::kExists:
            return FindWindowByTitle(e, w.title) != 0;
        case WindowWaitKind::kGone:
            return FindWindowByTitle(e, w.title) == 0;
        case WindowWaitKind::kActive: {
            platform::WindowWatch* watch = e.platform.windowWatch;
            std::string title;
            return watch != nullptr && watch->activeWindow(title) != 0 &&
                   TitleMatches(engine::DecodeExternal(title), w.title.view());
        }
        case WindowWaitKind::kColour:
            return ShowsColour(e, w);
    }
    return false;
}

// A change the desktop told of while the run waits: when the condition holds now, the run goes
// on at the timer's next tick, which comes at once.
void Changed(Engine& e) {
    WindowWaitState& w = e.layer<WindowWaitState>();
    if (!w.pending) return;
    // The run let go of the suspension (the wait was its last line, or a single step): nothing
    // waits any more.
    if (!e.state.waiting) {
        w.end();
        return;
    }
    if (!Holds(e, w)) return;
    w.end();
    e.state.okFlag = true;
    e.platform.timer->arm(0);
}

}  // namespace

bool ParseWaitSeconds(std::u32string_view text, int& ms) {
    if (text.empty()) {
        ms = -1;
        return true;
    }
    long long whole = 0;
    long long fraction = 0;  // in milliseconds; digits past the third are ignored
    std::size_t i = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= U'0' && text[i] <= U'9'; ++i) {
        if (whole <= kMaxWaitMs) whole = whole * 10 + (text[i] - U'0');
        digits = true;
    }
    if (i < text.size() && text[i] == U'.') {
        ++i;
        long long scale = 100;
        for (; i < text.size() && text[i] >= U'0' && text[i] <= U'9'; ++i) {
            fraction += (text[i] - U'0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    if (!digits || i != text.size()) return false;
    const long long total = whole > kMaxWaitMs / 1000 ? kMaxWaitMs : whole * 1000 + fraction;
    ms = static_cast<int>(total > kMaxWaitMs ? kMaxWaitMs : total);
    return true;
}

bool ParseColour(std::u32string_view text, std::uint32_t& rgb) {
    if (text.size() != 6) return false;
    std::uint32_t v = 0;
    for (char32_t c : text) {
        const int d = engine::HexDigitValue(c);
        if (d < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    rgb = v;
    return true;
}

Text ColourText(std::uint32_t rgb) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    Text t;
    for (int shift = 20; shift >= 0; shift -= 4)
        t.push_back(static_cast<char32_t>(kDigits[(rgb >> shift) & 0xF]));
    return t;
}

void WaitForWindow(Engine& e, WindowWaitKind kind, const Text& title) {
    WindowWaitState& w = e.layer<WindowWaitState>();
    w.end();
    w.kind = kind;
    w.title = title;
    if (kind == WindowWaitKind::kColour) {
        const std::array<std::int16_t, 2> point = {
            static_cast<std::int16_t>(engine::TextToInt(engine::GetParam(e).view())),
            static_cast<std::int16_t>(engine::TextToInt(engine::GetParam(e).view()))};
        w.top = point[0];
        w.left = point[1];
        const Text colour = engine::GetParam(e);
        if (!ParseColour(colour.view(), w.colour)) {
            e.state.failUnlessFailed(engine::kInvalidCommandParameter);
            return;
        }
    }
    const Text seconds = engine::GetParam(e);
    int timeoutMs = 0;
    if (!ParseWaitSeconds(seconds.view(), timeoutMs)) {
        e.state.failUnlessFailed(engine::kInvalidCommandParameter);
        return;
    }
    if (e.state.errorCode != 0) return;

    // Watched before the first look, so that nothing that happens in between goes unseen.
    platform::WindowWatch* watch = e.platform.windowWatch;
    platform::ScreenPixels* screen = kind == WindowWaitKind::kColour ? e.platform.screen : nullptr;
    const auto changed = [&e] { Changed(e); };
    const bool watching =
        watch != nullptr && e.platform.windows != nullptr && watch->start(changed);
    if (watching) w.watch = watch;
    if (screen != nullptr && screen->watch(changed)) w.screen = screen;

    if (Holds(e, w)) {
        w.end();
        e.state.okFlag = true;
        return;
    }
    e.state.okFlag = false;
    // Nothing can tell that the condition came, or no time to wait: the answer is no.
    if (!watching || timeoutMs == 0) {
        w.end();
        return;
    }
    w.pending = true;
    if (timeoutMs > 0) {
        e.platform.timer->arm(timeoutMs);
    } else {
        e.platform.timer->disable();
    }
    e.state.waiting = true;
    e.endWait = [&e] { e.layer<WindowWaitState>().end(); };
}

}  // namespace brenvik::desktop
