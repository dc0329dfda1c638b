// @GREATER(value1,value2): "1" when value1 is the greater. Two integer texts compare as numbers;
// an integer text is never greater than a text that is not one; any other first value compares
// as text, without regard to the case of a..z.
#include "functions/families.h"

namespace brenvik::functions {

Text FnGreater(Engine& e) {
    Text scratchA;
    Text scratchB;
    const std::u32string_view a = ReadArgView(e, scratchA);
    const std::u32string_view b = ReadArgView(e, scratchB);
    std::int32_t x;
    if (engine::ParseIntegerText(a, x)) {
        std::int32_t y;
        return Truth(engine::ParseIntegerText(b, y) && x > y);
    }
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char32_t ca = engine::UpperChar(a[i]);
        const char32_t cb = engine::UpperChar(b[i]);
        if (ca != cb) return Truth(ca > cb);
    }
    return Truth(a.size() > b.size());
}

}  // namespace brenvik::functions
