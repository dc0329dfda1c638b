/*
 * Points an engine at this layer's evaluator and parameter planner, then sets OwnHandler's answer
 * for each number below kFunctionCount.
 */
#include "functions/install.h"

#include "engine/engine.h"
#include "functions/catalogue.h"
#include "functions/evaluator.h"
#include "functions/param_plan.h"

namespace brenvik::functions {

void Install(engine::Engine& e) {
    e.evalFunction = EvalFunction;
    e.planParam = PlanParam;
    for (int i = 0; i < kFunctionCount; ++i)
        e.setFunction(i, OwnHandler(i));
}

}  // namespace brenvik::functions
