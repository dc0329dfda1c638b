// @EQUAL(text1,text2): "1" when the texts are identical apart from the case of a..z.
#include "functions/families.h"

namespace brenvik::functions {

Text FnEqual(Engine& e) {
    Text scratchA;
    Text scratchB;
    const std::u32string_view a = ReadArgView(e, scratchA);
    const std::u32string_view b = ReadArgView(e, scratchB);
    if (a.size() != b.size()) return Truth(false);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (engine::UpperChar(a[i]) != engine::UpperChar(b[i])) return Truth(false);
    }
    return Truth(true);
}

}  // namespace brenvik::functions
