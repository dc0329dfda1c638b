// The script lines that the Window Spy writes for a window: the title as a parameter that finds
// the window again, and a line per kind.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_probe.h"

namespace brenvik::ide {

enum class SpyLine {
    kActivate,   // WINDOW ACTIVATE, title
    kWait,       // WINDOW WAIT, title, 10
    kPosition,   // WINDOW POSITION, title, top, left, width, height
    kWaitColor,  // WINDOW WAITCOLOR, title, top, left, RRGGBB, 10 (the mouse's point and colour)
};

// The title as a parameter that finds the window by its beginning: in double quotes when it
// holds a comma, "%" or "@", or starts or ends with a blank; cut before a double quote, which no
// parameter keeps, and to the 126 characters a lookup compares.
std::string TitleParameter(const std::string& title);

// The line of the kind for the window; for kWaitColor the point is the mouse's (screen
// coordinates) and rgb the colour there.
std::string ScriptLine(SpyLine kind, const platform::WindowFacts& w, int mouseLeft, int mouseTop,
                       std::uint32_t rgb);

// "RRGGBB".
std::string ColourHex(std::uint32_t rgb);

}  // namespace brenvik::ide
