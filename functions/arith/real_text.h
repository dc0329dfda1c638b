// Real numbers as the arithmetic functions read and print them.
#pragma once

#include <string_view>

#include "engine/text.h"

namespace brenvik::engine {
class Engine;
}

namespace brenvik::functions {

// The value of a real text ("1.5", ".5", "-2E3"); false for a text that is not one, or whose value
// does not fit a double.
bool ParseRealText(const engine::Text& text, double& value);

// A number printed with "." as its decimal point, given the user's decimal separator instead. When
// the printed number was padded with blanks, the result keeps its width in characters.
engine::Text LocalizeNumber(const engine::Engine& e, std::string_view printed);

}  // namespace brenvik::functions
