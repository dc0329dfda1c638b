// Building and running the plans of engine/param_plan.h: the parameter of a line that an
// assignment, IF or UNTIL reads, when it is made of plain text, variables and calls of functions
// that only read their arguments and compute (@SUCC, @EQUAL, @SUBSTR, ...), each argument being
// plain text, one variable or one call.
#pragma once

#include <string_view>

#include "engine/engine.h"
#include "engine/param_plan.h"
#include "engine/text.h"

namespace brenvik::functions {

// The plan of the parameter that starts at 1-based position start of line, or false when the
// parameter has a part that only the scan reads (quotes, a call of another function, an argument
// that mixes text and calls, a call without its closing parenthesis).
bool BuildParamPlan(engine::Engine& e, const engine::Text& line, int start,
                    engine::ParamPlan& plan);

// Engine::planParam: the parameter at scanPos by the line's plan (built the first time), or false.
bool PlanParam(engine::Engine& e, engine::Text& param);

// Runs a planned call and gives its result; sets run.failed when the plan must give way.
engine::Text RunPlannedCall(engine::Engine& e, engine::PlanRun& run, const engine::PlanNode& call);

// The next argument of the call whose handler runs under a plan (scan.planFrame set): a view of
// the plan's text, of a variable's slot or of scratch.
[[gnu::always_inline]] inline std::u32string_view PlanArg(engine::Engine& e,
                                                          engine::Text& scratch) {
    using engine::PlanNode;
    engine::PlanFrame& f = *e.scan.planFrame;
    engine::PlanRun& run = *f.run;
    if (run.failed || f.nextArg >= f.call->argCount) {
        run.failed = true;
        return {};
    }
    const engine::ParamPlan& plan = *run.plan;
    const PlanNode& arg = plan.nodes[static_cast<std::size_t>(
        plan.args[static_cast<std::size_t>(f.call->argBegin + f.nextArg++)])];
    std::u32string_view chars;
    switch (arg.kind) {
        case PlanNode::Kind::kText:
            return {plan.text.data() + arg.first, static_cast<std::size_t>(arg.length)};
        case PlanNode::Kind::kVariable:
            if (e.vars.isSet(arg.slot)) chars = e.vars.get(arg.slot).view();
            // Written into the line, the text would take the place of the "%X".
            run.lineLength += static_cast<int>(chars.size()) - 2;
            if (run.lineLength > engine::kMaxText) {
                run.failed = true;
                return {};
            }
            break;
        case PlanNode::Kind::kCall:
            scratch = RunPlannedCall(e, run, arg);
            chars = scratch.view();
            break;
    }
    return engine::TrimTrailingBlanks(chars);
}

}  // namespace brenvik::functions
