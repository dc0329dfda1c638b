// @UPPER(text): the text with a..z upper-cased; every other character stays.
#include "functions/families.h"

namespace brenvik::functions {

Text FnUpper(Engine& e) {
    Text t = ReadArg(e);
    t.upper();
    return t;
}

}  // namespace brenvik::functions
