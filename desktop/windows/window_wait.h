// Waiting for a window: WINDOW WAIT, WAITACTIVE, WAITCLOSE and WAITCOLOR suspend the run until a
// window whose title begins with the title exists, is the active one, is gone, or shows a colour
// at a point, for at most a number of seconds; OKFlag tells whether it came.
#pragma once

#include <cstdint>

#include "engine/text.h"

namespace brenvik::engine {
class Engine;
}

namespace brenvik::desktop {

using engine::Engine;
using engine::Text;

// What the wait waits for.
enum class WindowWaitKind { kExists, kActive, kGone, kColour };

// A seconds parameter in milliseconds: digits with an optional fraction after a "." ("0.7" is
// 700); the empty text is no time-out (-1). False for any other text. Beyond about 24 days the
// time-out is cut to that.
bool ParseWaitSeconds(std::u32string_view text, int& ms);

// A colour written as six hexadecimal digits RRGGBB, in either case; false for any other text.
bool ParseColour(std::u32string_view text, std::uint32_t& rgb);

// The colour as six upper-case hexadecimal digits.
Text ColourText(std::uint32_t rgb);

// Runs a wait sub-command of WINDOW for the title, reading its further parameters: for kColour
// top, left (counted from the window's top-left corner, as POSITION places it), colour and
// seconds; for the others the seconds. When the condition holds already the line goes on with
// OKFlag set; otherwise the run is suspended with OKFlag clear until the desktop tells that it
// holds (OKFlag set, the run resumed at once) or the time is up.
void WaitForWindow(Engine& e, WindowWaitKind kind, const Text& title);

}  // namespace brenvik::desktop
