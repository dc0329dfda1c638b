// @LEN(text): the number of characters of the text.
#include "functions/families.h"

namespace brenvik::functions {

Text FnLen(Engine& e) {
    Text scratch;
    return engine::IntToText(static_cast<int>(ReadArgView(e, scratch).size()));
}

}  // namespace brenvik::functions
