// The default directory for script files and the resolution of names against it.
#pragma once

#include "engine/text.h"

namespace brenvik::engine {

class Engine;

// name itself when a file of that name exists (through the path rules); otherwise the default
// directory, "/" and name, cut to 255 characters. The default directory comes from "Program" /
// "DefaultDir" of VELTRA.INI, read while the cached one is empty and kept once it holds a value.
Text ResolveScriptPath(Engine& e, const Text& name);

// Sets the cached default directory and writes it to "Program" / "DefaultDir" at once.
void StoreDefaultDirectory(Engine& e, const Text& directory);

// The Default Directory command of the environment: the input box "Default Directory" shows the
// cached directory (the current one while none is stored); on OK the edited text, unchecked and
// possibly empty, is stored. False when the user cancelled (or there is no input box).
bool EditDefaultDirectory(Engine& e);

}  // namespace brenvik::engine
