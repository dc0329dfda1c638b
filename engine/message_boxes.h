// The program's own message boxes and the script's.
#pragma once

#include <string_view>

#include "engine/text.h"

namespace brenvik::engine {

class Engine;

// Caption of the program's own boxes.
inline constexpr std::string_view kProductName = "Brenvik";

// The program's warning: caption "Brenvik", exclamation icon, OK.
void ShowWarning(Engine& e, std::string_view text);

// A script's box with the run's Title as caption: error 2 for an empty text, otherwise okFlag
// tells whether the answer was OK or Yes. Returns the answer (0 when nothing was shown).
int ScriptMessageBox(Engine& e, const Text& text, int style);

}  // namespace brenvik::engine
