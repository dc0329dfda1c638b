// @ZERO(n): "1" when n is a valid number equal to 0 (the empty text counts as 0).
#include "engine/engine.h"
#include "functions/families.h"

namespace brenvik::functions {

Text FnZero(Engine& e) {
    const std::int32_t n = ReadIntArg(e);
    return Truth(n == 0 && e.state.okFlag);
}

}  // namespace brenvik::functions
