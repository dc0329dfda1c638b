// The table of function handlers: the functions layer's own, and those that higher layers
// install over them.
#include <array>

#include "functions/evaluator.h"

namespace brenvik::functions {
namespace {

std::array<FunctionFn, kFunctionCount>& Handlers() {
    static std::array<FunctionFn, kFunctionCount> table = [] {
        std::array<FunctionFn, kFunctionCount> t{};
        for (int i = 0; i < kFunctionCount; ++i)
            t[i] = BuiltinHandler(static_cast<Function>(i));
        return t;
    }();
    return table;
}

}  // namespace

FunctionFn HandlerFor(Function f) {
    return Handlers()[static_cast<int>(f)];
}

void InstallHandler(Function f, FunctionFn fn) {
    Handlers()[static_cast<int>(f)] = fn;
}

}  // namespace brenvik::functions
