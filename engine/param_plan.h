// A parameter read off a line once, for the lines that run again and again: its plain text, its
// variables and its @ calls with their handlers and arguments, as positions in the line. Running
// the plan gives the parameter that the in-place scan would give, without editing the line; it
// keeps count of how long the line would be at every step and gives up (the scan then reads the
// parameter as usual) where the line would be cut at 255 characters, or where a function reads
// more or fewer arguments than the call has.
//
// Only a line's one parameter is planned, for the commands that read one parameter and then
// nothing else of the line (an assignment, IF, UNTIL): the line as the scan would have left it is
// never looked at again.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/text.h"

namespace brenvik::engine {

class Engine;

struct PlanNode {
    enum class Kind : std::uint8_t {
        kText,      // characters of the line's text, [first, first + length) 0-based
        kVariable,  // "%X": the slot's text
        kCall,      // "@NAME(arguments)", length characters in the line
    };
    Kind kind = Kind::kText;
    std::uint8_t slot = 0;
    std::int16_t first = 0;
    std::int16_t length = 0;
    // A call's handler and its arguments: args[argBegin .. argBegin + argCount) of the plan.
    Text (*handler)(Engine&) = nullptr;
    std::int16_t argBegin = 0;
    std::int16_t argCount = 0;
};

struct ParamPlan {
    int start = 1;       // the 1-based position the parameter scan starts at
    Text text;           // the line as the plan was made from it
    int lineLength = 0;  // the line's length before any substitution
    std::vector<PlanNode> nodes;
    std::vector<std::int16_t> args;   // nodes that are call arguments, each call's together
    std::vector<std::int16_t> items;  // nodes of the parameter itself, in order
};

// One run of a plan.
struct PlanRun {
    const ParamPlan* plan = nullptr;
    int lineLength = 0;   // how long the line would be now
    bool failed = false;  // set when the plan must give way to the scan
};

// The call whose handler runs while a plan runs; its handler's ReadArg takes the call's next
// planned argument from here instead of scanning the line.
struct PlanFrame {
    PlanRun* run = nullptr;
    const PlanNode* call = nullptr;
    int nextArg = 0;
};

}  // namespace brenvik::engine
