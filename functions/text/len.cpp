// @LEN(text): the number of characters of the text.
#include "functions/families.h"

namespace brenvik::functions {

Text FnLen(Engine& e) {
    return engine::IntToText(ReadArg(e).size());
}

}  // namespace brenvik::functions
