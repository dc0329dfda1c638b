#include "functions/param_plan.h"

#include <memory>

#include "engine/decoded_lines.h"
#include "engine/engine.h"
#include "functions/catalogue.h"
#include "functions/evaluator.h"

namespace brenvik::functions {
namespace {

using engine::Engine;
using engine::kBlank;
using engine::kMaxText;
using engine::LineScan;
using engine::ParamPlan;
using engine::PlanFrame;
using engine::PlanNode;
using engine::PlanRun;
using engine::Text;

// The handler of a pure function this layer itself provides, or null.
FunctionFn PureHandler(const Engine& e, int number) {
    if (!IsPure(number)) return nullptr;
    const FunctionFn fn = e.function(number);
    return fn == OwnHandler(number) ? fn : nullptr;
}

class Builder {
  public:
    Builder(const Engine& e, const Text& line, ParamPlan& plan) : e_(e), line_(line), plan_(plan) {}

    // The parameter from position pos: the same steps as GetParam.
    bool param(int pos) {
        const int length = line_.size();
        while (at(pos) == kBlank && pos < length)
            ++pos;
        if (pos > length || at(pos) == U',') return true;
        int textStart = pos;
        while (true) {
            const char32_t c = at(pos);
            if (c == U'"') return false;
            if ((c == U'%' && pos < length && engine::VarSlot(at(pos + 1)) != 0) || c == U'@') {
                addText(textStart, pos, plan_.items);
                int next;
                if (c == U'%') {
                    plan_.items.push_back(
                        add({PlanNode::Kind::kVariable,
                             static_cast<std::uint8_t>(engine::VarSlot(at(pos + 1)))}));
                    next = pos + 2;
                } else {
                    std::int16_t node;
                    if (!call(pos, node, next)) return false;
                    plan_.items.push_back(node);
                }
                pos = next;
                textStart = pos;
                if (pos > length || at(pos) == U',') break;
                continue;
            }
            ++pos;
            if (pos > length || at(pos) == U',') break;
        }
        addText(textStart, pos, plan_.items);
        return plan_.nodes.size() < 200;
    }

  private:
    char32_t at(int pos) const { return pos >= 1 && pos <= line_.size() ? line_[pos - 1] : 0; }

    std::int16_t add(PlanNode node) {
        plan_.nodes.push_back(node);
        return static_cast<std::int16_t>(plan_.nodes.size() - 1);
    }

    // The text of positions [from, to) as a node of list, when it is not empty.
    void addText(int from, int to, std::vector<std::int16_t>& list) {
        if (to <= from) return;
        PlanNode n;
        n.first = static_cast<std::int16_t>(from - 1);
        n.length = static_cast<std::int16_t>(to - from);
        list.push_back(add(n));
    }

    // The call whose "@" stands at pos, the steps of EvalFunction and ReadArg; next is the
    // position after its ")".
    bool call(int at0, std::int16_t& node, int& next) {
        const int length = line_.size();
        int pos = at0 + 2;
        while (pos < length && at(pos) != U'(')
            ++pos;
        if (pos >= length) return false;
        int number;
        const std::u32string_view name(line_.data() + at0, static_cast<std::size_t>(pos - at0 - 1));
        if (!LookupFunction(name, number)) return false;
        PlanNode c;
        c.kind = PlanNode::Kind::kCall;
        c.handler = PureHandler(e_, number);
        if (c.handler == nullptr) return false;
        std::vector<std::int16_t> args;
        while (true) {
            // pos stands on the "(" or on the "," that ended the previous argument.
            ++pos;
            while (at(pos) == kBlank && pos < length)
                ++pos;
            if (pos > length) return false;
            const char32_t first = at(pos);
            if (first == U',' || first == U')' || pos == length) {
                // An empty argument; the scan also takes it as empty at the line's last
                // character, where only a ")" lets the call end.
                if (pos == length && first != U')') return false;
                PlanNode empty;
                args.push_back(add(empty));
            } else if (first == U'%' || first == U'@') {
                std::int16_t arg;
                int after;
                if (first == U'%') {
                    const int slot = engine::VarSlot(at(pos + 1));
                    if (slot == 0) return false;
                    arg = add({PlanNode::Kind::kVariable, static_cast<std::uint8_t>(slot)});
                    after = pos + 2;
                } else if (!call(pos, arg, after)) {
                    return false;
                }
                // Blanks may follow the variable or the call; they are trimmed off the argument.
                while (at(after) == kBlank)
                    ++after;
                if (at(after) != U',' && at(after) != U')') return false;
                args.push_back(arg);
                pos = after;
            } else {
                int end = pos;
                while (end <= length && at(end) != U',' && at(end) != U')') {
                    if (at(end) == U'"' || at(end) == U'%' || at(end) == U'@') return false;
                    ++end;
                }
                if (end > length) return false;
                int last = end;
                while (last > pos && at(last - 1) == kBlank)
                    --last;
                PlanNode text;
                text.first = static_cast<std::int16_t>(pos - 1);
                text.length = static_cast<std::int16_t>(last - pos);
                args.push_back(add(text));
                pos = end;
            }
            if (at(pos) == U')') break;
        }
        c.argBegin = static_cast<std::int16_t>(plan_.args.size());
        c.argCount = static_cast<std::int16_t>(args.size());
        plan_.args.insert(plan_.args.end(), args.begin(), args.end());
        c.length = static_cast<std::int16_t>(pos - at0 + 1);
        node = add(c);
        next = pos + 1;
        return true;
    }

