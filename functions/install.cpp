#include "functions/install.h"

#include "engine/engine.h"
#include "functions/evaluator.h"

namespace brenvik::functions {

void Install(engine::Engine& e) {
    e.evalFunction = EvalFunction;
}

}  // namespace brenvik::functions
