// The plain @ evaluator, exactly as the rules are written: the name looked up on every call, every
// argument scanned in the line with its variables written into it, and the call replaced by a
// general erase and insert. The evaluator of evaluator.cpp takes shortcuts where they cannot
// change the outcome; this one is kept as the reference it is checked against (the differential
// test runs scripts through both), and an engine with referenceScan set uses it throughout.
#pragma once

#include "engine/text.h"

namespace brenvik::engine {
class Engine;
}

namespace brenvik::functions {

void PlainEvalFunction(engine::Engine& e);
engine::Text PlainReadArg(engine::Engine& e);

}  // namespace brenvik::functions
