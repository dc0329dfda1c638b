// The script named on veltra's command line: its name and whether it may be run.
#pragma once

#include "engine/text.h"

namespace brenvik::ide {

// The longest script name taken from the command line.
inline constexpr int kScriptNameMax = 127;

// The first argument cut to 127 characters, with ".VLT" appended (and the whole cut to 127 again)
// when its file name (what follows the last "\", "/" or ":") holds no ".".
engine::Text ScriptNameFromArgument(const engine::Text& argument);

// Whether the extension of name (from the last "." of its file name), with a..z upper-cased, is
// exactly ".VLT".
bool HasScriptExtension(const engine::Text& name);

}  // namespace brenvik::ide
