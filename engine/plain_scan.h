// The plain in-place scan of a command's parameters, exactly as the rules are written: every
// variable is written into the line before the scan goes on. The fast scan of params.cpp skips
// work where that cannot change the outcome; this one is kept as the reference it is checked
// against (the differential test runs scripts through both), and an engine with referenceScan
// set uses it throughout.
#pragma once

#include "engine/text.h"

namespace brenvik::engine {

class Engine;

// GetParam and SubstituteVariable of the plain scan.
void PlainGetParam(Engine& e, Text& out);
void PlainSubstituteVariable(Engine& e);

}  // namespace brenvik::engine
