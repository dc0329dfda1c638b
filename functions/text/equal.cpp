// @EQUAL(text1,text2): "1" when the texts are identical apart from the case of a..z.
#include "functions/families.h"

namespace brenvik::functions {

Text FnEqual(Engine& e) {
    const Text a = ReadArg(e);
    const Text b = ReadArg(e);
    if (a.size() != b.size()) return Truth(false);
    for (int i = 0; i < a.size(); ++i) {
        if (engine::UpperChar(a[i]) != engine::UpperChar(b[i])) return Truth(false);
    }
    return Truth(true);
}

}  // namespace brenvik::functions
