// @OK(any): "1" when okFlag is set once the argument, and any call inside it, has been evaluated.
#include "engine/engine.h"
#include "functions/families.h"

namespace brenvik::functions {

Text FnOk(Engine& e) {
    Text scratch;
    ReadArgView(e, scratch);
    return Truth(e.state.okFlag);
}

}  // namespace brenvik::functions
