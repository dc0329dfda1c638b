// @FORMAT(real,layout): the number in fixed notation. The layout is "W", "W.D", ".D" or empty:
// a minimum width W and D decimals (2 when none are given).
#include <string>

#include "engine/engine.h"
#include "functions/arith/real_text.h"
#include "functions/families.h"
#include "functions/number_format.h"

namespace brenvik::functions {

// A layout too long for the printf-style format it is written into gives the empty text
// with okFlag set; a layout of another form fails like a value that is not a number.
Text FnFormat(Engine& e) {
    const Text number = ReadArg(e);
    const Text layoutText = ReadArg(e);
    double x;
    if (!ParseRealText(number, x)) {
        e.state.okFlag = false;
        return {};
    }
    std::string layout;
    for (char32_t c : layoutText) {
        // A character outside ASCII is no part of any layout; it keeps its place in the count.
        layout.push_back(c <= 0x7F ? static_cast<char>(c) : '?');
    }
    const auto printed = FormatFixed(x, layout);
    e.state.okFlag = printed.has_value();
    return printed ? LocalizeNumber(e, *printed) : Text();
}

}  // namespace brenvik::functions
