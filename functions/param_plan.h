// Building and running the plans of engine/param_plan.h: the parameter of a line that an
// assignment, IF or UNTIL reads, when it is made of plain text, variables and calls of functions
// that only read their arguments and compute (@SUCC, @EQUAL, @SUBSTR, ...), each argument being
// plain text, one variable or one call.
#pragma once

#include <string_view>

#include "engine/param_plan.h"
#include "engine/text.h"

namespace brenvik::engine {
class Engine;
}

namespace brenvik::functions {

// The plan of the parameter that starts at 1-based position start of line, or false when the
// parameter has a part that only the scan reads (quotes, a call of another function, an argument
// that mixes text and calls, a call without its closing parenthesis).
bool BuildParamPlan(engine::Engine& e, const engine::Text& line, int start,
                    engine::ParamPlan& plan);

// Engine::planParam: the parameter at scanPos by the line's plan (built the first time), or false.
bool PlanParam(engine::Engine& e, engine::Text& param);

// The next argument of the call whose handler runs under a plan (scan.planFrame set): a view of
// the line, of a variable's slot or of scratch.
std::u32string_view PlanArg(engine::Engine& e, engine::Text& scratch);

}  // namespace brenvik::functions
