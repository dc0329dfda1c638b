#include "ide/spy_lines.h"

#include <cstdio>

#include "desktop/recorder/recorded_keys.h"

namespace brenvik::ide {
std::string TitleParameter(const std::string& title) {
    return desktop::TitleParameter(title);
}

std::string ColourHex(std::uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return buf;
}

std::string ScriptLine(SpyLine kind, const platform::WindowFacts& w, int mouseLeft, int mouseTop,
                       std::uint32_t rgb) {
    const std::string title = TitleParameter(w.title);
    const auto n = [](int v) { return std::to_string(v); };
    switch (kind) {
        case SpyLine::kActivate:
            return "WINDOW ACTIVATE, " + title;
        case SpyLine::kWait:
            return "WINDOW WAIT, " + title + ", 10";
        case SpyLine::kPosition:
            return "WINDOW POSITION, " + title + ", " + n(w.frame.top) + ", " + n(w.frame.left) +
                   ", " + n(w.frame.width) + ", " + n(w.frame.height);
        case SpyLine::kWaitColor:
            return "WINDOW WAITCOLOR, " + title + ", " + n(mouseTop - w.frame.top) + ", " +
                   n(mouseLeft - w.frame.left) + ", " + ColourHex(rgb) + ", 10";
    }
    return {};
}

}  // namespace brenvik::ide
