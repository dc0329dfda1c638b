// @NOT(text) and @NULL(text): "1" when the text is empty.
#include "functions/families.h"

namespace brenvik::functions {

Text FnNot(Engine& e) {
    Text scratch;
    return Truth(ReadArgView(e, scratch).empty());
}

}  // namespace brenvik::functions
