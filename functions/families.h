// The handlers of the function families: each reads its arguments with ReadArg / ReadIntArg, in
// order, and returns the text that replaces the call.
#pragma once

#include "functions/evaluator.h"

namespace brenvik::functions {

// The handlers that the FUNCTION rows of catalogue.def name, one file or family each under
// functions/.
#define NAMES(text)
#define FUNCTION(name, handler, kind, args) Text handler(Engine& e);
#define INSTALLED(name, args)
#include "functions/catalogue.def"
#undef INSTALLED
#undef FUNCTION
#undef NAMES

// The answer of a test: "1" for yes, the empty text for no.
inline Text Truth(bool yes) {
    Text t;
    if (yes) t.push_back(U'1');
    return t;
}

}  // namespace brenvik::functions