    const Engine& e_;
    const Text& line_;
    ParamPlan& plan_;
};

std::u32string_view VariableText(const Engine& e, int slot) {
    return e.vars.isSet(slot) ? e.vars.get(slot).view() : std::u32string_view();
}

}  // namespace

bool BuildParamPlan(Engine& e, const Text& line, int start, ParamPlan& plan) {
    plan.start = start;
    plan.text = line;
    plan.lineLength = line.size();
    return Builder(e, line, plan).param(start);
}

Text RunPlannedCall(Engine& e, PlanRun& run, const PlanNode& call) {
    // The handler reads the planned arguments. The line would then hold the result in place of
    // the call's text, grown by whatever its arguments wrote into it.
    LineScan& s = e.scan;
    const int before = run.lineLength;
    PlanFrame frame{&run, &call, 0};
    PlanFrame* const outer = s.planFrame;
    s.planFrame = &frame;
    Text result = call.handler(e);
    s.planFrame = outer;
    if (run.failed || frame.nextArg != call.argCount) {
        run.failed = true;
        return result;
    }
    run.lineLength = before - call.length + result.size();
    // The functions that plans call never give a result longer than their call with its
    // arguments written in; a longer one would cut the line.
    if (run.lineLength > kMaxText) run.failed = true;
    return result;
}

namespace {

// Appends the text of the parameter's items from the first-th on to out.
void AppendItems(Engine& e, PlanRun& run, std::size_t first, Text& out) {
    const ParamPlan& plan = *run.plan;
    for (std::size_t i = first; i < plan.items.size(); ++i) {
        const PlanNode& n = plan.nodes[static_cast<std::size_t>(plan.items[i])];
        switch (n.kind) {
            case PlanNode::Kind::kText:
                out.append({plan.text.data() + n.first, static_cast<std::size_t>(n.length)});
                break;
            case PlanNode::Kind::kVariable: {
                const std::u32string_view value = VariableText(e, n.slot);
                run.lineLength += static_cast<int>(value.size()) - 2;
                if (run.lineLength > kMaxText) {
                    run.failed = true;
                } else {
                    out.append(value);
                }
                break;
            }
            case PlanNode::Kind::kCall: {
                const Text result = RunPlannedCall(e, run, n);
                if (!run.failed) out.append(result.view());
                break;
            }
        }
        if (run.failed) break;
    }
}

// The parameter's text before its blanks are trimmed: as the scan would leave it in the line.
Text ParamText(Engine& e, PlanRun& run) {
    const ParamPlan& plan = *run.plan;
    if (plan.items.size() == 1 &&
        plan.nodes[static_cast<std::size_t>(plan.items[0])].kind == PlanNode::Kind::kCall) {
        return RunPlannedCall(e, run, plan.nodes[static_cast<std::size_t>(plan.items[0])]);
    }
    Text out;
    AppendItems(e, run, 0, out);
    return out;
}

// Whether param is the text of the variable that the parameter begins with, followed by more
// (%S = %S...), and holds no blank in front that the trimming would take off.
bool AppendsToItself(const Engine& e, const ParamPlan& plan, const Text& param) {
    if (plan.items.size() < 2) return false;
    const PlanNode& first = plan.nodes[static_cast<std::size_t>(plan.items[0])];
    return first.kind == PlanNode::Kind::kVariable && &e.vars.get(first.slot) == &param &&
           !param.empty() && param[0] != kBlank;
}

// %S = %S...: the rest of the parameter, evaluated while the variable still holds its old text,
// appended to that text where it stands instead of building the whole value and copying it back.
void AppendInPlace(Engine& e, PlanRun& run, Text& param) {
    run.lineLength += param.size() - 2;
    if (run.lineLength > kMaxText) {
        run.failed = true;
        return;
    }
    Text rest;
    AppendItems(e, run, 1, rest);
    if (run.failed) return;
    param.append(rest.view());
    int n = param.size();
    while (param[n - 1] == kBlank)
        --n;
    param.truncate(n);
}

}  // namespace

bool PlanParam(Engine& e, Text& param) {
    if (e.referenceScan) return false;
    LineScan& s = e.scan;
    engine::DecodedLine& d = *s.decoded;
    if (!d.planTried) {
        d.planTried = true;
        auto plan = std::make_shared<ParamPlan>();
        if (BuildParamPlan(e, s.lineText, s.scanPos, *plan)) d.setPlan(std::move(plan));
    }
    if (d.plan == nullptr || d.plan->start != s.scanPos) return false;
    const ParamPlan& plan = *d.plan;
    const bool okFlag = e.state.okFlag;
    const int errorCode = e.state.errorCode;
    PlanRun run{&plan, plan.lineLength, false};
    if (AppendsToItself(e, plan, param)) {
        AppendInPlace(e, run, param);
        if (!run.failed) {
            s.scanPos = plan.lineLength + 1;
            return true;
        }
        e.state.okFlag = okFlag;
        e.state.errorCode = errorCode;
        return false;
    }
    const Text text = ParamText(e, run);
    if (run.failed) {
        // The scan reads the parameter from the start, as if the plan had never run.
        e.state.okFlag = okFlag;
        e.state.errorCode = errorCode;
        return false;
    }
    param.assign(engine::TrimBlanks(text.view()));
    s.scanPos = plan.lineLength + 1;
    return true;
}

}  // namespace brenvik::functions
