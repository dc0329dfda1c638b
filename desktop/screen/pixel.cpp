// @PIXEL(top, left): the colour of the screen's pixel top pixels down and left across, as six
// hexadecimal digits RRGGBB ("FF8000"), in the order of every position of the language (top
// before left) and in the units of @WINPOS. OKFlag is set; off the screen, or without a display,
// the result is empty and OKFlag clear.
#include "desktop/screen/pixel.h"

#include "desktop/windows/window_wait.h"
#include "engine/engine.h"
#include "functions/catalogue.h"
#include "functions/evaluator.h"
#include "platform/screen_pixels.h"

namespace brenvik::desktop {

Text FnPixel(Engine& e) {
    const std::int32_t top = functions::ReadIntArg(e);
    const std::int32_t left = functions::ReadIntArg(e);
    std::uint32_t rgb = 0;
    platform::ScreenPixels* screen = e.platform.screen;
    if (screen == nullptr || !screen->pixel(left, top, rgb)) {
        e.state.okFlag = false;
        return Text();
    }
    e.state.okFlag = true;
    return ColourText(rgb);
}

void InstallScreen(Engine& e) {
    e.setFunction(functions::FunctionNumber("PIXEL"), FnPixel);
}

}  // namespace brenvik::desktop
